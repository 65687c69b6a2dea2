package examples;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeSet;
import java.util.jar.JarFile;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import zuvi.testing.TestLib;

/**
 * The showcase and every example are written on the object face alone: no {@code handle()} and no
 * static native of any public class of the library, found by reflection over zuvi.jar so that a
 * native added later is checked too.
 */
class ExamplesUseTheFaceTest {
    static TreeSet<String> staticNatives() throws IOException, ClassNotFoundException {
        TreeSet<String> names = new TreeSet<>();
        try (JarFile jar = new JarFile(TestLib.build().resolve("zuvi.jar").toFile())) {
            List<String> classes = jar.stream().map(e -> e.getName())
                    .filter(n -> n.startsWith("sdl/") && n.endsWith(".class"))
                    .map(n -> n.substring(0, n.length() - 6).replace('/', '.')).toList();
            for (String c : classes) {
                Class<?> type = Class.forName(c, false, ExamplesUseTheFaceTest.class.getClassLoader());
                if (!Modifier.isPublic(type.getModifiers())) {
                    continue;
                }
                TreeSet<String> face = new TreeSet<>();
                TreeSet<String> fixed = new TreeSet<>();
                for (Method m : type.getDeclaredMethods()) {
                    int mod = m.getModifiers();
                    if (Modifier.isNative(mod) && Modifier.isStatic(mod) && Modifier.isPublic(mod)) {
                        fixed.add(m.getName());
                    } else if (Modifier.isPublic(mod)) {
                        face.add(m.getName());
                    }
                }
                // A name the face overloads (Rotozoom.rotozoom(SDLSurface, ...)) is told apart by
                // its arguments, which a text search cannot see: the compiler does, since the
                // examples hold no int handle to pass (no handle() call).
                fixed.removeAll(face);
                for (String m : fixed) {
                    names.add(type.getSimpleName() + "." + m);
                }
            }
        }
        return names;
    }

    @Test
    void examplesCallNoHandleAndNoStaticNative() throws Exception {
        TreeSet<String> natives = staticNatives();
        assertTrue(natives.size() > 100, "found only " + natives.size() + " static natives");
        Pattern call = Pattern.compile("\\b([A-Z][A-Za-z0-9]*)\\.([A-Za-z0-9_]+)\\s*\\(");
        List<Path> sources;
        try (Stream<Path> s = Files.walk(TestLib.source().resolve("examples/src"))) {
            sources = s.filter(p -> p.toString().endsWith(".java")).sorted().toList();
        }
        assertTrue(sources.stream().anyMatch(p -> p.endsWith("Showcase.java")), "no showcase among " + sources);
        List<String> found = new ArrayList<>();
        for (Path p : sources) {
            List<String> lines = Files.readAllLines(p);
            for (int i = 0; i < lines.size(); i++) {
                String line = lines.get(i).replaceAll("//.*", "");
                String where = p.getFileName() + ":" + (i + 1) + ": ";
                if (line.contains(".handle()")) {
                    found.add(where + "handle()");
                }
                Matcher m = call.matcher(line);
                while (m.find()) {
                    String name = m.group(1) + "." + m.group(2);
                    if (natives.contains(name)) {
                        found.add(where + name);
                    }
                }
            }
        }
        assertEquals(List.of(), found, "the examples reach past the face");
    }
}
