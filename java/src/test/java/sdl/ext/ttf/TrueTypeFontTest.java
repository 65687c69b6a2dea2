package sdl.ext.ttf;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Random;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.video.Color;
import sdl.video.SDLPixelFormat;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.WithSdl;
import zuvi.testing.Masks;

/** TrueType fonts from the DejaVu fixture: metrics, rendering, drawing, and what is refused. */
@WithSdl(Main.SDL_INIT_VIDEO)
class TrueTypeFontTest {
    static final String FONT = TestLib.fixture("fonts/DejaVuSans.ttf").toString();
    TrueTypeFont font;
    int liveBefore;

    @BeforeEach
    void init() {
        liveBefore = Registry.liveCount(Registry.ALL);
        font = TrueTypeFont.open(FONT, 24);
    }

    @AfterEach
    void quit() {
        font.close();
        assertEquals(liveBefore, Registry.liveCount(Registry.ALL), "fonts and surfaces all released");
    }

    @Test
    void metricsAreThoseOfDejaVuSansAt24() {
        assertEquals(29, font.height());
        assertEquals(23, font.ascent());
        assertEquals(-5, font.descent());
        assertEquals(28, font.lineSkip());
        assertEquals(1, font.faces());
        assertEquals(false, font.isFixedWidth());
        assertEquals("DejaVu Sans", font.familyName());
        assertEquals("Book", font.styleName());
        assertArrayEquals(new int[] {0, 17, 0, 18, 16}, font.glyphMetrics('A'));
        assertTrue(font.hasGlyph('\u00e9'));
        assertEquals(false, font.hasGlyph('\u4e2d'), "no CJK in DejaVu Sans");
        assertArrayEquals(new int[] {32, 29}, font.size("AV"));
        font.setKerning(false);
        assertEquals(33, font.width("AV"), "the AV pair is kerned by one pixel");
        font.setStyle(TrueTypeFont.STYLE_BOLD | TrueTypeFont.STYLE_UNDERLINE);
        assertEquals(TrueTypeFont.STYLE_BOLD | TrueTypeFont.STYLE_UNDERLINE, font.style());
        font.setHinting(TrueTypeFont.HINTING_NONE);
        assertEquals(TrueTypeFont.HINTING_NONE, font.hinting());
        font.setOutline(2);
        assertEquals(2, font.outline());
    }

    @Test
    void eachModeRendersASurfaceOfTheTextsSize() {
        String text = "Zuvi \u00e9t\u00e9 \u03a9\u0416";
        int[] wh = font.size(text);
        try (SDLSurface solid = font.renderSolid(text, Color.fromRgb(0xff0000));
                SDLSurface shaded = font.renderShaded(text, Color.fromRgb(0xff0000), Color.fromRgb(0x0000ff));
                SDLSurface blended = font.renderBlended(text, Color.fromRgb(0xff0000))) {
            for (SDLSurface s : new SDLSurface[] {solid, shaded, blended}) {
                assertEquals(wh[0], s.width());
                assertEquals(wh[1], s.height());
            }
            assertEquals(8, SDLPixelFormat.of(solid.formatHandle()).getBitsPerPixel());
            assertEquals(8, SDLPixelFormat.of(shaded.formatHandle()).getBitsPerPixel());
            SDLPixelFormat f = SDLPixelFormat.of(blended.formatHandle());
            assertEquals(32, f.getBitsPerPixel());
            assertEquals(0xff000000, f.getAMask());
        }
    }

    /** Pixels of a display-format surface after drawing a text either way. */
    static byte[] after(SDLSurface bg, java.util.function.Consumer<SDLSurface> draw) {
        try (SDLSurface s = Video.createRGBSurface(0, bg.width(), bg.height(), 32, Masks.R, Masks.G, Masks.B, 0)) {
            s.setPixels(bg.pixels());
            draw.accept(s);
            return s.pixels();
        }
    }

