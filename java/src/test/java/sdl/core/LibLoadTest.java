package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Map;
import org.junit.jupiter.api.Test;
import zuvi.testing.ChildJvm;
import zuvi.testing.ExchangeProbe;
import zuvi.testing.NativeOutput;

class LibLoadTest {
    @Test
    void loadingPrintsTheBannerOnceAndStartsNothing() {
        ChildJvm.Result r = ChildJvm.run(LoadOnly.class, Map.of());
        assertEquals(0, r.exitCode, r.toString());
        assertEquals("SDL Version used: 1.2.15\n-JNI- JNI_OnLoad \nwasInit 0\n", r.stdout);
        assertFalse(r.hasJniWarning(), r.toString());
    }

    @Test
    void getEnvInsideANativeMethodIsThatMethodsEnv() {
        assertTrue(NativeOutput.getEnvMatches());
    }

    @Test
    void getEnvOnAnUnattachedThreadIsNone() {
        assertTrue(ExchangeProbe.unattachedThreadGetsNoEnv());
    }

    /** Child: loads the library through Main and asks whether SDL runs. */
    public static final class LoadOnly {
        public static void main(String[] args) {
            int w = Main.SDLWasInit(Main.SDL_INIT_EVERYTHING);
            System.out.flush();
            System.out.println("wasInit " + w);
        }
    }
}
