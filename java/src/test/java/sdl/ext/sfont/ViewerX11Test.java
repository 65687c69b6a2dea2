package sdl.ext.sfont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import zuvi.testing.TestLib;

/** The font viewer in a real window on a private Xvfb: what it shows, and what ends it. */
class ViewerX11Test {
    private static final long DEADLINE_NS = 30_000_000_000L;
    private static final Path SANS = TestLib.source().resolve("assets/fonts/sans24.bmp");

    @TempDir
    Path dir;

    private Process viewer;

    @AfterEach
    void stop() {
        if (viewer != null && viewer.isAlive()) {
            viewer.destroyForcibly();
        }
    }

    private static String run(String... cmd) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(cmd).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes());
        if (!p.waitFor(60, TimeUnit.SECONDS) || p.exitValue() != 0) {
            fail(String.join(" ", cmd) + ": " + out);
        }
        return out;
    }

    /** Starts the viewer and returns its window's position on the root window. */
    private int[] start(String... args) throws Exception {
        List<String> cmd = new ArrayList<>();
        cmd.add(TestLib.build().resolve("ZEdovOvevaz").toString());
        cmd.addAll(List.of(args));
        viewer = new ProcessBuilder(cmd).directory(dir.toFile()).redirectErrorStream(true)
                .redirectOutput(dir.resolve("viewer.out").toFile()).start();
        String window = run("xdotool", "search", "--sync", "--name", "^SFont Font Viewer$").trim().split("\n")[0];
        int x = 0, y = 0;
        for (String line : run("xdotool", "getwindowgeometry", "--shell", window).split("\n")) {
            if (line.startsWith("X=")) {
                x = Integer.parseInt(line.substring(2).trim());
            } else if (line.startsWith("Y=")) {
                y = Integer.parseInt(line.substring(2).trim());
            }
        }
        // Without a window manager, keys go to the window under the pointer.
        run("xdotool", "mousemove", String.valueOf(x + 320), String.valueOf(y + 240));
        return new int[] {x, y};
    }

    private static BufferedImage screenshot() throws Exception {
        Process p = new ProcessBuilder("sh", "-c", "xwd -root -display \"$DISPLAY\" | convert xwd:- png:-").start();
        byte[] png = p.getInputStream().readAllBytes();
        p.waitFor(60, TimeUnit.SECONDS);
        return ImageIO.read(new ByteArrayInputStream(png));
    }

    /** The window's 640x480 pixels, once they satisfy ready (or at the deadline). */
    private static BufferedImage window(int[] at, Predicate<BufferedImage> ready) throws Exception {
        long end = System.nanoTime() + DEADLINE_NS;
        BufferedImage w;
        do {
            w = screenshot().getSubimage(at[0], at[1], 640, 480);
            if (ready.test(w)) {
                return w;
            }
            Thread.sleep(100);
        } while (System.nanoTime() < end);
        return w;
    }

    private static boolean lit(BufferedImage img, int x, int y) {
        return (img.getRGB(x, y) & 0xffffff) != 0;
    }

    /** {first, last} lit column within rows y0 to y1 (exclusive), or null when none is lit. */
    private static int[] litColumns(BufferedImage img, int y0, int y1) {
        int first = -1, last = -1;
        for (int y = y0; y < y1; y++) {
            for (int x = 0; x < img.getWidth(); x++) {
                if (lit(img, x, y)) {
                    first = first < 0 ? x : Math.min(first, x);
                    last = Math.max(last, x);
                }
            }
        }
        return first < 0 ? null : new int[] {first, last};
    }

    private void assertEndsWithStatusZero() throws InterruptedException {
        assertTrue(viewer.waitFor(30, TimeUnit.SECONDS), "viewer still running");
        assertEquals(0, viewer.exitValue());
    }

    @Test
    void showsThePathAndThreeCentredLinesUntilAKeyIsPressed() throws Exception {
        FontImage font = new FontImage(SANS);
        int glyphRows = font.height() - 1;
        int[] at = start(SANS.toString());
        int[] bands = {60, 300, 360};
        BufferedImage w = window(at, img -> litColumns(img, 360, 360 + glyphRows) != null);
        String[] lines = {"SFont Font Viewer", "This text is for testing purposes.", "This one, too <>%&-~|/_#+"};
        for (int i = 0; i < bands.length; i++) {
            int[] cols = litColumns(w, bands[i], bands[i] + glyphRows);
            assertTrue(cols != null, "line at y " + bands[i]);
            // The pen starts at 320 minus half the width; glyph edges add a few pixels.
            int pen = 320 - font.width(lines[i]) / 2;
            assertTrue(Math.abs(cols[0] - pen) <= 3, "line at y " + bands[i] + " starts at " + cols[0] + ", pen " + pen);
            assertTrue(Math.abs(cols[1] - (pen + font.width(lines[i]))) <= 4, "line at y " + bands[i] + " ends at " + cols[1]);
        }
        assertEquals(null, litColumns(w, 60 + glyphRows, 300), "nothing between the lines");
        assertEquals(null, litColumns(w, 360 + glyphRows, 480), "nothing below the lines");
        int[] path = litColumns(w, 0, glyphRows);
        assertTrue(path != null && path[0] <= 3, "the path at the top left");

        // Motion does not end the viewer; a key press does.
        for (int i = 0; i < 5; i++) {
            run("xdotool", "mousemove", String.valueOf(at[0] + 100 + 40 * i), String.valueOf(at[1] + 200));
        }
        run("xdotool", "mousemove", String.valueOf(at[0] + 320), String.valueOf(at[1] + 240));
        assertFalse(viewer.waitFor(1500, TimeUnit.MILLISECONDS), "ended by mouse motion");
        run("xdotool", "key", "space");
        assertEndsWithStatusZero();
    }

    @Test
    void showsOnlyTheGivenTextAndEndsOnAClick() throws Exception {
        FontImage font = new FontImage(SANS);
        int[] at = start(SANS.toString(), "H");
        BufferedImage w = window(at, img -> litColumns(img, 0, font.height() - 1) != null);
        // Pen 0: the glyph's own columns from the image land from column 0 on.
        // (SDL's DirectColor visual on Xvfb maps grey levels through its own
        // colour map, so the pattern of lit pixels is compared, not levels.)
        int src = font.glyphStart('H');
        int litPixels = 0;
        for (int y = 0; y < font.height() - 1; y++) {
            for (int x = 0; x < font.advance('H'); x++) {
                boolean glyph = (font.image.getRGB(src + x, y + 1) & 0xffffff) != 0;
                assertEquals(glyph, lit(w, x, y), "pixel " + x + "," + y);
                litPixels += glyph ? 1 : 0;
            }
        }
        assertTrue(litPixels > 20);
        assertEquals(null, litColumns(w, font.height(), 480), "only the text is drawn");
        run("xdotool", "click", "1");
        assertEndsWithStatusZero();
    }

    @ParameterizedTest(name = "ended by {0}")
    @CsvSource({"a key press, key, Escape", "a click, click, 3", "a close request, close, -"})
    void endsOnKeyClickOrClose(String what, String action, String arg) throws Exception {
        start(SANS.toString(), "bye");
        assertFalse(viewer.waitFor(500, TimeUnit.MILLISECONDS), "ended by itself");
        if (action.equals("close")) {
            run(TestLib.build().resolve("zuvi-wm-close").toString(), "SFont Font Viewer");
        } else {
            run("xdotool", action, arg);
        }
        assertEndsWithStatusZero();
    }

    @ParameterizedTest(name = "{0} gives {1}")
    @CsvSource({
        "fonts/neon.png, fonts/neon.bmp, fonts/neon",
        "my.fonts/neon, my.bmp, my",
        "plain, plain.bmp, plain",
        "a.b.c.png, a.b.c.bmp, a.b.c",
    })
    void namePictureIsWrittenBesideTheFontName(String font, String picture, String name) throws Exception {
        Path file = dir.resolve(font);
        Files.createDirectories(file.getParent());
        Files.copy(SANS, file);
        FontImage oracle = new FontImage(SANS);
        int[] at = start(font, "namepic");
        Path out = dir.resolve(picture);
        long end = System.nanoTime() + DEADLINE_NS;
        while (!Files.exists(out) && System.nanoTime() < end) {
            Thread.sleep(50);
        }
        // The window shows the picture at its top left once it is written.
        window(at, img -> litColumns(img, 0, oracle.height() - 1) != null);
        BufferedImage pic = ImageIO.read(out.toFile());
        assertEquals(oracle.width(name), pic.getWidth());
        assertEquals(oracle.height() - 1, pic.getHeight());
        assertTrue(litColumns(pic, 0, pic.getHeight()) != null, "the name is drawn");
        try (var files = Files.walk(dir)) {
            assertEquals(1, files.filter(p -> p.toString().endsWith(".bmp")).count(), "one picture only");
        }
        run("xdotool", "key", "q");
        assertEndsWithStatusZero();
    }
}
