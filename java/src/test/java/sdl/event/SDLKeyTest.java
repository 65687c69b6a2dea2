package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;

class SDLKeyTest {
    private static final Path HEADER = Path.of("/usr/include/SDL/SDL_keysym.h");

    /** Every SDLK_ and KMOD_ value that SDL's header gives. */
    private static Map<String, Integer> headerValues() throws IOException {
        String src = Files.readString(HEADER);
        Map<String, Integer> values = new TreeMap<>();
        Matcher m = Pattern.compile("(?m)^\\s*((?:SDLK|KMOD)_\\w+)\\s*=\\s*(0x[0-9A-Fa-f]+|\\d+)").matcher(src);
        while (m.find()) {
            values.put(m.group(1), Integer.decode(m.group(2)));
        }
        Matcher d = Pattern.compile("(?m)^#define\\s+(KMOD_\\w+)\\s+\\((KMOD_\\w+)\\|(KMOD_\\w+)\\)").matcher(src);
        while (d.find()) {
            values.put(d.group(1), values.get(d.group(2)) | values.get(d.group(3)));
        }
        values.put("SDLK_LAST", values.get("SDLK_UNDO") + 1);
        return values;
    }

    private static Map<String, Integer> javaValues() throws IllegalAccessException {
        Map<String, Integer> values = new TreeMap<>();
        for (Field f : SDLKey.class.getFields()) {
            assertTrue(Modifier.isStatic(f.getModifiers()) && Modifier.isFinal(f.getModifiers()), f.getName());
            values.put(f.getName(), f.getInt(null));
        }
        return values;
    }

    @Test
    void keyAndModifierConstantsAreSdlsValues() throws Exception {
        Map<String, Integer> header = headerValues();
        assertTrue(header.size() > 240, "the header was read: " + header.size());
        assertEquals(header, javaValues());
    }
}
