package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.video.Video;

/**
 * Without a display SDL falls back to drawing text in the terminal; the face refuses that unless
 * it was asked for. Each case runs in a VM whose environment has no DISPLAY (and SDL_VIDEODRIVER
 * only where the case sets it).
 */
class TextModeDriverTest {
    /** What the child saw, and the bytes it wrote to standard output. */
    record Outcome(String stderr, String stdout) {}

    static Outcome run(String how, String driver, String display, List<String> options) throws Exception {
        List<String> cmd = new ArrayList<>();
        cmd.add(ProcessHandle.current().info().command().orElse("java"));
        cmd.addAll(options);
        for (String p : new String[] {"zuvi.library.path", "zuvi.test.build", "zuvi.test.source"}) {
            if (System.getProperty(p) != null) {
                cmd.add("-D" + p + "=" + System.getProperty(p));
            }
        }
        cmd.addAll(List.of("-cp", System.getProperty("java.class.path"), Child.class.getName(), how));
        ProcessBuilder pb = new ProcessBuilder(cmd);
        Map<String, String> env = pb.environment();
        env.remove("DISPLAY");
        env.remove("SDL_VIDEODRIVER");
        env.put("TERM", "xterm");
        if (!driver.isEmpty()) {
            env.put("SDL_VIDEODRIVER", driver);
        }
        if (!display.isEmpty()) {
            env.put("DISPLAY", display);
        }
        pb.redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")));
        Process p = pb.start();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        Thread to = pump(p.getInputStream(), out);
        Thread te = pump(p.getErrorStream(), err);
        if (!p.waitFor(120, TimeUnit.SECONDS)) {
            p.destroyForcibly();
        }
        to.join();
        te.join();
        return new Outcome(err.toString(StandardCharsets.ISO_8859_1), out.toString(StandardCharsets.ISO_8859_1));
    }

    static Thread pump(InputStream in, ByteArrayOutputStream sink) {
        Thread t = new Thread(() -> {
            try {
                in.transferTo(sink);
            } catch (IOException ignored) {
                // the child ended
            }
        });
        t.start();
        return t;
    }

    @ParameterizedTest(name = "{0} driver=''{1}'' display=''{2}'' {3}")
    @CsvSource(delimiter = '|', value = {
        // how      | SDL_VIDEODRIVER | DISPLAY | property | outcome
        "init       |       |       |       | refused before SDL started",
        "setMode    |       |       |       | refused before SDL started",
        "init       |       | :977  |       | refused after SDL started",
        "init       | caca  |       |       | started caca",
        "setMode    | caca  |       |       | started caca",
        "init       |       |       | true  | started caca",
        "init       | dummy |       |       | started dummy",
    })
    void textModeDriversOnlyWhenAskedFor(String how, String driver, String display, String property,
            String outcome) throws Exception {
        List<String> options = property == null ? List.of() : List.of("-Dzuvi.allowTextMode=" + property);
        Outcome o = run(how, driver == null ? "" : driver, display == null ? "" : display, options);
        String result = o.stderr().lines().filter(l -> l.startsWith("= ")).findFirst().orElse("none: " + o);
        if (outcome.startsWith("refused")) {
            assertTrue(result.startsWith("= refused "), result);
            String message = result.substring("= refused ".length());
            String op = how.equals("init") ? "Main.init" : "Video.setVideoMode";
            assertTrue(message.startsWith(op + ": no graphical display: "), message);
            assertTrue(message.contains("set DISPLAY to open a window"), message);
            assertTrue(message.contains("SDL_VIDEODRIVER=dummy to draw on an off-screen surface"), message);
            assertTrue(o.stderr().contains("video " + 0), "video is not left running: " + o);
            if (outcome.endsWith("before SDL started")) {
                // Nothing reached the terminal: only the library's own load line.
                assertEquals("", o.stdout().replace("SDL Version used: 1.2.15\n", "").replace("-JNI- JNI_OnLoad \n", ""),
                        "nothing written to standard output");
            }
        } else {
            assertEquals("= " + outcome, result, o.toString());
        }
    }

    /** Child: starts video one way, reports the driver or the refusal. */
    public static final class Child {
        public static void main(String[] args) {
            try {
                if (args[0].equals("init")) {
                    Main.init(Main.SDL_INIT_VIDEO);
                } else {
                    Video.setVideoMode(32, 24, 32, 0).close();
                }
                System.err.println("= started " + Video.SDLGetVideoDriverName());
            } catch (SDLException e) {
                System.err.println("= refused " + e.getMessage());
            }
            System.err.println("video " + Main.SDLWasInit(Main.SDL_INIT_VIDEO));
            Main.quit();
        }
    }
}
