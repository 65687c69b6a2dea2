package zuvi.fuzz;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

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
        if (r.exitCode != 0 || r.hasJniWarning()) {
            summary += keep(seed, dir, r);
        }
        assertTrue(summary.contains("live handles after cleanup"), "the fuzzer did not finish: exit " + r.exitCode
                + "\n" + tail(r.stderr) + "\n" + tail(r.stdout));
        assertEquals(0, r.exitCode, summary);
        assertFalse(r.hasJniWarning(), "JNI warning:\n" + tail(r.stdout));
        assertFalse(r.hasNativeAccessWarning(), "native-access warning:\n" + tail(r.stderr));
    }

    /**
     * Keeps what a failing run left (the VM's crash log, its standard error and the end of its output)
     * under the build directory, since the run's own directory is removed after the test.
     */
    private static String keep(long seed, Path dir, ChildJvm.Result r) {
        try {
            Path kept = TestLib.build().resolve("fuzz-failures").resolve("junit-seed-" + seed + "-" + System.currentTimeMillis());
            Files.createDirectories(kept);
            try (var s = Files.list(dir)) {
                for (Path p : (Iterable<Path>) s.filter(p -> p.getFileName().toString().startsWith("hs_err"))::iterator) {
                    Files.copy(p, kept.resolve(p.getFileName()));
                }
            }
            Files.writeString(kept.resolve("fuzz-stderr.log"), r.stderr);
            Files.writeString(kept.resolve("fuzz-stdout-tail.log"), tail(r.stdout));
            return "seed " + seed + " failed; crash log and output kept in " + kept
                    + "; replay with tools/dev.sh fuzz " + seed + " 3000\n";
        } catch (IOException e) {
            return "seed " + seed + " failed; its files could not be kept: " + e + "\n";
        }
    }

    private static String tail(String s) {
        return s.length() > 4000 ? s.substring(s.length() - 4000) : s;
    }
}
