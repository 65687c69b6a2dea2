package examples;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import zuvi.testing.TestLib;

/** The Shapes example run headless on SDL's dummy driver; its PNG screenshot shows each part of the scene. */
class ShapesTest {
    @TempDir
    Path tmp;

    @Test
    void theScreenshotShowsShapesTheTurnedSpriteAndText() throws Exception {
        Path shot = tmp.resolve("shapes.png");
        ProcessBuilder pb = new ProcessBuilder(List.of(ProcessHandle.current().info().command().orElse("java"),
                "-Xcheck:jni", "-Dzuvi.library.path=" + TestLib.build().resolve("libzuvi.so").toAbsolutePath(), "-cp",
                TestLib.build().resolve("zuvi.jar") + File.pathSeparator + TestLib.build().resolve("zuvi-examples.jar"),
                "examples.Shapes", "--font", TestLib.fixture("fonts/DejaVuSans.ttf").toString(), "--frames", "30",
                "--shot", shot.toString()));
        pb.environment().put("SDL_VIDEODRIVER", "dummy");
        pb.redirectInput(new File("/dev/null"));
        Process p = pb.start();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        Thread t1 = new Thread(() -> ShowcaseTest.pump(p.getInputStream(), out));
        Thread t2 = new Thread(() -> ShowcaseTest.pump(p.getErrorStream(), err));
        t1.start();
        t2.start();
        if (!p.waitFor(180, TimeUnit.SECONDS)) {
            p.destroyForcibly();
        }
        p.waitFor();
        t1.join();
        t2.join();
        String stderr = err.toString(StandardCharsets.ISO_8859_1);
        assertEquals(0, p.exitValue(), stderr);
        assertTrue(stderr.contains("Shapes: saved " + shot), stderr);
        assertTrue(!out.toString(StandardCharsets.ISO_8859_1).contains("WARNING in native method"));

        BufferedImage img = ImageIO.read(shot.toFile());
        assertEquals(640, img.getWidth());
        assertEquals(480, img.getHeight());
        int[][] expected = {
            {5, 470, 0x101830},    // background
            {80, 130, 0xdc3c3c},   // filled circle
            {220, 260, 0xaa5ae6},  // filled triangle
            {100, 450, 0x1e2c50},  // inside the rounded panel
            {150, 440, 0x5ac8ff},  // thick line
            {470, 230, 0xffd200},  // the star at the turned sprite's centre
        };
        for (int[] e : expected) {
            assertEquals(Integer.toHexString(e[2]), Integer.toHexString(img.getRGB(e[0], e[1]) & 0xffffff),
                    "pixel " + e[0] + "," + e[1]);
        }
        assertTrue(ShowcaseTest.count(img, 20, 10, 310, 64, 0xffffff) > 400, "the title in white");
        assertTrue(ShowcaseTest.count(img, 400, 170, 540, 290, 0x2878dc) > 1500, "the sprite's blue disc");
        // The sprite is turned: at 87 degrees its star's top point lies left of the centre, not above.
        assertTrue(yellow(img.getRGB(470 - 30, 231)), "turned star point left of the centre");
        assertTrue(!yellow(img.getRGB(470, 230 - 30)), "no star point above the centre");
    }

    static boolean yellow(int rgb) {
        return (rgb >> 16 & 0xff) > 200 && (rgb >> 8 & 0xff) > 150 && (rgb & 0xff) < 80;
    }
}
