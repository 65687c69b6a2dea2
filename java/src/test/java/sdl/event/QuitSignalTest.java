package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Map;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.video.Video;
import zuvi.testing.ChildJvm;

/**
 * Ctrl+C and SIGTERM reach a program as SDL's quit event while it polls or waits, as they reach a C
 * program through SDL; a program that ignores them still ends, at a second signal or after the
 * timeout. Each case is a child VM that sends the signals to itself with kill(1).
 */
class QuitSignalTest {
    @ParameterizedTest(name = "{0} while it {1}, {2}")
    @CsvSource({
        // signal, how the program reads events, what it does with a quit, exit status, last line
        "INT,  waits, quits,   0,   quit event",
        "TERM, polls, quits,   0,   quit event",
        "INT,  waits, ignores, 130, ignored a quit event",   // the second signal ends it
        "TERM, polls, ignores, 143, ignored a quit event",
    })
    void aSignalBecomesAQuitEventAndASecondOneEndsTheVm(String signal, String read, String quit, int status,
            String last) {
        ChildJvm.Result r = ChildJvm.runWith(List.of("-Dzuvi.signalTimeout=0"), Child.class.getName(),
                Map.of(), 120, signal, read, quit);
        assertEquals(status, r.exitCode, r.toString());
        String[] lines = r.stdout.trim().split("\n");
        assertEquals(last, lines[lines.length - 1], r.toString());
        assertTrue(r.stdout.contains("ready\n"), r.toString());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"TERM, 143", "INT, 130"})
    void aProgramThatIgnoresTheQuitEventEndsAfterTheTimeout(String signal, int status) {
        ChildJvm.Result r = ChildJvm.runWith(List.of("-Dzuvi.signalTimeout=1"), Child.class.getName(),
                Map.of(), 120, signal, "polls", "ignores-once");
        assertEquals(status, r.exitCode, r.toString());
        assertTrue(r.stdout.endsWith("ignored a quit event\n"), r.toString());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"INT, 130", "TERM, 143"})
    void withoutVideoTheSignalEndsTheVmAtOnce(String signal, int status) {
        ChildJvm.Result r = ChildJvm.run(Child.class.getName(), Map.of(), 120, signal, "no-video", "quits");
        assertEquals(status, r.exitCode, r.toString());
        assertTrue(r.stdout.endsWith("ready\n"), r.toString());
    }

    /** Child: SIGNAL READ QUIT; sends itself SIGNAL (twice for "ignores") and reads events. */
    public static final class Child {
        public static void main(String[] args) throws Exception {
            String signal = args[0];
            String read = args[1];
            String quit = args[2];
            try (EventQueue events = new EventQueue()) {
                if (!read.equals("no-video")) {
                    Main.init(Main.SDL_INIT_VIDEO);
                    Video.setVideoMode(16, 16, 32, 0);
                }
                System.out.println("ready");
                System.out.flush();
                kill(signal);
                if (read.equals("no-video")) {
                    Thread.sleep(60_000);
                    System.out.println("not ended");
                    return;
                }
                long end = System.nanoTime() + 60_000_000_000L;
                int quits = 0;
                while (System.nanoTime() < end) {
                    boolean got = false;
                    int n = read.equals("waits") ? events.waitNext(200) : events.drain();
                    for (int i = 0; i < n; i++) {
                        got |= events.type(i) == SDLEvent.SDL_QUIT;
                    }
                    if (!read.equals("waits")) {
                        Thread.sleep(5);
                    }
                    if (!got) {
                        continue;
                    }
                    quits++;
                    if (quit.equals("quits")) {
                        System.out.println("quit event");
                        Main.quit();
                        return;
                    }
                    System.out.println("ignored a quit event");
                    System.out.flush();
                    if (quit.equals("ignores") && quits == 1) {
                        kill(signal);
                    }
                }
                System.out.println("not ended");
            }
        }

        static void kill(String signal) throws Exception {
            new ProcessBuilder("kill", "-" + signal, Long.toString(ProcessHandle.current().pid()))
                    .inheritIO().start().waitFor();
        }
    }
}