    @Test
    void drawingEqualsBlittingTheBlendedRenderingThroughTheFace() {
        Random rnd = new Random(18);
        try (SDLSurface bg = Video.createRGBSurface(0, 200, 60, 32, Masks.R, Masks.G, Masks.B, 0)) {
            byte[] noise = new byte[bg.pitch() * bg.height()];
            rnd.nextBytes(noise);
            bg.setPixels(noise);
            String[] texts = {"Hello, world", "AVAVA Wy Te", "\u00c5ngstr\u00f6m \u0153uvre", "\u0391\u03b2\u03b3 \u0414\u0436",
                "a\u0301e\u0302 combining", "g j p q y ,;_|"};
            int cases = 0;
            for (String t : texts) {
                for (int style : new int[] {0, TrueTypeFont.STYLE_BOLD, TrueTypeFont.STYLE_ITALIC | TrueTypeFont.STYLE_UNDERLINE}) {
                    font.setStyle(style);
                    int x = rnd.nextInt(240) - 80, y = rnd.nextInt(70) - 30, c = rnd.nextInt(0x1000000);
                    byte[] viaRender = after(bg, s -> {
                        try (SDLSurface r = font.renderBlended(t, Color.fromRgb(c))) {
                            r.blit(s, x, y);
                        }
                    });
                    byte[] viaDraw = after(bg, s -> font.draw(s, t, x, y, Color.fromRgb(c)));
                    assertArrayEquals(viaRender, viaDraw, t + " style " + style + " at " + x + "," + y);
                    cases++;
                }
            }
            assertEquals(18, cases);
            byte[] untouched = after(bg, s -> font.draw(s, "", 5, 5, Color.fromRgb(0xffffff)));
            assertArrayEquals(bg.pixels(), untouched, "empty text draws nothing");
        }
    }

    @Test
    void drawingMakesNoSurfacesAndPrintsNothing() {
        try (SDLSurface s = Video.createRGBSurface(0, 100, 40, 32, Masks.R, Masks.G, Masks.B, 0)) {
            int surfaces = Registry.liveCount(1);
            String out = NativeOutput.capture(() -> {
                for (int i = 0; i < 50; i++) {
                    font.draw(s, "frame " + i, 2, 2, Color.fromRgb(0xffffff));
                }
            });
            assertEquals("", out);
            assertEquals(surfaces, Registry.liveCount(1));
        }
    }

    static Stream<Arguments> refusals() {
        return Stream.of(
                Arguments.of("U+0000", "a\u0000b", IllegalArgumentException.class),
                Arguments.of("U+FFFE", "\ufffeab", IllegalArgumentException.class),
                Arguments.of("surrogates", "smile \ud83d\ude00", IllegalArgumentException.class),
                Arguments.of("null", null, NullPointerException.class),
                Arguments.of("too wide", "W".repeat(1000), IllegalArgumentException.class),
                Arguments.of("empty", "", SDLException.class));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusals")
    void badTextIsRefusedByRenderingAndDrawing(String name, String text, Class<? extends Throwable> type) {
        assertThrows(type, () -> font.renderBlended(text, Color.fromRgb(0xffffff)).close(), name);
        if (type != SDLException.class && !name.equals("too wide")) {
            try (SDLSurface s = Video.createRGBSurface(0, 10, 10, 32, 0, 0, 0, 0)) {
                assertThrows(type, () -> font.draw(s, text, 0, 0, Color.fromRgb(0xffffff)), name);
            }
        }
    }

    @Test
    void textThatWouldMakeSdlTtfWriteOutsideItsSurfaceIsRenderedSafely() {
        // Zero-width marks first: SDL_ttf would place the second one left of its surface's memory.
        String marks = "\u0483\u0488\u0311x";
        assertThrows(IllegalArgumentException.class, () -> font.renderSolid(marks, Color.fromRgb(0xffffff)));
        assertThrows(IllegalArgumentException.class, () -> font.renderShaded(marks, Color.fromRgb(0xffffff), Color.fromRgb(0)));
        try (SDLSurface s = font.renderBlended(marks, Color.fromRgb(0xffffff))) {
            assertEquals(font.width(marks), s.width());
        }
    }

    @Test
    void aColourThatIsNotOpaqueIsRefusedSinceSdlTtfWouldDrawItOpaque() {
        // 0xRRGGBBAA red given where the font once took 0xRRGGBB: drew blue before colours were typed.
        Color rgbaRed = Color.fromRgba(0xff0000ff);
        assertEquals(Color.RED, rgbaRed);
        try (SDLSurface s = Video.createRGBSurface(0, 40, 40, 32, 0xff0000, 0xff00, 0xff, 0)) {
            font.draw(s, "I", 2, 2, rgbaRed);
            int[] rgba = s.getRGBA(s.getPixel(2 + font.width("I") / 2, 2 + font.ascent() / 2));
            assertTrue(rgba[0] > 0 && rgba[2] == 0, java.util.Arrays.toString(rgba));
            IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                    () -> font.draw(s, "x", 0, 0, Color.fromRgba(0x0000ff80)));
            assertTrue(e.getMessage().startsWith("TrueTypeFont.draw: ") && e.getMessage().contains("alpha 128"),
                    e.getMessage());
            assertThrows(IllegalArgumentException.class, () -> font.renderBlended("x", Color.TRANSPARENT));
            assertThrows(IllegalArgumentException.class, () -> font.renderShaded("x", Color.RED, Color.TRANSPARENT));
        }
    }

