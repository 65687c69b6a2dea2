package sdl.ext.png;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.Set;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.ext.sdlimage.SDLImage;
import sdl.video.SDLPixelFormat;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.WithSdl;
import zuvi.testing.Masks;

/** PNG files written from every surface format read back through SDL_image with the same colours. */
@WithSdl(Main.SDL_INIT_VIDEO)
class PNGTest {
    @TempDir
    Path tmp;

    /** Every pixel as 0xAARRGGBB, through SDL's own SDL_GetRGBA for the surface's format. */
    static int[] colours(SDLSurface s) {
        int fmt = s.formatHandle();
        SDLPixelFormat f = SDLPixelFormat.of(fmt);
        int bpp = f.getBytesPerPixel();
        byte[] p = s.pixels();
        int[] out = new int[s.width() * s.height()];
        byte[] rgba = new byte[4];
        for (int y = 0; y < s.height(); y++) {
            for (int x = 0; x < s.width(); x++) {
                int o = y * s.pitch() + x * bpp;
                int v = 0;
                for (int k = bpp - 1; k >= 0; k--) {
                    v = v << 8 | (p[o + k] & 0xff);  // little-endian pixels
                }
                Video.SDLGetRGBA(v, fmt, rgba);
                out[y * s.width() + x] = (rgba[3] & 0xff) << 24 | (rgba[0] & 0xff) << 16 | (rgba[1] & 0xff) << 8
                        | (rgba[2] & 0xff);
            }
        }
        return out;
    }

    @ParameterizedTest(name = "{0}-bit {1}")
    @CsvSource({
        "8, palette, 0, 0, 0, 0",
        "16, 565, 0xF800, 0x07E0, 0x001F, 0",
        "16, 1555, 0x7C00, 0x03E0, 0x001F, 0x8000",
        "24, RGB, 0xFF0000, 0x00FF00, 0x0000FF, 0",
        "24, BGR, 0x0000FF, 0x00FF00, 0xFF0000, 0",
        "32, XRGB, 0xFF0000, 0x00FF00, 0x0000FF, 0",
        "32, ARGB, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000",
        "32, ABGR, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000",
        "32, RGBA, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF"})
    void everyFormatRoundTripsThroughSdlImage(int depth, String name, long r, long g, long b, long a)
            throws Exception {
        Random rnd = new Random(depth * 31 + name.hashCode());
        // An odd width, so rows have padding in the 8-, 16- and 24-bit formats.
        try (SDLSurface s = Video.createRGBSurface(0, 37, 23, depth, (int) r, (int) g, (int) b, (int) a)) {
            if (depth == 8) {
                int[] pal = new int[256];
                for (int i = 0; i < 256; i++) {
                    pal[i] = rnd.nextInt(0x1000000);
                }
                assertTrue(s.setColorsBgr(pal, 0));
            }
            byte[] px = new byte[s.pitch() * s.height()];
            rnd.nextBytes(px);
            s.setPixels(px);
            Path file = tmp.resolve(name + depth + ".png");
            s.saveImage(file.toString());
            int[] expected = colours(s);
            boolean alpha = a != 0;
            try (SDLSurface back = SDLImage.load(file.toString())) {
                assertEquals(37, back.width());
                assertEquals(23, back.height());
                assertEquals(depth == 8 ? 8 : alpha ? 32 : 24, SDLPixelFormat.of(back.formatHandle()).getBitsPerPixel());
                int[] got = colours(back);
                if (!alpha) {
                    for (int i = 0; i < got.length; i++) {
                        expected[i] |= 0xff000000;
                        got[i] |= 0xff000000;
                    }
                }
                assertArrayEquals(expected, got);
                if (depth == 8) {
                    byte[] mine = s.pixels(), theirs = back.pixels();
                    for (int y = 0; y < 23; y++) {
                        for (int x = 0; x < 37; x++) {
                            assertEquals(mine[y * s.pitch() + x], theirs[y * back.pitch() + x], "palette index kept");
                        }
                    }
                }
            }
        }
    }

