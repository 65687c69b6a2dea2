package sdl;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.PrintWriter;
import java.io.StringWriter;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.spi.ToolProvider;
import org.junit.jupiter.api.Test;
import zuvi.testing.TestLib;

/**
 * No package of the library depends on itself through others: the package graph jdeps reads from
 * the compiled classes has no cycle, so each package can be read, tested and changed from the
 * bottom (sdl.core) up.
 */
class PackageCyclesTest {
    /** Package to the packages of the library it uses, as jdeps finds them in the class files. */
    static Map<String, TreeSet<String>> graph(Path jar) {
        ToolProvider jdeps = ToolProvider.findFirst("jdeps").orElseThrow();
        StringWriter out = new StringWriter();
        int rc = jdeps.run(new PrintWriter(out), new PrintWriter(out), "-verbose:package", "--ignore-missing-deps",
                jar.toString());
        assertEquals(0, rc, out.toString());
        Map<String, TreeSet<String>> g = new TreeMap<>();
        Matcher m = Pattern.compile("(?m)^\\s+(sdl\\.[\\w.]+)\\s+->\\s+(sdl\\.[\\w.]+)\\s").matcher(out.toString());
        while (m.find()) {
            g.computeIfAbsent(m.group(1), k -> new TreeSet<>());
            g.computeIfAbsent(m.group(2), k -> new TreeSet<>());
            if (!m.group(1).equals(m.group(2))) {
                g.get(m.group(1)).add(m.group(2));
            }
        }
        return g;
    }

    /** Every cycle through each package, as a path of packages, found by depth-first search. */
    static List<String> cycles(Map<String, TreeSet<String>> g) {
        List<String> found = new ArrayList<>();
        for (String start : g.keySet()) {
            walk(g, start, start, new ArrayList<>(List.of(start)), found);
        }
        return found;
    }

    private static void walk(Map<String, TreeSet<String>> g, String start, String at, List<String> path,
            List<String> found) {
        for (String next : g.getOrDefault(at, new TreeSet<>())) {
            if (next.equals(start)) {
                // Each cycle once: from its smallest package.
                if (path.stream().allMatch(p -> p.compareTo(start) >= 0)) {
                    found.add(String.join(" -> ", path) + " -> " + start);
                }
            } else if (!path.contains(next) && next.compareTo(start) > 0) {
                path.add(next);
                walk(g, start, next, path, found);
                path.remove(path.size() - 1);
            }
        }
    }

    @Test
    void thePackagesDependOnEachOtherWithoutACycle() {
        Map<String, TreeSet<String>> g = graph(TestLib.build().resolve("zuvi-classes.jar"));
        assertTrue(g.size() >= 13, "jdeps saw only " + g.keySet());
        assertEquals(List.of(), cycles(g), "package cycles in " + g);
    }

    @Test
    void aCycleIsFound() {
        Map<String, TreeSet<String>> g = new TreeMap<>(Map.of(
                "sdl.a", new TreeSet<>(List.of("sdl.b")),
                "sdl.b", new TreeSet<>(List.of("sdl.c")),
                "sdl.c", new TreeSet<>(List.of("sdl.a", "sdl.d")),
                "sdl.d", new TreeSet<>()));
        assertEquals(List.of("sdl.a -> sdl.b -> sdl.c -> sdl.a"), cycles(g));
    }
}
