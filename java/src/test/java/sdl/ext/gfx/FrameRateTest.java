package sdl.ext.gfx;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import zuvi.testing.Registry;

/** The frame-rate manager: its rate, its frame count, and the rates and handles refused. */
class FrameRateTest {
    @BeforeEach
    void init() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
    }

    @AfterEach
    void quit() {
        Main.SDLQuit();
        assertEquals(0, Registry.liveCount(24), "every manager released");
    }

    @Test
    void eachDelayCountsOneFrameAndSettingTheRateStartsAgain() {
        int h = FrameRate.newFrameRate();
        assertEquals(30, FrameRate.frameRateGet(h), "SDL_gfx's default");
        FrameRate.freeFrameRate(h);
        try (FrameRate fps = new FrameRate(200)) {
            assertEquals(200, fps.rate());
            // SDL_gfx starts counting again after a frame that came late (a
            // loaded machine): the count grows by one a frame, or restarts.
            int last = fps.frameCount();
            for (int i = 1; i <= 3; i++) {
                fps.delay();
                int now = fps.frameCount();
                assertTrue(now == last + 1 || now == 0, "count " + last + " then " + now);
                last = now;
            }
            fps.setRate(150);
            assertEquals(150, fps.rate());
            assertEquals(0, fps.frameCount());
        }
    }

    @ParameterizedTest
    @ValueSource(ints = {0, -1, 201, Integer.MAX_VALUE})
    void ratesOutsideOneToTwoHundredAreRefused(int rate) {
        assertThrows(IllegalArgumentException.class, () -> new FrameRate(rate));
        try (FrameRate fps = new FrameRate(60)) {
            assertThrows(IllegalArgumentException.class, () -> fps.setRate(rate));
            assertEquals(60, fps.rate(), "unchanged");
        }
    }

    @Test
    void aClosedManagerIsRefused() {
        FrameRate fps = new FrameRate(60);
        int h = fps.handle();
        fps.close();
        assertThrows(IllegalStateException.class, () -> FrameRate.frameRateDelay(h));
        assertThrows(IllegalStateException.class, () -> FrameRate.frameRateGet(h));
        FrameRate.freeFrameRate(h);  // ignored
    }
}