    @Test
    void theDisplayAndEveryLevelSave() throws Exception {
        try (SDLSurface screen = Video.setVideoMode(64, 48, 32, SDLSurface.SDL_SWSURFACE)) {
            screen.fillPixel(0, 0, 32, 48, screen.mapRGB(10, 200, 30));
            for (int level : new int[] {0, 3, 9}) {
                Path f = tmp.resolve("screen" + level + ".png");
                PNG.save(screen, f.toString(), level);
                try (SDLSurface back = SDLImage.load(f.toString())) {
                    assertArrayEquals(colours(screen), orOpaque(colours(back)));
                }
            }
            assertTrue(Files.size(tmp.resolve("screen0.png")) > Files.size(tmp.resolve("screen9.png")));
        }
    }

    static int[] orOpaque(int[] c) {
        for (int i = 0; i < c.length; i++) {
            c[i] |= 0xff000000;
        }
        return c;
    }

    @Test
    void failuresNameTheFileAndLeaveNothingBehind() throws Exception {
        try (SDLSurface s = Video.createRGBSurface(0, 4, 4, 32, Masks.R, Masks.G, Masks.B, 0)) {
            String missing = tmp.resolve("no/such/dir/x.png").toString();
            SDLException e = assertThrows(SDLException.class, () -> s.savePNG(missing));
            assertTrue(e.getMessage().contains(missing), e.getMessage());
            assertTrue(e.getSdlError().contains("No such file"), e.getSdlError());
            // A directory in the way: the save fails and the directory and its file stay as they were.
            Path dir = Files.createDirectory(tmp.resolve("taken.png"));
            Files.writeString(dir.resolve("keep.txt"), "kept");
            e = assertThrows(SDLException.class, () -> s.savePNG(dir.toString()));
            assertTrue(e.getMessage().startsWith("cannot save PNG " + dir), e.getMessage());
            assertEquals("kept", Files.readString(dir.resolve("keep.txt")));
            try (var files = Files.list(tmp)) {
                assertEquals(1, files.count(), "no temporary file left");
            }
            assertThrows(IllegalArgumentException.class, () -> PNG.save(s, tmp.resolve("l.png").toString(), 10));
            assertThrows(NullPointerException.class, () -> PNG.savePNG(s.handle(), null, 3));
            assertThrows(SDLException.class, () -> s.savePNG(""));
        }
        SDLSurface closed = Video.createRGBSurface(0, 4, 4, 32, 0, 0, 0, 0);
        int h = closed.handle();
        closed.close();
        assertThrows(IllegalStateException.class, () -> PNG.savePNG(h, tmp.resolve("c.png").toString(), 3));
        assertEquals(false, Files.exists(tmp.resolve("c.png")));
    }

    @Test
    void anExistingFileIsReplacedWhole() throws Exception {
        Path f = tmp.resolve("shot.png");
        Files.write(f, new byte[100000]);
        try (SDLSurface s = Video.createRGBSurface(0, 4, 4, 32, Masks.R, Masks.G, Masks.B, 0)) {
            s.savePNG(f.toString());
        }
        assertTrue(Files.size(f) < 1000);
        try (SDLSurface back = SDLImage.load(f.toString())) {
            assertEquals(4, back.width());
        }
    }

