package zuvi.fuzz;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Map;
import org.junit.jupiter.api.Test;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/** A short soak: the audio callback keeps running while other threads churn surfaces and events. */
class SoakTest {
    @Test
    void audioCallbackSurvivesChurnAndNothingIsLeftLive() {
        ChildJvm.Result r = ChildJvm.run(Soak.class.getName(),
                Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy"), 120, "5",
                TestLib.fixture("audio/stereo16.wav").toString());
        String summary = r.stderr.lines().filter(l -> l.startsWith("soak:")).reduce("", (a, b) -> a + b + "\n");
        System.out.print(summary);
        assertTrue(summary.contains("callbacks"), r.toString().substring(Math.max(0, r.toString().length() - 4000)));
        assertEquals(0, r.exitCode, summary);
        assertFalse(r.hasJniWarning(), "JNI warning");
    }
}
