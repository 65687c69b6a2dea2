package zuvi.races;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import zuvi.testing.ChildJvm;

/**
 * Several Java threads freeing, replacing or stopping what others are using at that moment: the VM
 * neither crashes nor hangs, and nothing is freed twice (the sanitizer build runs this too).
 */
class ThreadRacesTest {
    @ParameterizedTest
    @ValueSource(strings = {"free-while-drawing", "free-while-polling", "colours-from-two-threads",
        "gamma-from-two-threads", "mode-change-while-drawing", "quit-while-pumping", "free-while-mixing",
        "quit-while-draining", "player-locks-while-players-go",
        "gamma-freed-while-set", "push-batch-while-changed", "draw-while-other-subsystems-change",
        "mix-through-a-kept-stream-while-closing", "driver-names-while-their-subsystems-change",
        "joystick-update-while-joysticks-change", "rle-key-while-blitting",
        "captions-while-video-changes"})
    void threadsNeverCrashOrHangTheVm(String scenario) {
        ChildJvm.Result r = ChildJvm.runWith(List.of("-Dzuvi.trace=off"), Races.class.getName(),
                Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy"), 120, scenario, "1500");
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
    }

    /** The stress run: every scenario's threads at once for a minute, every object freed once at the end. */
    @Test
    void allRacesTogetherForAMinute() {
        // The trace lines of a minute of polling would be gigabytes: off.
        ChildJvm.Result r = ChildJvm.runWith(List.of("-Dzuvi.trace=off"), Races.class.getName(),
                Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy"), 300, "all", "60000");
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
    }
}
