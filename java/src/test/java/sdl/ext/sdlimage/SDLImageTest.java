package sdl.ext.sdlimage;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.WithSdl;
import zuvi.testing.Masks;

/** Images made by an outside tool (ImageMagick), loaded through SDL_image. */
@WithSdl(Main.SDL_INIT_VIDEO)
class SDLImageTest {
    static final String TRACE = "--JNI-- SDLImage:createFromFile Surface created \n";

    static String fixture(String name) {
        return TestLib.fixture("video/" + name).toString();
    }

    /** The image's colours as 0xRRGGBB, row by row, through a conversion to a known 32-bit format. */
    static int[] rgb(SDLSurface img) {
        try (SDLSurface argb = Video.createRGBSurface(0, img.width(), img.height(), 32, Masks.R, Masks.G, Masks.B, 0)) {
            img.blit(argb, 0, 0);
            byte[] p = argb.pixels();
            java.nio.ByteBuffer b = java.nio.ByteBuffer.wrap(p).order(java.nio.ByteOrder.nativeOrder());
            int[] out = new int[img.width() * img.height()];
            for (int y = 0; y < img.height(); y++) {
                for (int x = 0; x < img.width(); x++) {
                    out[y * img.width() + x] = b.getInt(y * argb.pitch() + x * 4) & 0xffffff;
                }
            }
            return out;
        }
    }

    @Test
    void pngLoadsWithItsSizeAndExactPixels() {
        NativeOutput.Captured<Integer> c = NativeOutput.call(() -> SDLImage.CreateFromFile(fixture("rgb4x3.png")));
        assertEquals(TRACE, c.text());
        try (SDLSurface img = new SDLSurface(c.value)) {
            assertEquals(4, img.width());
            assertEquals(3, img.height());
            assertArrayEquals(new int[] {
                0xff0000, 0x00ff00, 0x0000ff, 0,
                0, 0, 0, 0,
                0, 0, 0, 0x123456}, rgb(img));
        }
    }

    @Test
    void rgbaPngKeepsItsAlphaChannel() {
        try (SDLSurface img = SDLImage.load(fixture("rgba2x2.png"))) {
            assertTrue((img.flags() & SDLSurface.SDL_SRCALPHA) != 0, "per-pixel alpha");
            byte[] rgba = new byte[4];
            byte[] px = img.pixels();
            int p0 = java.nio.ByteBuffer.wrap(px).order(java.nio.ByteOrder.nativeOrder()).getInt(0);
            Video.SDLGetRGBA(p0, img.formatHandle(), rgba);
            assertEquals(-1, rgba[0], "red");
            assertTrue(Math.abs((rgba[3] & 0xff) - 128) <= 1, "half alpha: " + (rgba[3] & 0xff));
        }
    }

    @Test
    void jpegLoadsWithItsSizeAndNearlyItsColours() {
        try (SDLSurface img = SDLImage.load(fixture("blocks16x8.jpg"))) {
            assertEquals(16, img.width());
            assertEquals(8, img.height());
            int[] px = rgb(img);
            int left = px[2 * 16 + 2], right = px[5 * 16 + 13];
            assertTrue((left >> 16 & 0xff) > 230 && (left & 0xff) < 30, Integer.toHexString(left));
            assertTrue((right & 0xff) > 230 && (right >> 16 & 0xff) < 30, Integer.toHexString(right));
        }
    }

    @Test
    void bmpLoadsThroughSdlImageToo() {
        try (SDLSurface img = SDLImage.load(fixture("icon.bmp"));
             SDLSurface bmp = SDLSurface.fromBitmap(fixture("icon.bmp"))) {
            assertEquals(32, img.width());
            assertArrayEquals(rgb(bmp), rgb(img), "both loaders read the same pixels");
        }
    }

    @ParameterizedTest
    @ValueSource(strings = {"/no/such/image.png", "", "notanimage", "truncated.png", "/tmp"})
    void unreadableFilesPrintTheTraceThenRaise(String name, @TempDir Path dir) throws Exception {
        Path junk = dir.resolve("notanimage");
        Files.write(junk, "hello, not an image".getBytes());
        byte[] png = Files.readAllBytes(Path.of(fixture("rgb4x3.png")));
        Files.write(dir.resolve("truncated.png"), java.util.Arrays.copyOf(png, 40));
        String path = name.startsWith("/") || name.isEmpty() ? name : dir.resolve(name).toString();
        int before = Registry.liveCount(Registry.ALL);
        String out = NativeOutput.capture(() -> {
            RuntimeException e = assertThrows(RuntimeException.class, () -> SDLImage.CreateFromFile(path));
            assertEquals("cannot load File", e.getMessage());
        });
        assertEquals(TRACE, out);
        assertEquals(before, Registry.liveCount(Registry.ALL), "no record left behind");
    }

    @Test
    void truncatedImagesFailInsteadOfLoopingForEver() {
        // SDL_image's PNG reader ignores short reads: cut inside an ancillary chunk, libpng would
        // parse stale bytes for ever. Run in a VM of its own so that a hang shows as a timeout.
        zuvi.testing.ChildJvm.Result r = zuvi.testing.ChildJvm.run(LoadCuts.class.getName(),
                java.util.Map.of("SDL_VIDEODRIVER", "dummy"), 300, fixture("rgb4x3.png"), fixture("blocks16x8.jpg"));
        assertEquals(0, r.exitCode, r.stdout.length() > 2000 ? r.stdout.substring(0, 2000) : r.stdout);
        assertTrue(r.stdout.contains("of rgb4x3.png\n"),
                r.stdout);
        for (String line : r.stdout.split("\n")) {
            if (line.startsWith("refused")) {
                assertTrue(Integer.parseInt(line.split(" ")[1]) > 40, "most cuts are refused: " + line);
            }
        }
        assertTrue(r.stdout.contains("of blocks16x8.jpg\n"), r.stdout);
    }

    /** Child: loads prefixes of each file (every byte count at first, then sparser), counts refusals. */
    public static final class LoadCuts {
        public static void main(String[] args) throws Exception {
            Main.SDLInit(Main.SDL_INIT_VIDEO);
            Path dir = Files.createTempDirectory("cuts");
            for (String src : args) {
                byte[] all = Files.readAllBytes(Path.of(src));
                String name = Path.of(src).getFileName().toString();
                int refused = 0, loaded = 0;
                for (int n = 1; n < all.length; n += 1 + n / 16) {
                    Path cut = dir.resolve(n + "-" + name);
                    Files.write(cut, java.util.Arrays.copyOf(all, n));
                    try {
                        SDLSurface.freeSurface(SDLImage.CreateFromFile(cut.toString()));
                        loaded++;
                    } catch (RuntimeException e) {
                        refused++;
                    }
                    Files.delete(cut);
                }
                // cuts after the pixel data may load; libjpeg shows what it got of a cut stream
                System.out.println("refused " + refused + " loaded " + loaded + " of " + name);
            }
            Files.delete(dir);
            Main.SDLQuit();
        }
    }
}
