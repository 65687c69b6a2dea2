package sdl.ext.sfont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.EventProbe;
import zuvi.testing.NativeOutput;
import zuvi.testing.TestLib;
import zuvi.testing.Masks;

/** The font class on real surfaces (dummy video driver), with keys pushed into SDL's queue. */
class SFontTest {
    private static final int KEYDOWN = 2, KEYUP = 3, PRESSED = 1, RELEASED = 0;
    private static final int RETURN = 13, BACKSPACE = 8;
    private static final String TRACE = "--JNI-- SDLSFont:getInputString Before setting m_INputString \n";
    private static final Path SANS = TestLib.source().resolve("assets/fonts/sans24.bmp");
    private static final Path MONO = TestLib.source().resolve("assets/fonts/mono14.bmp");

    private static int screen;
    private static int sans;
    private static int mono;
    private static FontImage sansImage;
    private static FontImage monoImage;

    @BeforeAll
    static void open() throws Exception {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
        screen = NativeOutput.call(() -> Video.SDLSetVideoMode(640, 480, 32, 0)).value;
        sans = SDLSurface.loadFromBitmap(SANS.toString());
        mono = SDLSurface.loadFromBitmap(MONO.toString());
        sansImage = new FontImage(SANS);
        monoImage = new FontImage(MONO);
    }

    @AfterAll
    static void close() {
        SDLSurface.freeSurface(sans);
        SDLSurface.freeSurface(mono);
        Main.SDLQuit();
    }

    @BeforeEach
    void defaultFontIsSans() {
        SFont.initFont(sans);
    }

    /** A 32-bit surface filled with black, and its pixels as ints. */
    private static int blank(int w, int h) {
        int s = Video.SDLCreateRGBSurface(0, w, h, 32, Masks.R, Masks.G, Masks.B, 0);
        SDLSurface.SDLFillRect(s, 0, 0, w, h, 0);
        return s;
    }

    private static int[] pixels(int surface, int w, int h) {
        byte[] b = new byte[w * h * 4];
        SDLSurface.loadSurfacePixels(surface, b);
        int[] p = new int[w * h];
        for (int i = 0; i < p.length; i++) {
            p[i] = (b[4 * i] & 0xff) | (b[4 * i + 1] & 0xff) << 8 | (b[4 * i + 2] & 0xff) << 16;
        }
        return p;
    }

    private static void pushKeys(int... codes) {
        for (int c : codes) {
            assertEquals(0, EventProbe.pushKey(KEYDOWN, PRESSED, 0, c, 0, c));
            assertEquals(0, EventProbe.pushKey(KEYUP, RELEASED, 0, c, 0, 0));
        }
    }

    @Test
    void widthsFollowTheFontImage() {
        for (String text : List.of("", "   ", "Hello", "The quick brown fox!", "~{}|")) {
            assertEquals(sansImage.width(text), SFont.TextWidth(text), text);
        }
        assertEquals(3 * sansImage.advance('!'), SFont.TextWidth("   "));
        // Non-ASCII bytes have no glyph: they take no room.
        assertEquals(SFont.TextWidth("ab"), SFont.TextWidth("a\u00e9\u2603\ud834\udd1eb"));
    }

    @Test
    void initFontGivesTheImageAColourKey() {
        SDLSurface image = new SDLSurface(SDLSurface.loadFromBitmap(SANS.toString()));
        assertEquals(0, image.flags() & SDLSurface.SDL_SRCCOLORKEY);
        SFont.initFont(image.handle());
        assertEquals(SDLSurface.SDL_SRCCOLORKEY, image.refresh().flags() & SDLSurface.SDL_SRCCOLORKEY);
        SFont.initFont(sans);
        image.close();
    }

