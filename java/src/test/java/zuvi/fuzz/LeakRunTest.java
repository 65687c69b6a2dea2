package zuvi.fuzz;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import zuvi.testing.ChildJvm;

/** Create-and-free cycles of every kind of object leave neither registry objects nor C heap behind. */
class LeakRunTest {
    @Test
    void everyKindOfObjectCanBeMadeAndFreedWithoutLeaking() {
        ChildJvm.Result r = ChildJvm.runWith(List.of("-Xint", "-XX:+UseSerialGC"), LeakRun.class.getName(),
                Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy"), 600, "3000");
        String lines = r.stderr.lines().filter(l -> l.startsWith("leak:")).reduce("", (a, b) -> a + b + "\n");
        System.out.print(lines);
        assertTrue(lines.contains("MPEG player"), "the run did not finish:\n" + r);
        assertFalse(lines.contains("LEAK"), lines);
        assertEquals(0, r.exitCode, lines);
        assertFalse(r.hasJniWarning(), "JNI warning");
    }
}
