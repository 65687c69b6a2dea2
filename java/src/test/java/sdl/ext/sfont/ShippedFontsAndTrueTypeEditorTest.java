package sdl.ext.sfont;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.ext.ttf.TrueTypeFont;
import sdl.video.Color;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.Masks;
import zuvi.testing.TestLib;
import zuvi.testing.WithSdl;

/** The bitmap fonts come with the jar; the line editor types any character a TrueType font has. */
@WithSdl(Main.SDL_INIT_VIDEO)
class ShippedFontsAndTrueTypeEditorTest {
    static final String TTF = TestLib.fixture("fonts/DejaVuSans.ttf").toString();

    @ParameterizedTest
    @ValueSource(strings = {Font.SANS_24, Font.SERIF_18, Font.MONO_14})
    void eachShippedFontLoadsFromTheJarAsItsFileDoes(String name) {
        try (Font shipped = Font.loadShipped(name);
             Font file = Font.load(TestLib.source().resolve("assets/fonts/" + name + ".bmp").toString())) {
            assertEquals(file.height(), shipped.height());
            for (int b = 0; b < 256; b++) {
                assertEquals(file.advance(b), shipped.advance(b), name + " byte " + b);
            }
        }
    }

    @Test
    void aNameTheJarHasNoFontOfIsRefused() {
        assertThrows(IllegalArgumentException.class, () -> Font.loadShipped("sans25"));
        assertThrows(IllegalArgumentException.class, () -> Font.loadShipped("../video/x"));
        assertThrows(NullPointerException.class, () -> Font.loadShipped(null));
    }

    static void type(LineEditor e, String keys) {
        for (char c : keys.toCharArray()) {
            e.key(c, c < 128 ? c : 0);
        }
    }

    @Test
    void aTrueTypeEditorTypesAnyCharacterTheFontHas() {
        try (TrueTypeFont font = TrueTypeFont.open(TTF, 16)) {
            LineEditor e = new LineEditor(font, 0, 0, 400, "", Color.WHITE);
            type(e, "Zo\u00eb \u0416\u00df");            // Latin, Cyrillic, German
            assertEquals("Zo\u00eb \u0416\u00df", e.text());
            assertEquals(font.width(e.text()), e.lineWidth());
            type(e, "\u0007\u007f\ue000");                // control characters, a private-use one without a glyph
            assertEquals("Zo\u00eb \u0416\u00df", e.text());
            type(e, "\b\b");
            assertEquals("Zo\u00eb ", e.text());
            type(e, "\r");
            assertTrue(e.isDone());
            type(e, "x");
            assertEquals("Zo\u00eb ", e.text(), "nothing after Return");
        }
    }

    @Test
    void aTrueTypeLineStopsAtItsWidthAndDrawsAsTheFontDoes() {
        try (TrueTypeFont font = TrueTypeFont.open(TTF, 16);
             SDLSurface drawn = Video.createRGBSurface(0, 200, 30, 32, Masks.R, Masks.G, Masks.B, 0);
             SDLSurface expected = Video.createRGBSurface(0, 200, 30, 32, Masks.R, Masks.G, Masks.B, 0)) {
            int limit = font.width("WWW");
            LineEditor e = new LineEditor(font, 3, 2, limit, "", Color.YELLOW);
            type(e, "WWWWW");
            assertEquals("WWW", e.text(), "a character that makes the line too wide is taken back");
            long hidden = Main.SDLGetTicks() & 0xFFFFFFFFL;
            while (e.cursorVisible(hidden)) {
                hidden += 100;
            }
            e.draw(drawn, hidden);
            font.draw(expected, "WWW", 3, 2, Color.YELLOW);
            assertArrayEquals(expected.pixels(), drawn.pixels());
            assertThrows(IllegalArgumentException.class,
                    () -> new LineEditor(font, 0, 0, 10, "", Color.YELLOW.withAlpha(10)));
        }
    }
}
