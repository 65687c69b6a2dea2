package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Map;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.event.EventDispatcher;
import sdl.event.SDLCustomEvent;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/** The original natives trace by default; the switch silences them, and the load banner stays. */
class TraceSwitchTest {
    /** Polls once through the original native, which traces. */
    public static void main(String[] args) {
        TestLib.load();
        Main.SDLInit(Main.SDL_INIT_VIDEO);
        int screen = Video.SDLSetVideoMode(32, 24, 32, 0);
        SDLCustomEvent.freeEvent(EventDispatcher.SDLPollEvent(0));
        SDLSurface.freeSurface(screen);
        Main.SDLQuit();
    }

    @ParameterizedTest
    @CsvSource({
        "'', '', true",
        "-Dzuvi.trace=off, '', false",
        "-Dzuvi.trace=false, '', false",
        "-Dzuvi.trace=on, '', true",
        "'', off, false",
    })
    void switchSilencesTheTraceLinesButNotTheBanner(String option, String environment, boolean traced) {
        List<String> options = option.isEmpty() ? List.of() : List.of(option);
        Map<String, String> env = environment.isEmpty()
                ? Map.of("SDL_VIDEODRIVER", "dummy")
                : Map.of("SDL_VIDEODRIVER", "dummy", "ZUVI_TRACE", environment);
        ChildJvm.Result r = ChildJvm.runWith(options, TraceSwitchTest.class.getName(), env, 60);
        assertEquals(0, r.exitCode, r.toString());
        assertTrue(r.stdout.startsWith("SDL Version used: "), r.stdout);
        assertTrue(r.stdout.contains("-JNI- JNI_OnLoad \n"), r.stdout);
        assertEquals(traced, r.stdout.contains("--JNI-- inside SDLPollEvent"), r.stdout);
        if (!traced) {
            assertFalse(r.stdout.contains("--JNI--"), r.stdout);
        }
    }
}
