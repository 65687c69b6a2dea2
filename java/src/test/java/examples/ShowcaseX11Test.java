package examples;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import zuvi.testing.TestLib;

/**
 * The showcase in a real X window (private Xvfb) driven by real input from xdotool: a click and
 * a key add sprites and play the sound on one of the audio device's channels, which reaches SDL's
 * disk audio driver; Return opens the name prompt, which takes the typed keys while the game loop
 * goes on; Escape ends the program.
 */
class ShowcaseX11Test {
    @TempDir
    Path tmp;

    static String run(String... cmd) throws Exception {
        Process p = new ProcessBuilder(cmd).redirectErrorStream(true).start();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        Thread t = new Thread(() -> pump(p.getInputStream(), out));
        t.start();
        assertTrue(p.waitFor(60, TimeUnit.SECONDS), String.join(" ", cmd) + " did not end");
        t.join();
        assertEquals(0, p.exitValue(), String.join(" ", cmd) + ": " + out);
        return out.toString(StandardCharsets.UTF_8);
    }

    static void pump(InputStream in, ByteArrayOutputStream sink) {
        try {
            in.transferTo(sink);
        } catch (IOException ignored) {
            // ended
        }
    }

    @Test
    void clickKeysAndTypingDriveTheShowcase() throws Exception {
        Path audio = tmp.resolve("audio.raw");
        List<String> cmd = new ArrayList<>(List.of(ProcessHandle.current().info().command().orElse("java"),
                "-Xcheck:jni", "-Dzuvi.library.path=" + TestLib.build().resolve("libzuvi.so").toAbsolutePath(),
                "-cp", TestLib.build().resolve("zuvi.jar") + File.pathSeparator
                        + TestLib.build().resolve("zuvi-examples.jar"),
                "examples.Showcase", "--assets", TestLib.source().resolve("assets").toString(),
                "--seconds", "120"));
        ProcessBuilder pb = new ProcessBuilder(cmd).redirectInput(new File("/dev/null"))
                .redirectOutput(tmp.resolve("trace.txt").toFile());
        pb.environment().put("SDL_AUDIODRIVER", "disk");
        pb.environment().put("SDL_DISKAUDIOFILE", audio.toString());
        pb.environment().put("SDL_DISKAUDIODELAY", "20");
        Process p = pb.start();
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        Thread t = new Thread(() -> pump(p.getErrorStream(), err));
        t.start();
        try {
            String window = run("xdotool", "search", "--sync", "--name", "Zuvi showcase").trim().split("\n")[0];
            // Bare Xvfb has no window manager: keys go to the window under the pointer.
            run("xdotool", "mousemove", "--window", window, "320", "200");
            run("xdotool", "click", "1");
            run("xdotool", "key", "--window", window, "plus");
            run("xdotool", "key", "--window", window, "Return");
            run("xdotool", "type", "--window", window, "Ada");
            run("xdotool", "key", "--window", window, "Return");
            run("xdotool", "key", "--window", window, "Escape");
            assertTrue(p.waitFor(60, TimeUnit.SECONDS), "Escape ended the showcase");
        } finally {
            p.destroyForcibly();
            t.join();
        }
        String log = err.toString(StandardCharsets.UTF_8);
        assertEquals(0, p.exitValue(), log);
        assertTrue(log.contains("Showcase: name Ada\n"), log);
        assertTrue(log.contains(" 14 sprites"), "12 at start, one per click, one per +: " + log);
        assertTrue(log.contains(", 1 sounds"), log);
        // The click's sound went through the device's mixer channels to the driver.
        byte[] raw = Files.readAllBytes(audio);
        int loud = 0;
        for (int i = 0; i + 1 < raw.length; i += 2) {
            int sample = (short) ((raw[i] & 0xff) | raw[i + 1] << 8);
            if (Math.abs(sample) > 4000) {
                loud++;
            }
        }
        assertTrue(loud > 1000, "the blip reached the device: " + loud + " loud samples of " + raw.length / 2);
    }
}