    @Test
    void putStringDrawsTheGlyphsAtThePen() {
        int w = 200, h = 40;
        int target = blank(w, h);
        SFont.putString(target, 20, 5, "H");
        int[] p = pixels(target, w, h);
        int src = sansImage.glyphStart('H');
        int lit = 0;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                int sx = src + x - 20, sy = y - 5 + 1;
                boolean inGlyph = x >= 20 && x < 20 + sansImage.advance('H') && sy >= 1 && sy < sansImage.height();
                int expected = inGlyph ? sansImage.image.getRGB(sx, sy) & 0xffffff : 0;
                assertEquals(expected, p[y * w + x], "pixel " + x + "," + y);
                lit += expected != 0 ? 1 : 0;
            }
        }
        assertTrue(lit > 20);
        SDLSurface.freeSurface(target);
    }

    @Test
    void centredTextStartsAtHalfTheSurfaceMinusHalfItsWidth() {
        String text = "centred";
        int centred = blank(640, 40), placed = blank(640, 40);
        SFont.xCenteredString(centred, 3, text);
        SFont.putString(placed, 320 - SFont.TextWidth(text) / 2, 3, text);
        int[] a = pixels(centred, 640, 40);
        assertTrue(Arrays.stream(a).anyMatch(v -> v != 0));
        assertTrue(Arrays.equals(a, pixels(placed, 640, 40)));
        SDLSurface.freeSurface(centred);
        SDLSurface.freeSurface(placed);
    }

    @Test
    void surfaceObjectsDrawLikeTheirHandles() {
        try (SDLSurface image = SDLSurface.fromBitmap(MONO.toString());
                SDLSurface a = new SDLSurface(blank(300, 30)); SDLSurface b = new SDLSurface(blank(300, 30))) {
            SFont.initFont(image);
            assertEquals(monoImage.width("objects"), SFont.textWidth("objects"));
            SFont.putString(a, 5, 2, "objects");
            SFont.xCenteredString(a, 12, "too");
            SFont.putString(b.handle(), 5, 2, "objects");
            SFont.xCenteredString(b.handle(), 12, "too");
            int[] pa = pixels(a.handle(), 300, 30);
            assertTrue(Arrays.stream(pa).anyMatch(v -> v != 0));
            assertTrue(Arrays.equals(pa, pixels(b.handle(), 300, 30)));
            pushKeys('o', 'k', RETURN);
            assertEquals("ok", NativeOutput.call(() -> new SFont().readLine(a, 0, 0, 200, "")).value);
        }
        SDLSurface closed = new SDLSurface(blank(8, 8));
        closed.close();
        assertThrows(IllegalStateException.class, () -> SFont.putString(closed, 0, 0, "x"));
        SFont.initFont(sans);
    }

    @Test
    void nullTextIsRefusedAndDrawsNothing() {
        int target = blank(64, 40);
        for (Runnable call : List.<Runnable>of(() -> SFont.putString(target, 0, 0, null),
                () -> SFont.xCenteredString(target, 0, null), () -> new SFont().getInputString(target, 0, 0, 9, null))) {
            RuntimeException e = assertThrows(RuntimeException.class, call::run);
            assertEquals("Text is NULL!", e.getMessage());
        }
        assertTrue(Arrays.stream(pixels(target, 64, 40)).allMatch(v -> v == 0));
        SDLSurface.freeSurface(target);
    }

    @Test
    void recordWithoutSurfaceIsTreatedAsZero() {
        int none = Video.SDLCreateRGBSurface(0, -1, 5, 32, 0, 0, 0, 0);
        assertNotEquals(0, none);
        RuntimeException e = assertThrows(RuntimeException.class, () -> SFont.initFont(none));
        assertEquals("Surface handle is NULL!", e.getMessage());
        assertEquals(sansImage.width("abc"), SFont.TextWidth("abc"), "the font is unchanged");
        SDLSurface.freeSurface(none);
    }

    @Test
    void theFontIsSharedByEveryObject() {
        SFont first = new SFont(), second = new SFont();
        SFont.initFont(sans);
        SFont.initFont(mono);  // "second" sets its font after "first"
        // first's line input now measures with mono: "abc" fits, "abcd" does not.
        int limit = monoImage.width("abc");
        assertTrue(sansImage.width("ab") > limit, "the fonts must tell apart");
        pushKeys('a', 'b', 'c', 'd', RETURN);
        assertEquals("abc", NativeOutput.call(() -> first.readLine(screen, 0, 100, limit, "")).value);
        assertNull(second.inputString());
    }

    @Test
    void freedFontSurfaceDrawsNothingAndMeasuresZero() {
        int image = SDLSurface.loadFromBitmap(SANS.toString());
        SFont.initFont(image);
        assertNotEquals(0, SFont.TextWidth("abc"));
        SDLSurface.freeSurface(image);
        assertEquals(0, SFont.TextWidth("abc"));
        int target = blank(64, 40);
        SFont.putString(target, 0, 0, "abc");
        SFont.xCenteredString(target, 0, "abc");
        assertTrue(Arrays.stream(pixels(target, 64, 40)).allMatch(v -> v == 0));
        SDLSurface.freeSurface(target);
    }

    static List<Object[]> lines() {
        return List.of(
                new Object[] {"", new int[] {'a', 'b', BACKSPACE, 'c', RETURN}, "ac"},
                new Object[] {"abc", new int[] {'d', BACKSPACE, BACKSPACE, RETURN}, "ab"},
                new Object[] {"keep", new int[] {27, 9, 0, 200, RETURN}, "keep"},
                // Backspace takes one byte; the line is cut back to a whole character.
                new Object[] {"a\u00e9", new int[] {BACKSPACE, RETURN}, "a"},
                new Object[] {"a\u2603", new int[] {BACKSPACE, RETURN}, "a"},
                new Object[] {"a\u2603", new int[] {BACKSPACE, BACKSPACE, 'x', RETURN}, "ax"},
                new Object[] {"\u00e9\u2603\u00e9", new int[] {BACKSPACE, 'y', BACKSPACE, BACKSPACE, 'z', RETURN},
                    "\u00e9\u2603z"},
                new Object[] {"a\ud834\udd1eb", new int[] {BACKSPACE, BACKSPACE, BACKSPACE, 'c', RETURN}, "ac"},
                new Object[] {"a\ud834\udd1e", new int[] {BACKSPACE, RETURN}, "a"},
                new Object[] {"\u00e9t\u00e9", new int[] {RETURN}, "\u00e9t\u00e9"},
                new Object[] {"\u0000z", new int[] {BACKSPACE, RETURN}, "\u0000"});
    }

    @ParameterizedTest(name = "\"{0}\" gives \"{2}\"")
    @MethodSource("lines")
    void typedLineArrivesInTheFieldWithOneTraceLine(String initial, int[] keys, String result) {
        SFont font = new SFont();
        pushKeys(keys);
        String printed = NativeOutput.capture(() -> font.getInputString(screen, 10, 200, 600, initial));
        assertEquals(result, font.inputString());
        assertEquals(TRACE, printed);
    }

    /** The sans font in an 8-bit surface: a grey palette with magenta, so that the markers stay exact. */
    private static int eightBitSans() {
        try (SDLSurface like = Video.createRGBSurface(0, 1, 1, 8, 0, 0, 0, 0)) {
            sdl.video.Color[] palette = new sdl.video.Color[256];
            for (int i = 0; i < 255; i++) {
                palette[i] = sdl.video.Color.rgb(i, i, i);
            }
            palette[255] = sdl.video.Color.rgb(255, 0, 255);
            like.setPalette(3, palette, 0);
            int eight = SDLSurface.SDLConvertSurface(sans, SDLSurface.getPixelFormatHandle(like.handle()), 0);
            assertEquals(8, sdl.video.SDLPixelFormat.of(SDLSurface.getPixelFormatHandle(eight)).getBitsPerPixel());
            return eight;
        }
    }

    /** SDL_ConvertSurface, which copies the image for the input, reads the key as a palette index. */
    @Test
    void lineInputRefusesAFontImageWhoseKeyWasSetOutsideItsPalette() {
        int eight = eightBitSans();
        try {
            SFont.initFont(eight);
            assertEquals(0, SDLSurface.SDLSetColorKey(eight, SDLSurface.SDL_SRCCOLORKEY, 0x7fffffff));
            pushKeys('o', 'k', RETURN);   // an input that starts anyway ends at once
            RuntimeException e = assertThrows(RuntimeException.class,
                    () -> NativeOutput.capture(() -> new SFont().getInputString(screen, 0, 0, 200, "")));
            assertTrue(e.getMessage().contains("colour key 2147483647 is outside the surface's palette of 256"),
                    e.getMessage());
            // The key back inside the palette, the same font reads the keys still queued.
            assertEquals(0, SDLSurface.SDLSetColorKey(eight, SDLSurface.SDL_SRCCOLORKEY, 0));
            assertEquals("ok", NativeOutput.call(() -> new SFont().readLine(screen, 0, 0, 200, "")).value);
        } finally {
            SFont.initFont(sans);
            SDLSurface.freeSurface(eight);
        }
    }

    @Test
    void lineStopsGrowingAtItsCapacity() {
        // DEL (127) is taken but has no glyph: only the capacity can stop it.
        String initial = "\u007f".repeat(SFont.INPUT_CAPACITY - 3);
        pushKeys(127, 127, 127, 127, RETURN);
        String line = NativeOutput.call(() -> new SFont().readLine(screen, 0, 0, 50, initial)).value;
        assertEquals(SFont.INPUT_CAPACITY - 1, line.length());
        // A longer initial text is kept whole and may only shrink.
        String longer = "\u007f".repeat(SFont.INPUT_CAPACITY + 500);
        pushKeys(127, BACKSPACE, RETURN);
        line = NativeOutput.call(() -> new SFont().readLine(screen, 0, 0, 50, longer)).value;
        assertEquals(SFont.INPUT_CAPACITY + 499, line.length());
    }
}
