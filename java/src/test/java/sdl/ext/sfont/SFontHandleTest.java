package sdl.ext.sfont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import zuvi.testing.NativeOutput;

/** Every font method with handles that name no surface, and measuring before any font is set. */
class SFontHandleTest {
    private static void assertNullSurface(Runnable call) {
        RuntimeException e = assertThrows(RuntimeException.class, call::run);
        assertEquals(RuntimeException.class, e.getClass());
        assertEquals("Surface handle is NULL!", e.getMessage());
    }

    @ParameterizedTest(name = "handle {0}")
    @ValueSource(ints = {0, -1, 1, 12345, 1 << 20 | 1, Integer.MAX_VALUE, Integer.MIN_VALUE})
    void handlesOfNoSurfaceAreTreatedAsZero(int handle) {
        SFont font = new SFont();
        String printed = NativeOutput.capture(() -> {
            assertNullSurface(() -> SFont.initFont(handle));
            assertNullSurface(() -> SFont.putString(handle, 0, 0, "text"));
            assertNullSurface(() -> SFont.putString(handle, 0, 0, null));
            assertNullSurface(() -> SFont.xCenteredString(handle, 0, "text"));
            assertNullSurface(() -> font.getInputString(handle, 0, 0, 100, "abc"));
        });
        assertEquals("", printed, "no trace line without an input");
        assertNull(font.inputString(), "m_InputString is not written");
    }

    @Test
    void widthIsZeroBeforeAnyFontAndNullTextIsRefused() {
        for (String text : new String[] {"", "abc", "  ", "\u00e9\u2603\ud834\udd1e", "x".repeat(10000)}) {
            assertEquals(0, SFont.TextWidth(text), text);
        }
        RuntimeException e = assertThrows(RuntimeException.class, () -> SFont.TextWidth(null));
        assertEquals("Text is NULL!", e.getMessage());
    }
}
