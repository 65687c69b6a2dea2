package sdl.mpeg;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.io.BufferedReader;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;
import zuvi.testing.TestLib;

/** The Movie example plays a file with picture and sound in a real window on Xvfb. */
class MovieX11Test {
    static BufferedImage screenshot() throws IOException, InterruptedException {
        String display = System.getenv("DISPLAY");
        String error = "";
        for (int attempt = 0; attempt < 5; attempt++) { // a loaded machine can make one capture fail
            Process p = new ProcessBuilder("sh", "-c", "xwd -root -display \"$0\" | convert xwd:- png:-", display)
                    .start();
            byte[] png;
            try (InputStream in = p.getInputStream(); InputStream err = p.getErrorStream()) {
                png = in.readAllBytes();
                error = new String(err.readAllBytes(), StandardCharsets.UTF_8);
            }
            if (p.waitFor() == 0 && png.length > 0) {
                return ImageIO.read(new ByteArrayInputStream(png));
            }
            Thread.sleep(200);
        }
        throw new AssertionError("xwd | convert failed: " + error);
    }

    /** Distinct colours in the top-left w x h of an image. */
    static Set<Integer> colours(BufferedImage img, int w, int h) {
        Set<Integer> c = new HashSet<>();
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                c.add(img.getRGB(x, y) & 0xffffff);
            }
        }
        return c;
    }

    static boolean sameRegion(BufferedImage a, BufferedImage b, int w, int h) {
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                if (a.getRGB(x, y) != b.getRGB(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    static void run(String... cmd) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(cmd).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, p.waitFor(), String.join(" ", cmd) + ": " + out);
    }

    static String tail(String s) {
        return s.length() > 3000 ? s.substring(s.length() - 3000) : s;
    }

    @Test
    void theExampleShowsMovingPicturesInItsWindow() throws Exception {
        String java = ProcessHandle.current().info().command().orElse("java");
        List<String> cmd = new ArrayList<>(List.of(java, "-Xcheck:jni",
                "-Dzuvi.library.path=" + TestLib.build().resolve("libzuvi.so").toAbsolutePath(),
                "-cp", TestLib.build().resolve("zuvi.jar") + ":" + TestLib.build().resolve("zuvi-examples.jar"),
                "examples.Movie", TestLib.fixture("mpeg/av.mpg").toString(), "--loop", "--seconds", "60"));
        ProcessBuilder pb = new ProcessBuilder(cmd).redirectErrorStream(true);
        pb.environment().put("SDL_AUDIODRIVER", "dummy");
        pb.environment().put("SDL_VIDEO_X11_WMCLASS", "zuvi-movie");
        pb.redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")));
        Process movie = pb.start();
        StringBuffer all = new StringBuffer();
        java.util.concurrent.CountDownLatch playing = new java.util.concurrent.CountDownLatch(1);
        Thread reader = new Thread(() -> {
            try (BufferedReader out = new BufferedReader(
                    new InputStreamReader(movie.getInputStream(), StandardCharsets.UTF_8))) {
                String line;
                while ((line = out.readLine()) != null) {
                    all.append(line).append('\n');
                    if (line.contains("Movie: playing")) { // after the event trace, which has no line ends
                        playing.countDown();
                    }
                }
            } catch (IOException ignored) {
                // the example ended
            }
        });
        reader.start();
        assertTrue(playing.await(60, TimeUnit.SECONDS), "the example did not start playing:\n" + tail(all.toString()));
        // The window (at the origin: Xvfb has no window manager) is the movie at twice its size.
        Thread.sleep(1000);
        BufferedImage first = screenshot();
        Set<Integer> shown = colours(first, 320, 240);
        assertTrue(shown.size() > 20, "a frame of the test pattern, not a blank window: " + shown.size() + " colours");
        assertEquals(0, first.getRGB(600, 400) & 0xffffff, "outside the window the screen stays black");
        BufferedImage later = first;
        long deadline = System.nanoTime() + 20_000_000_000L;
        while (sameRegion(first, later, 320, 240) && System.nanoTime() < deadline) {
            Thread.sleep(200);
            later = screenshot();
        }
        assertFalse(sameRegion(first, later, 320, 240), "the picture moves on");
        // Escape quits (Xvfb has no window manager: keys go to the window under the pointer).
        run("sh", "-c", "w=$(xdotool search --sync --class zuvi-movie | head -n1) && xdotool mousemove --window \"$w\" 10 10"
                + " && xdotool key Escape");
        assertTrue(movie.waitFor(120, TimeUnit.SECONDS), "the example ends on Escape");
        reader.join();
        String text = all.toString();
        assertEquals(0, movie.exitValue(), tail(text));
        assertTrue(text.contains("Movie: playing " + TestLib.fixture("mpeg/av.mpg") + " (160x120, MPEG-1 Layer 2"),
                tail(text));
        assertTrue(text.contains("Movie: stopped at frame"), tail(text));
        assertFalse(text.contains("in native method"), tail(text));
    }
}
