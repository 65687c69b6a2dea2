package sdl.ext.sfont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import sdl.video.SDLSurface;
import zuvi.testing.NativeOutput;
import zuvi.testing.TestLib;

/** Fonts work on plain surfaces without SDL's video; only the line input needs it. */
class SFontWithoutVideoTest {
    @Test
    void drawingWorksButTheLineInputIsRefused() {
        int font = SDLSurface.loadFromBitmap(TestLib.source().resolve("assets/fonts/mono14.bmp").toString());
        SFont.initFont(font);
        assertTrue(SFont.TextWidth("abc") > 0);
        SFont input = new SFont();
        String printed = NativeOutput.capture(() -> {
            RuntimeException e = assertThrows(RuntimeException.class, () -> input.getInputString(font, 0, 0, 100, "x"));
            assertEquals("Video is not initialised!", e.getMessage());
        });
        assertEquals("", printed);
        assertNull(input.inputString());
        SDLSurface.freeSurface(font);
    }
}
