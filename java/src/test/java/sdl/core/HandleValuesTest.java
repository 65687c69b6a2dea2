package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.Map;
import org.junit.jupiter.api.Test;
import sdl.event.SDLCustomEvent;
import sdl.event.SDLUserEvent;
import zuvi.testing.ChildJvm;

/**
 * Handles are registry handles, never addresses, on every word size and architecture: a fresh VM
 * gives the same handle values whether it is the x86_64, the 32-bit x86 or the arm64 one (this
 * class runs on all three).
 */
class HandleValuesTest {
    /** Makes three event buffers, frees the second, makes one more; prints the handles. */
    public static void main(String[] args) {
        int a = SDLUserEvent.createHandle();
        int b = SDLUserEvent.createHandle();
        int c = SDLUserEvent.createHandle();
        SDLCustomEvent.freeEvent(b);
        int d = SDLUserEvent.createHandle();
        System.out.println("handles " + a + " " + b + " " + c + " " + d + " address-size "
                + System.getProperty("sun.arch.data.model"));
        for (int h : new int[] {a, c, d}) {
            SDLCustomEvent.freeEvent(h);
        }
    }

    @Test
    void freshVmGivesTheSameHandlesOnEveryWordSizeAndArchitecture() {
        ChildJvm.Result r = ChildJvm.run(HandleValuesTest.class, Map.of("SDL_VIDEODRIVER", "dummy"));
        assertEquals(0, r.exitCode, r.stderr);
        String line = r.stdout.lines().filter(l -> l.startsWith("handles ")).findFirst().orElse(r.stdout);
        // generation << 20 | slot, from slot 1 and generation 1; the freed slot waits in the queue.
        String bits = System.getProperty("sun.arch.data.model");
        assertEquals("handles 1048577 1048578 1048579 1048580 address-size " + bits, line);
    }
}