    /** DejaVu Sans with its hhea descender (units of 2048 to the em) changed, written beside the test. */
    static java.nio.file.Path withDescender(java.nio.file.Path dir, int descender) throws java.io.IOException {
        byte[] ttf = java.nio.file.Files.readAllBytes(java.nio.file.Path.of(FONT));
        java.nio.ByteBuffer b = java.nio.ByteBuffer.wrap(ttf);
        int tables = b.getShort(4) & 0xffff;
        for (int i = 0; i < tables; i++) {
            int entry = 12 + 16 * i;
            if (b.getInt(entry) == 0x68686561) {   // 'hhea': the descender is the int16 at offset 6
                b.putShort(b.getInt(entry + 8) + 6, (short) descender);
                java.nio.file.Path out = dir.resolve("descender" + descender + ".ttf");
                return java.nio.file.Files.write(out, ttf);
            }
        }
        throw new IllegalStateException("no hhea table in " + FONT);
    }

    static Stream<Arguments> descendersBelowTheAscent() {
        // DejaVu's ascender is 1901: at 9 points 2100 gives a line height of 0, 4096 of -8.
        return Stream.of(Arguments.of(2100, 9, 0), Arguments.of(4096, 9, -8), Arguments.of(4096, 24, -24),
                Arguments.of(32767, 71, -1069));
    }

    /** SDL_ttf overran its glyph buffers drawing such a font (italic text, and underlined). */
    @ParameterizedTest
    @MethodSource("descendersBelowTheAscent")
    void fontsWhoseDescentPassesTheirAscentAreRefused(int descender, int points, int height,
            @org.junit.jupiter.api.io.TempDir java.nio.file.Path dir) throws Exception {
        String bad = withDescender(dir, descender).toString();
        SDLException e = assertThrows(SDLException.class, () -> TrueTypeFont.open(bad, points).close());
        assertTrue(e.getMessage().startsWith("cannot open font " + bad + ": its ascent "), e.getMessage());
        assertTrue(e.getSdlError().endsWith("leave a line height of " + height + " pixels"), e.getSdlError());
    }

    @Test
    void aLineHeightOfOnePixelStillDrawsEveryStyle(@org.junit.jupiter.api.io.TempDir java.nio.file.Path dir)
            throws Exception {
        String thin = withDescender(dir, 1901).toString();
        try (TrueTypeFont f = TrueTypeFont.open(thin, 9);
                SDLSurface target = Video.createRGBSurface(0, 200, 40, 32, Masks.R, Masks.G, Masks.B, Masks.A)) {
            assertEquals(1, f.height());
            for (int style = 0; style < 16; style++) {
                f.setStyle(style);
                f.draw(target, "AVWTj fgy.", 2, 10, Color.WHITE);
                f.renderBlended("AVWTj fgy.", Color.WHITE).close();
            }
        }
    }

    @Test
    void badFontsAndClosedObjectsAreRefused() {
        SDLException e = assertThrows(SDLException.class, () -> TrueTypeFont.open("/nonexistent/font.ttf", 12));
        assertTrue(e.getMessage().startsWith("cannot open font /nonexistent/font.ttf: "), e.getMessage());
        assertNotEquals("", e.getSdlError());
        String bmp = TestLib.fixture("video/sample.bmp").toString();
        assertThrows(SDLException.class, () -> TrueTypeFont.open(bmp, 12), "not a font");
        assertThrows(SDLException.class, () -> TrueTypeFont.open(FONT, 12, 5), "no face 5");
        assertThrows(IllegalArgumentException.class, () -> TrueTypeFont.open(FONT, 0));
        assertThrows(IllegalArgumentException.class, () -> TrueTypeFont.open(FONT, 5000));
        assertThrows(IllegalArgumentException.class, () -> font.setStyle(0x10));
        assertThrows(IllegalArgumentException.class, () -> font.setHinting(4));
        try (SDLSurface one = Video.createRGBSurface(0, 1, 1, 32, 0, 0, 0, 0)) {
            assertThrows(IllegalArgumentException.class, () -> font.draw(one, "x", 40000, 0, Color.fromRgb(0)));
        }
        TrueTypeFont other = TrueTypeFont.open(FONT, 10);
        int h = other.handle();
        other.close();
        assertThrows(IllegalStateException.class, () -> TrueTypeFont.getSetting(h, 0));
        assertThrows(IllegalStateException.class, () -> TrueTypeFont.renderText(h, "x", 2, 0, 0));
        SDLSurface gone = Video.createRGBSurface(0, 4, 4, 32, 0, 0, 0, 0);
        int g = gone.handle();
        gone.close();
        assertThrows(IllegalStateException.class, () -> TrueTypeFont.drawText(font.handle(), g, "x", 0, 0, 0));
    }
}
