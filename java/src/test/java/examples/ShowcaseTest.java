package examples;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import zuvi.testing.TestLib;

/** The showcase run headless on SDL's dummy drivers for a fixed number of frames. */
class ShowcaseTest {
    @TempDir
    Path tmp;

    /** Runs the showcase in a child JVM; returns exit status, stdout, stderr. */
    static String[] showcase(Map<String, String> env, String... args) throws Exception {
        List<String> all = new ArrayList<>(List.of("--assets", TestLib.source().resolve("assets").toString()));
        all.addAll(List.of(args));
        return run("examples.Showcase", env, all);
    }

    /** Runs an example's main class in a child JVM; returns exit status, stdout, stderr. */
    static String[] run(String mainClass, Map<String, String> env, List<String> args) throws Exception {
        List<String> cmd = new ArrayList<>();
        cmd.add(ProcessHandle.current().info().command().orElse("java"));
        cmd.add("-Xcheck:jni");
        cmd.add("-Dzuvi.library.path=" + TestLib.build().resolve("libzuvi.so").toAbsolutePath());
        cmd.add("-cp");
        cmd.add(TestLib.build().resolve("zuvi.jar") + File.pathSeparator + TestLib.build().resolve("zuvi-examples.jar"));
        cmd.add(mainClass);
        cmd.addAll(args);
        ProcessBuilder pb = new ProcessBuilder(cmd).redirectInput(new File("/dev/null"));
        pb.environment().putAll(env);
        Process p = pb.start();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        Thread t1 = new Thread(() -> pump(p.getInputStream(), out));
        Thread t2 = new Thread(() -> pump(p.getErrorStream(), err));
        t1.start();
        t2.start();
        if (!p.waitFor(180, TimeUnit.SECONDS)) {
            p.destroyForcibly();
        }
        p.waitFor();
        t1.join();
        t2.join();
        return new String[] {String.valueOf(p.exitValue()), out.toString(StandardCharsets.ISO_8859_1),
            err.toString(StandardCharsets.ISO_8859_1)};
    }

    static void pump(InputStream in, ByteArrayOutputStream sink) {
        try {
            in.transferTo(sink);
        } catch (IOException ignored) {
            // the child ended
        }
    }

    static int count(BufferedImage img, int x0, int y0, int x1, int y1, int rgb) {
        int n = 0;
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++) {
                if ((img.getRGB(x, y) & 0xffffff) == rgb) {
                    n++;
                }
            }
        }
        return n;
    }

    @Test
    void headlessRunDrawsTheWholeScene() throws Exception {
        Path shot = tmp.resolve("shot.bmp");
        String[] r = showcase(Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy"),
                "--frames", "40", "--screenshot", shot.toString());
        assertEquals("0", r[0], r[2]);
        assertTrue(r[2].contains("Showcase: 40 frames, 12 sprites"), r[2]);
        assertFalse(r[1].contains("in native method") || r[2].contains("in native method"), r[2]);
        assertEquals(ExamplesQuietTest.BANNER, r[1], "standard output holds the load banner only");
        BufferedImage img = ImageIO.read(shot.toFile());
        assertEquals(640, img.getWidth());
        assertEquals(480, img.getHeight());

        Set<Integer> colours = new HashSet<>();
        for (int y = 0; y < 480; y += 2) {
            for (int x = 0; x < 640; x += 2) {
                colours.add(img.getRGB(x, y) & 0xffffff);
            }
        }
        assertTrue(colours.size() > 100, "a picture, not a blank: " + colours.size() + " colours");
        // Twelve 32x32 sprites, each with about 350 pixels of its yellow face, some overlapping.
        int yellow = count(img, 0, 36, 640, 450, 0xffd040);
        assertTrue(yellow > 12 * 200, "sprites drawn: " + yellow + " yellow pixels");
        assertTrue(count(img, 0, 36, 640, 450, 0x60c0ff) > 200, "the player's face is drawn");
        assertEquals(0, count(img, 0, 0, 640, 480, 0xff00ff), "the colour key hides every magenta pixel");
        // The background image shows between the sprites: its sky at the top left, its grass below.
        int sky = img.getRGB(4, 200) & 0xffffff;
        assertTrue((sky & 0xff) > ((sky >> 8) & 0xff), "bluish sky: " + Integer.toHexString(sky));
        int grass = img.getRGB(4, 400) & 0xffffff;
        assertTrue(((grass >> 8) & 0xff) > (grass >> 16), "green grass: " + Integer.toHexString(grass));
        // The title (white font) in the top bar, the help line (green font) in the bottom one.
        assertTrue(count(img, 200, 0, 440, 36, 0xffffff) > 100, "title text drawn");
        assertTrue(count(img, 0, 450, 640, 480, 0x80ff80) > 200, "help line drawn");
        assertTrue(count(img, 0, 0, 120, 36, 0x80ff80) > 10, "frame rate drawn");
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "--frames|option --frames needs a value",
        "--bogus 1|unknown option --bogus",
        "--assets /nonexistent|no fonts under /nonexistent (give --assets DIR)",
    })
    void badOptionsGiveUsageAndStatusTwo(String args, String message) throws Exception {
        String[] r = showcase(Map.of("SDL_VIDEODRIVER", "dummy"), args.split(" "));
        assertEquals("2", r[0], r[2]);
        assertTrue(r[2].contains("Showcase: " + message + "\n"), r[2]);
        assertTrue(r[2].contains("usage: Showcase"), r[2]);
    }

    @Test
    void missingMovieIsAClearFailure() throws Exception {
        String[] r = showcase(Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy"),
                "--frames", "5", "--movie", "/nonexistent/film.mpg");
        assertEquals("1", r[0], r[2]);
        assertTrue(r[2].contains("Showcase: ") && r[2].contains("/nonexistent/film.mpg"), r[2]);
    }

    @Test
    void movieIsPlayedIntoItsCorner() throws Exception {
        Path shot = tmp.resolve("movie.bmp");
        String[] r = showcase(Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy"),
                "--seconds", "1.5", "--movie", TestLib.fixture("mpeg/av.mpg").toString(),
                "--screenshot", shot.toString());
        assertEquals("0", r[0], r[2]);
        assertEquals(ExamplesQuietTest.BANNER, r[1], "the movie opens quietly too");
        BufferedImage img = ImageIO.read(shot.toFile());
        Set<Integer> inCorner = new HashSet<>();
        for (int y = 44; y < 44 + 120; y++) {
            for (int x = 640 - 160 - 12; x < 640 - 12; x++) {
                inCorner.add(img.getRGB(x, y) & 0xffffff);
            }
        }
        assertTrue(inCorner.size() > 20, "a decoded picture in the movie's corner: " + inCorner.size() + " colours");
        assertTrue(count(img, 640 - 160 - 14, 42, 640 - 10, 44, 0x5a5a78) > 100, "the movie's frame");
    }
}
