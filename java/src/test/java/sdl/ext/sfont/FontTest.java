package sdl.ext.sfont;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.event.EventBuffer;
import sdl.event.SDLKeyboard;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.EventProbe;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.Masks;

/** Font objects and the line editor on the dummy video driver, checked against the fixed natives. */
class FontTest {
    private static final int KEYDOWN = 2, KEYUP = 3, PRESSED = 1, RELEASED = 0;
    private static final int RETURN = 13, BACKSPACE = 8, ESCAPE = 27;
    private static final String[] FONTS = {"sans24.bmp", "serif18.bmp", "mono14.bmp"};

    private static SDLSurface screen;

    @BeforeAll
    static void open() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
        screen = new SDLSurface(NativeOutput.call(() -> Video.SDLSetVideoMode(320, 240, 32, 0)).value);
        SDLKeyboard.setUnicode(true);
    }

    @AfterAll
    static void close() {
        Main.SDLQuit();
    }

    private static Path font(String name) {
        return TestLib.source().resolve("assets/fonts/" + name);
    }

    private static SDLSurface blank(int w, int h, int bpp, int r, int g, int b) {
        SDLSurface s = new SDLSurface(Video.SDLCreateRGBSurface(0, w, h, bpp, r, g, b, 0));
        s.fillPixel(0x1234);
        return s;
    }

    private static String randomText(Random rnd) {
        StringBuilder s = new StringBuilder();
        int n = rnd.nextInt(22);
        for (int i = 0; i < n; i++) {
            int kind = rnd.nextInt(10);
            s.append(kind < 7 ? (char) (32 + rnd.nextInt(95)) : kind < 9 ? (char) rnd.nextInt(0x800) : (char) rnd.nextInt(0x10000));
        }
        return s.toString();
    }

    static List<String> fonts() {
        return List.of(FONTS);
    }

    @ParameterizedTest
    @MethodSource("fonts")
    void drawsAndMeasuresAsTheProcessFontDoes(String name) {
        // The same image through the fixed natives (the process-wide font) and through a font object:
        // same pixels on targets of 16, 24 and 32 bits, same widths, positions off every edge.
        Random rnd = new Random(name.hashCode());
        int[][] formats = {{16, 0xF800, 0x07E0, 0x001F}, {24, 0xFF0000, 0xFF00, 0xFF}, {32, 0xFF, 0xFF00, 0xFF0000}};
        try (SDLSurface image = SDLSurface.fromBitmap(font(name).toString()); Font f = Font.fromSurface(image)) {
            SFont.initFont(image);
            for (int i = 0; i < 150; i++) {
                int[] fmt = formats[i % formats.length];
                String text = randomText(rnd);
                int x = rnd.nextInt(360) - 40, y = rnd.nextInt(70) - 30;
                try (SDLSurface a = blank(300, 40, fmt[0], fmt[1], fmt[2], fmt[3]);
                        SDLSurface b = blank(300, 40, fmt[0], fmt[1], fmt[2], fmt[3])) {
                    if (i % 3 == 0) {
                        SFont.xCenteredString(a, y, text);
                        f.drawCentred(b, text, y);
                    } else {
                        SFont.putString(a, x, y, text);
                        f.draw(b, text, x, y);
                    }
                    assertArrayEquals(a.pixels(), b.pixels(), name + " case " + i + " \"" + text + "\"");
                }
                assertEquals(SFont.TextWidth(text), f.width(text), name + " width of \"" + text + "\"");
            }
            assertEquals(image.height(), f.height());
            assertEquals(3, Font.fontCopies(f.handle()), "one copy of the image per target format");
        }
    }

    @Test
    void javaWidthsCountEveryByteOfModifiedUtf8AsTheNativesDo() {
        // A font with a glyph for every byte from 33 to 255, each run of its own width, so that
        // a byte mapped wrongly from a character shows in the width.
        int w = 4000;
        try (SDLSurface image = blank(w, 5, 32, Masks.R, Masks.G, Masks.B)) {
            int magenta = image.mapRGB(255, 0, 255);
            int x = 0;
            for (int run = 0; run < 240 && x < w - 40; run++) {
                image.fillPixel(x, 0, 1 + run % 3, 1, magenta);
                x += 1 + run % 3 + 2 + run % 11;
            }
            image.fillPixel(0, 4, 1, 1, 0);  // the key, bottom-left
            SFont.initFont(image);
            try (Font f = Font.fromSurface(image)) {
                Random rnd = new Random(9);
                for (int i = 0; i < 2000; i++) {
                    String text = randomText(rnd) + (char) rnd.nextInt(0x10000) + '\u0000' + '\u07ff' + '\u0800';
                    assertEquals(SFont.TextWidth(text), f.width(text), "width of case " + i);
                }
                assertTrue(f.advance(0xE2) > 0 && f.advance(0x80) > 0, "bytes past 127 have glyphs here");
            }
        }
    }

    @Test
    void aFontKeepsItsOwnImage() {
        SDLSurface target = blank(200, 40, 32, Masks.R, Masks.G, Masks.B);
        SDLSurface expected = blank(200, 40, 32, Masks.R, Masks.G, Masks.B);
        Font f;
        try (SDLSurface image = SDLSurface.fromBitmap(font("mono14.bmp").toString())) {
            SFont.initFont(image);
            SFont.putString(expected, 3, 3, "kept");
            f = Font.fromSurface(image);
            image.fillPixel(0);  // the font copied the pixels before this
        }
        f.draw(target, "kept", 3, 3);
        assertArrayEquals(expected.pixels(), target.pixels());
        f.close();
        target.close();
        expected.close();
    }

    @Test
    void loadingAndDrawingFailuresSayWhy() {
        SDLException missing = assertThrows(SDLException.class, () -> Font.load("/nonexistent/font.bmp"));
        assertTrue(missing.getMessage().startsWith("Font.load: cannot load /nonexistent/font.bmp: "), missing.getMessage());
        assertFalse(missing.getSdlError().isEmpty(), "SDL_image's reason is kept");
        assertThrows(NullPointerException.class, () -> Font.load(null));

        int before = Registry.liveCount(Registry.ALL);
        Font f = Font.load(font("sans24.bmp").toString());
        assertEquals(before + 1, Registry.liveCount(Registry.ALL), "the font alone stays: its loaded image is freed");
        SDLSurface target = blank(50, 30, 32, Masks.R, Masks.G, Masks.B);
        assertThrows(NullPointerException.class, () -> f.draw(target, null, 0, 0));
        SDLSurface closedTarget = blank(5, 5, 32, Masks.R, Masks.G, Masks.B);
        closedTarget.close();
        assertThrows(IllegalStateException.class, () -> f.draw(closedTarget, "x", 0, 0));
        // What the natives answer for handles that died under a call (the face turns them into
        // exceptions): no font, no target, no text.
        int deadSurface = Video.SDLCreateRGBSurface(0, 4, 4, 32, 0, 0, 0, 0);
        SDLSurface.freeSurface(deadSurface);
        assertEquals(-2, Font.drawFont(f.handle(), deadSurface, 0, 0, "x"));
        assertEquals(-2, Font.drawFontCentred(f.handle(), deadSurface, 0, "x"));
        assertEquals(-3, Font.drawFont(f.handle(), target.handle(), 0, 0, null));
        assertEquals(0, Font.fontFromSurface(deadSurface));
        int fontHandle = f.handle();
        f.close();
        assertEquals(-1, Font.drawFont(fontHandle, target.handle(), 0, 0, "x"));
        assertEquals(-1, Font.fontAdvances(fontHandle, new int[256]));
        assertThrows(IllegalStateException.class, () -> f.draw(target, "x", 0, 0));
        assertThrows(IllegalStateException.class, () -> Font.fromSurface(closedTarget));
        try (Font other = Font.load(font("mono14.bmp").toString())) {
            assertEquals(-1, Font.fontAdvances(other.handle(), new int[255]), "wrong array length");
        }
        target.close();
        assertEquals(before, Registry.liveCount(Registry.ALL));
    }

    @Test
    void oneFontDrawsFromSeveralThreadsWhileAnotherClosesIt() throws Exception {
        Font f = Font.load(font("serif18.bmp").toString());
        List<Thread> threads = new ArrayList<>();
        AtomicReference<Throwable> failure = new AtomicReference<>();
        int[] widths = new int[4];
        for (int t = 0; t < 4; t++) {
            final int id = t;
            threads.add(new Thread(() -> {
                try (SDLSurface own = blank(200, 30, t16(id), 0, 0, 0)) {
                    for (int i = 0; i < 3000; i++) {
                        try {
                            f.draw(own, "thread " + id, i % 50, 2);
                            widths[id] = f.width("thread");
                        } catch (IllegalStateException closed) {
                            return;  // closed by the main thread: the only failure allowed
                        }
                    }
                } catch (Throwable e) {
                    failure.set(e);
                }
            }));
        }
        threads.forEach(Thread::start);
        Thread.sleep(20);
        f.close();
        for (Thread t : threads) {
            t.join(60_000);
            assertFalse(t.isAlive());
        }
        if (failure.get() != null) {
            throw new AssertionError(failure.get());
        }
    }

    private static int t16(int id) {
        return id % 2 == 0 ? 32 : 16;
    }

    @Test
    void processFontSurvivesInitFontRacingDraws() throws Exception {
        // One thread switches the process font between two images while others draw and measure
        // with it: every width is one of the two fonts' widths, and nothing crashes or exits.
        try (SDLSurface sans = SDLSurface.fromBitmap(font("sans24.bmp").toString());
                SDLSurface mono = SDLSurface.fromBitmap(font("mono14.bmp").toString())) {
            String text = "racing text";
            SFont.initFont(sans);
            int sansWidth = SFont.TextWidth(text);
            SFont.initFont(mono);
            int monoWidth = SFont.TextWidth(text);
            assertTrue(sansWidth != monoWidth);
            AtomicReference<Throwable> failure = new AtomicReference<>();
            List<Thread> threads = new ArrayList<>();
            threads.add(new Thread(() -> {
                for (int i = 0; i < 3000; i++) {
                    SFont.initFont(i % 2 == 0 ? sans : mono);
                }
            }));
            for (int t = 0; t < 3; t++) {
                threads.add(new Thread(() -> {
                    try (SDLSurface own = blank(300, 40, 32, Masks.R, Masks.G, Masks.B)) {
                        for (int i = 0; i < 3000; i++) {
                            SFont.putString(own, 5, 5, text);
                            SFont.xCenteredString(own, 5, text);
                            int w = SFont.TextWidth(text);
                            if (w != sansWidth && w != monoWidth) {
                                throw new AssertionError("width " + w);
                            }
                        }
                    } catch (Throwable e) {
                        failure.set(e);
                    }
                }));
            }
            threads.forEach(Thread::start);
            for (Thread t : threads) {
                t.join(120_000);
                assertFalse(t.isAlive());
            }
            if (failure.get() != null) {
                throw new AssertionError(failure.get());
            }
        }
    }

    // ---- The line editor ----------------------------------------------------------

    private static void pushKeys(int... codes) {
        for (int c : codes) {
            assertEquals(0, EventProbe.pushKey(KEYDOWN, PRESSED, 0, c, 0, c));
            assertEquals(0, EventProbe.pushKey(KEYUP, RELEASED, 0, c, 0, 0));
        }
    }

    /** Feeds the editor the queued events, as a game loop would, until it ends or the queue is empty. */
    private static void feed(LineEditor editor) {
        try (EventBuffer events = NativeOutput.call(EventBuffer::pollNew).value) {
            do {
                editor.handle(events.event());
            } while (NativeOutput.call(events::poll).value);
        }
    }

    static List<Object[]> lines() {
        return List.of(
                new Object[] {"", new int[] {'a', 'b', BACKSPACE, 'c', RETURN}, 600},
                new Object[] {"abc", new int[] {'d', BACKSPACE, BACKSPACE, RETURN}, 600},
                new Object[] {"keep", new int[] {9, 0, 200, 127, RETURN}, 600},
                new Object[] {"a\u2603", new int[] {BACKSPACE, BACKSPACE, 'x', RETURN}, 600},
                new Object[] {"\u00e9\u2603\u00e9", new int[] {BACKSPACE, 'y', BACKSPACE, BACKSPACE, 'z', RETURN}, 600},
                new Object[] {"a\ud834\udd1eb", new int[] {BACKSPACE, BACKSPACE, BACKSPACE, 'c', RETURN}, 600},
                new Object[] {"\u0000z", new int[] {BACKSPACE, RETURN}, 600},
                // The width rule: "WWWW" does not fit in 40 pixels of sans24; the key is taken back.
                new Object[] {"", new int[] {'W', 'W', 'W', 'W', 'i', RETURN}, 40},
                new Object[] {"much too wide already", new int[] {'x', BACKSPACE, 'y', RETURN}, 30});
    }

    @ParameterizedTest(name = "\"{0}\" within {2} px")
    @MethodSource("lines")
    void editorTakesKeysAsTheBlockingInputDoes(String initial, int[] keys, int width) {
        try (SDLSurface image = SDLSurface.fromBitmap(font("sans24.bmp").toString()); Font f = Font.fromSurface(image)) {
            SFont.initFont(image);
            pushKeys(keys);
            String blocking = NativeOutput.call(() -> new SFont().readLine(screen, 0, 0, width, initial)).value;
            LineEditor editor = new LineEditor(f, 0, 0, width, initial);
            pushKeys(keys);
            feed(editor);
            assertTrue(editor.isDone());
            assertEquals(blocking, editor.text());
            assertEquals(f.width(editor.text()), editor.lineWidth());
        }
    }

    @ParameterizedTest
    @ValueSource(ints = {-1, 0, 1})
    void aLineExactlyAsWideAsTheLimitFits(int slack) {
        try (SDLSurface image = SDLSurface.fromBitmap(font("serif18.bmp").toString()); Font f = Font.fromSurface(image)) {
            SFont.initFont(image);
            int limit = f.width("ab") + slack;
            pushKeys('a', 'b', RETURN);
            String blocking = NativeOutput.call(() -> new SFont().readLine(screen, 0, 0, limit, "")).value;
            LineEditor editor = new LineEditor(f, 0, 0, limit, "");
            editor.key('a', 'a');
            editor.key('b', 'b');
            editor.key(RETURN, RETURN);
            assertEquals(slack < 0 ? "a" : "ab", editor.text());
            assertEquals(blocking, editor.text());
        }
    }

    @Test
    void escapeCancelsAndLaterKeysAreLeftToTheProgram() {
        try (Font f = Font.load(font("mono14.bmp").toString())) {
            LineEditor editor = new LineEditor(f, 0, 0, 100, "ab");
            editor.key('c', 'c');
            editor.key(0, ESCAPE);
            assertTrue(editor.isCancelled());
            assertFalse(editor.isDone());
            assertEquals("abc", editor.text());
            pushKeys('x');
            try (EventBuffer events = NativeOutput.call(EventBuffer::pollNew).value) {
                assertFalse(editor.handle(events.event()), "a key after the end is the program's");
                while (NativeOutput.call(events::poll).value) {
                    // drain the key release
                }
            }
            assertEquals("abc", editor.text());
            assertFalse(editor.handle(null));
        }
    }

    @Test
    void editorDrawsTheLineAndABlinkingCursor() {
        try (Font f = Font.load(font("sans24.bmp").toString());
                SDLSurface withCursor = blank(200, 30, 32, Masks.R, Masks.G, Masks.B);
                SDLSurface without = blank(200, 30, 32, Masks.R, Masks.G, Masks.B);
                SDLSurface expected = blank(200, 30, 32, Masks.R, Masks.G, Masks.B)) {
            LineEditor editor = new LineEditor(f, 4, 2, 150, "Hi");
            long t0 = Main.SDLGetTicks() & 0xFFFFFFFFL;
            // Find a time in the cursor's visible half-second and one in its hidden one.
            long shown = t0, hidden = t0;
            while (!editor.cursorVisible(shown)) {
                shown += 100;
            }
            while (editor.cursorVisible(hidden)) {
                hidden += 100;
            }
            editor.draw(withCursor, shown);
            editor.draw(without, hidden);
            f.draw(expected, "Hi", 4, 2);
            assertArrayEquals(expected.pixels(), without.pixels(), "hidden cursor: the line only");
            f.draw(expected, "|", 4 + f.width("Hi"), 2);
            assertArrayEquals(expected.pixels(), withCursor.pixels(), "the cursor after the line");
            assertTrue(editor.cursorVisible(hidden + 500) && !editor.cursorVisible(hidden + 1000));
        }
    }

    @ParameterizedTest
    @ValueSource(ints = {0, 1, 2})
    void editorCapacityMatchesTheBlockingInput(int extra) {
        try (Font f = Font.load(font("mono14.bmp").toString())) {
            String initial = "\u007f".repeat(SFont.INPUT_CAPACITY - 3 + extra * 1000);
            LineEditor editor = new LineEditor(f, 0, 0, 50, initial);
            for (int i = 0; i < 4; i++) {
                editor.key(127, 127);
            }
            editor.key(BACKSPACE, BACKSPACE);
            editor.key(RETURN, RETURN);
            int expected = extra == 0 ? SFont.INPUT_CAPACITY - 2 : initial.length() - 1;
            assertEquals(expected, editor.text().length());
        }
    }
}
