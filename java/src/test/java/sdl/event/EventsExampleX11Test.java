package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import zuvi.testing.TestLib;

/** The interactive events example, driven by real X input on a private Xvfb. */
class EventsExampleX11Test {
    private static final String CAPTION = "Zuvi events";

    /** The example in a process of its own, its standard output collected. */
    private static final class Example implements AutoCloseable {
        final Process process;
        final ByteArrayOutputStream out = new ByteArrayOutputStream();
        final Thread pump;

        Example(String... args) throws IOException {
            String java = ProcessHandle.current().info().command().orElse("java");
            List<String> cmd = new ArrayList<>(List.of(java, "-Xcheck:jni",
                    "-Dzuvi.library.path=" + TestLib.build().resolve("libzuvi.so"),
                    "-cp", TestLib.build().resolve("zuvi.jar") + ":" + TestLib.build().resolve("zuvi-examples.jar"),
                    "examples.Events"));
            cmd.addAll(List.of(args));
            process = new ProcessBuilder(cmd).redirectErrorStream(true)
                    .redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null"))).start();
            pump = new Thread(() -> {
                try {
                    process.getInputStream().transferTo(out);
                } catch (IOException ignored) {
                    // the example ended
                }
            });
            pump.start();
        }

        /** Waits for the example to end by itself; returns its exit status. */
        int waitForExit() throws InterruptedException {
            boolean ended = process.waitFor(60, TimeUnit.SECONDS);
            if (!ended) {
                process.destroyForcibly().waitFor();
            }
            pump.join();
            assertTrue(ended, "the example did not end:\n" + output());
            return process.exitValue();
        }

        String output() {
            return out.toString(StandardCharsets.ISO_8859_1);
        }

        @Override
        public void close() {
            process.destroyForcibly();
        }
    }

    private static String run(String... cmd) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(cmd).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes());
        assertTrue(p.waitFor(60, TimeUnit.SECONDS), String.join(" ", cmd));
        assertEquals(0, p.exitValue(), String.join(" ", cmd) + ": " + out);
        return out;
    }

    private static String window() throws IOException, InterruptedException {
        return run("xdotool", "search", "--sync", "--name", CAPTION).trim().split("\n")[0];
    }

    @Test
    void printsKeysAndClicksAsTheyComeAndEndsOnEscape() throws Exception {
        try (Example ex = new Example()) {
            String w = window();
            // Bare Xvfb has no window manager: keys go to the window under the pointer.
            run("xdotool", "mousemove", "--window", w, "40", "50");
            run("xdotool", "key", "a");
            run("xdotool", "click", "1");
            run("xdotool", "key", "shift+b");
            run("xdotool", "key", "Escape");
            assertEquals(0, ex.waitForExit(), ex.output());
            String out = ex.output();
            assertFalse(out.contains("motion:"), "motion is printed only when asked for:\n" + out);
            List<String> lines = out.lines().filter(l -> !l.startsWith("events: press")).toList();
            String expected = String.join("\n",
                    "key down: a (key 97, scan 38, mod 0x0)",
                    "key up: a (key 97, scan 38, mod 0x0)",
                    "button down: 1 at 40,50",
                    "button up: 1 at 40,50",
                    "key down: left shift (key 304, scan 50, mod 0x0)",
                    "key down: b (key 98, scan 56, mod 0x1)",
                    "key up: left shift (key 304, scan 50, mod 0x0)",
                    "key up: b (key 98, scan 56, mod 0x0)",
                    "key down: escape (key 27, scan 9, mod 0x0)",
                    "events: done");
            assertEquals(expected, String.join("\n", lines.subList(lines.size() - 10, lines.size())), out);
        }
    }

    @Test
    void closingTheWindowEndsIt() throws Exception {
        try (Example ex = new Example("--motion")) {
            String w = window();
            run("xdotool", "mousemove", "--window", w, "10", "10");
            run("xdotool", "mousemove", "--window", w, "7", "12");
            run(TestLib.build().resolve("zuvi-wm-close").toString(), CAPTION);
            assertEquals(0, ex.waitForExit(), ex.output());
            String out = ex.output();
            assertTrue(out.contains("motion: 7,12 by -3,2\n"), out);
            assertTrue(out.endsWith("quit\nevents: done\n"), out);
        }
    }
}