    /** The process umask, as the kernel reports it (reading it through umask(2) would change it). */
    static int umask() throws Exception {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("Umask:")) {
                return Integer.parseInt(line.substring(6).trim(), 8);
            }
        }
        throw new AssertionError("no Umask line in /proc/self/status");
    }

    static int mode(Path p) throws Exception {
        int m = 0;
        for (PosixFilePermission b : Files.getPosixFilePermissions(p, LinkOption.NOFOLLOW_LINKS)) {
            m |= 0400 >> b.ordinal();
        }
        return m;
    }

    /**
     * Files other threads make while saves run get the process's umask, which the saves leave as it
     * was: they once set it to 0 around their temporary file, so files made meanwhile came out
     * rw-rw-rw- and, with several savers, the umask stayed 0.
     */
    @Test
    void savesOnSeveralThreadsNeverChangeTheUmaskOfOtherFiles() throws Exception {
        int mask = umask();
        int expected = 0666 & ~mask;
        List<Thread> savers = new ArrayList<>();
        List<Throwable> failures = new ArrayList<>();
        try (SDLSurface s = Video.createRGBSurface(0, 2, 2, 32, Masks.R, Masks.G, Masks.B, 0)) {
            for (int t = 0; t < 3; t++) {
                Path out = tmp.resolve("saver" + t + ".png");
                Thread th = new Thread(() -> {
                    try {
                        for (int i = 0; i < 1000; i++) {
                            s.savePNG(out.toString());
                        }
                    } catch (Throwable e) {
                        synchronized (failures) {
                            failures.add(e);
                        }
                    }
                });
                savers.add(th);
                th.start();
            }
            Path made = Files.createDirectory(tmp.resolve("made"));
            int wrong = 0;
            int n = 0;
            while (savers.stream().anyMatch(Thread::isAlive) && n < 20000) {
                Path f = Files.createFile(made.resolve("f" + n++));
                if (mode(f) != expected) {
                    wrong++;
                }
            }
            for (Thread th : savers) {
                th.join();
            }
            assertTrue(failures.isEmpty(), String.valueOf(failures));
            assertEquals(0, wrong, wrong + " of " + n + " files made during the saves have another mode than "
                    + Integer.toOctalString(expected));
            assertEquals(mask, umask(), "the umask after the saves");
            assertEquals(expected, mode(tmp.resolve("saver0.png")), "a new PNG file gets 0666 less the umask");
        }
    }

    /**
     * What a save over an existing name does. An existing regular file keeps its permission bits;
     * a file the process could not write in place is not replaced (root may write any); a symbolic
     * link is neither followed nor replaced; names up to NAME_MAX (255 bytes) work. Whatever the
     * outcome, nothing but the target is left in the directory.
     */
    @ParameterizedTest(name = "{0}")
    @CsvSource({
        "new file,          saved",
        "existing 0640,     saved",
        "existing 0444,     saved unless refused as a user",
        "link to a file,    refused",
        "dangling link,     refused",
        "name of 255 bytes, saved",
        "name of 256 bytes, refused",
    })
    void savesOverExistingNamesKeepModesAndRefuseWhatTheyWouldNotExpect(String kind, String outcome)
            throws Exception {
        Path dir = Files.createDirectory(tmp.resolve("d"));
        Path target = dir.resolve("shot.png");
        Path linked = tmp.resolve("elsewhere.png");
        byte[] old = "old contents".getBytes();
        int expectedMode = 0666 & ~umask();
        switch (kind) {
            case "existing 0640", "existing 0444" -> {
                Files.write(target, old);
                expectedMode = kind.endsWith("0640") ? 0640 : 0444;
                Files.setPosixFilePermissions(target, PosixFilePermissions.fromString(
                        expectedMode == 0640 ? "rw-r-----" : "r--r--r--"));
            }
            case "link to a file" -> {
                Files.write(linked, old);
                Files.createSymbolicLink(target, linked);
            }
            case "dangling link" -> Files.createSymbolicLink(target, linked);
            case "name of 255 bytes" -> target = dir.resolve("x".repeat(251) + ".png");
            case "name of 256 bytes" -> target = dir.resolve("x".repeat(252) + ".png");
            default -> { }
        }
        boolean root = "root".equals(System.getProperty("user.name"));
        boolean refused = outcome.equals("refused") || (outcome.startsWith("saved unless") && !root);
        String name = target.toString();
        try (SDLSurface s = Video.createRGBSurface(0, 3, 2, 32, Masks.R, Masks.G, Masks.B, 0)) {
            if (refused) {
                SDLException e = assertThrows(SDLException.class, () -> s.savePNG(name));
                assertTrue(e.getMessage().startsWith("cannot save PNG " + name), e.getMessage());
            } else {
                s.savePNG(name);
            }
        }
        if (kind.contains("link")) {
            assertTrue(Files.isSymbolicLink(target), "the link stays a link");
            assertEquals(linked, Files.readSymbolicLink(target));
            assertEquals(kind.startsWith("dangling") ? null : "old contents",
                    Files.exists(linked) ? Files.readString(linked) : null, "the link's target is untouched");
        } else if (refused && Files.exists(target)) {
            assertArrayEquals(old, Files.readAllBytes(target), "a refused save leaves the file as it was");
        } else if (!refused) {
            try (SDLSurface back = SDLImage.load(name)) {
                assertEquals(3, back.width());
            }
            assertEquals(Integer.toOctalString(expectedMode), Integer.toOctalString(mode(target)), "the file's mode");
        }
        try (var files = Files.list(dir)) {
            List<String> left = files.map(p -> p.getFileName().toString()).toList();
            assertEquals(Files.exists(target, LinkOption.NOFOLLOW_LINKS) ? List.of(target.getFileName().toString())
                    : List.of(), left, "no temporary file is left behind");
        }
    }
}
