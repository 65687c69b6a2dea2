package zuvi.fuzz;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import zuvi.testing.ChildJvm;

/** A short fuzz run per seed, each in a VM of its own: it must survive, warn nothing and leak nothing. */
class JniFuzzTest {
    @ParameterizedTest(name = "seed {0}")
    @ValueSource(longs = {1, 2, 3, 4})
    void vmSurvivesAdversarialCallsAndLeavesNothingLive(long seed, @TempDir Path dir) {
        // In a directory of its own: the fuzzed strings include file names that saves write.
        ChildJvm.Result r = ChildJvm.runIn(dir, List.of(), JniFuzzer.class.getName(),
                Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy"), 300,
                Long.toString(seed), "3000");
        String summary = r.stderr.lines().filter(l -> l.startsWith("fuzz:")).reduce("", (a, b) -> a + b + "\n");
        System.out.print(summary);
        assertTrue(summary.contains("live handles after cleanup"), "the fuzzer did not finish: exit " + r.exitCode
                + "\n" + tail(r.stderr) + "\n" + tail(r.stdout));
        assertEquals(0, r.exitCode, summary);
        assertFalse(r.hasJniWarning(), "JNI warning:\n" + tail(r.stdout));
        assertFalse(r.hasNativeAccessWarning(), "native-access warning:\n" + tail(r.stderr));
    }

    private static String tail(String s) {
        return s.length() > 4000 ? s.substring(s.length() - 4000) : s;
    }
}
