package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Map;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import zuvi.testing.ChildJvm;
import zuvi.testing.NativeOutput;

class MainTest {
    @AfterEach
    void quit() {
        Main.SDLQuit();
    }

    @Test
    void wasInitReportsOnlyRunningSubsystems() {
        Main.SDLQuit();
        assertEquals(0, Main.SDLWasInit(Main.SDL_INIT_EVERYTHING), "nothing runs before SDLInit");
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
        assertEquals(Main.SDL_INIT_VIDEO, Main.SDLWasInit(Main.SDL_INIT_EVERYTHING));
        assertEquals(0, Main.SDLWasInit(Main.SDL_INIT_AUDIO));
        assertEquals(0, Main.SDLInitSubSystem(Main.SDL_INIT_TIMER));
        assertEquals(Main.SDL_INIT_VIDEO | Main.SDL_INIT_TIMER, Main.SDLWasInit(Main.SDL_INIT_EVERYTHING));
        Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO);
        assertEquals(Main.SDL_INIT_TIMER, Main.SDLWasInit(Main.SDL_INIT_EVERYTHING));
        Main.SDLQuit();
        assertEquals(0, Main.SDLWasInit(Main.SDL_INIT_EVERYTHING));
    }

    @Test
    void initPassesSdlFailureThrough() {
        // With an unknown video driver SDL_Init fails with -1; nothing is raised.
        ChildJvm.Result r = ChildJvm.run(InitWithBadDriver.class, Map.of("SDL_VIDEODRIVER", "no-such-driver"));
        assertEquals(0, r.exitCode, r.toString());
        assertTrue(r.stdout.contains("result -1\n"), r.toString());
    }

    @Test
    void sameSeedGivesSameSequence() {
        int[] a = new int[20];
        int[] b = new int[20];
        Main.SRand(12345);
        for (int i = 0; i < a.length; i++) {
            a[i] = Main.Rand();
        }
        Main.SRand(12345);
        for (int i = 0; i < b.length; i++) {
            b[i] = Main.Rand();
            assertTrue(b[i] >= 0, "rand is never negative");
        }
        assertEquals(java.util.Arrays.toString(a), java.util.Arrays.toString(b));
        Main.SRand(12346);
        assertTrue(Main.Rand() != a[0] || Main.Rand() != a[1], "another seed, another sequence");
    }

    @Test
    void negativeSeedIsTakenAsUnsigned() {
        Main.SRand(-1);
        int x = Main.Rand();
        Main.SRand(-1);
        assertEquals(x, Main.Rand());
    }

    @Test
    void coreCallsPrintNothing() {
        String out = NativeOutput.capture(() -> {
            Main.SDLInit(Main.SDL_INIT_VIDEO);
            Main.SDLWasInit(0);
            Main.Rand();
            Main.SDLQuit();
        });
        assertEquals("", out);
    }

    /** Child: SDLInit with a driver that does not exist. */
    public static final class InitWithBadDriver {
        public static void main(String[] args) {
            System.out.println("result " + Main.SDLInit(Main.SDL_INIT_VIDEO));
        }
    }
}
