package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.Structs;

/** The rectangle, colour, palette and video-information mirrors, with structures the test owns. */
class MirrorTest {
    private int rect;
    private int color;

    @AfterEach
    void dispose() {
        if (rect != 0) {
            Structs.dispose(rect, Registry.RECT);
        }
        if (color != 0) {
            Structs.dispose(color, Registry.COLORS);
        }
    }

    /** A handle that named a live rectangle once and names nothing now. */
    private static int staleRect() {
        int h = Structs.newRect(1, 2, 3, 4);
        Structs.dispose(h, Registry.RECT);
        return h;
    }

    @ParameterizedTest
    @CsvSource({
        // x, y, w, h, expected m_X, m_Y, m_Width, m_Height (Java shorts)
        "0, 0, 640, 480, 0, 0, 640, 480",
        "-5, -32768, 32767, 1, -5, -32768, 32767, 1",
        "10, 20, 32768, 65535, 10, 20, -32768, -1",
        "0, 0, 40000, 50000, 0, 0, -25536, -15536",
    })
    void rectangleKeepsSdlBits(int x, int y, int w, int h, short ex, short ey, short ew, short eh) {
        rect = Structs.newRect(x, y, w, h);
        SDLRect r = new SDLRect();
        r.loadRect(rect);
        assertEquals(ex, r.m_X);
        assertEquals(ey, r.m_Y);
        assertEquals(ew, r.m_Width);
        assertEquals(eh, r.m_Height);
        assertEquals(w, r.getWidth(), "unsigned width");
        assertEquals(h, r.getHeight(), "unsigned height");
    }

    @Test
    void deadRectangleHandlesLeaveFieldsAlone() {
        color = Structs.newColor(1, 2, 3, 4);
        for (int h : new int[] {0, -1, staleRect(), color, 0x7fffffff}) {
            SDLRect r = new SDLRect();
            r.m_X = 11;
            r.m_Y = 12;
            r.m_Width = 13;
            r.m_Height = 14;
            r.loadRect(h);
            assertEquals(11, r.m_X, "handle " + h);
            assertEquals(12, r.m_Y);
            assertEquals(13, r.m_Width);
            assertEquals(14, r.m_Height);
        }
    }

    @ParameterizedTest
    @CsvSource({
        "0, 0, 0, 0",
        "255, 128, 127, 200",
        "1, 2, 3, 4",
    })
    void colourKeepsSdlBits(int red, int green, int blue, int unused) {
        color = Structs.newColor(red, green, blue, unused);
        SDLColor c = new SDLColor();
        c.loadColor(color);
        assertArrayEquals(new byte[] {(byte) red, (byte) green, (byte) blue, (byte) unused},
                new byte[] {c.m_Red, c.m_Green, c.m_Blue, c.m_Unused});
        assertArrayEquals(new int[] {red, green, blue, unused},
                new int[] {c.getRed(), c.getGreen(), c.getBlue(), c.getUnused()});
    }

    @Test
    void deadColourHandlesLeaveFieldsAlone() {
        rect = Structs.newRect(1, 2, 3, 4);
        int stale = Structs.newColor(9, 9, 9, 9);
        Structs.dispose(stale, Registry.COLORS);
        for (int h : new int[] {0, -1, stale, rect}) {
            SDLColor c = new SDLColor();
            c.m_Red = 5;
            c.m_Green = 6;
            c.m_Blue = 7;
            c.m_Unused = 8;
            c.loadColor(h);
            assertArrayEquals(new byte[] {5, 6, 7, 8}, new byte[] {c.m_Red, c.m_Green, c.m_Blue, c.m_Unused},
                    "handle " + h);
        }
    }

    @Test
    void freeingAStructureTheLibraryDidNotAllocateDoesNothing() {
        rect = Structs.newRect(3, 4, 5, 6);
        color = Structs.newColor(7, 8, 9, 10);
        SDLRect.freeRect(rect);
        SDLColor.freeColor(color);
        SDLRect r = new SDLRect();
        r.loadRect(rect);
        assertEquals(5, r.getWidth(), "the rectangle is still there");
        SDLColor c = new SDLColor();
        c.loadColor(color);
        assertEquals(9, c.getBlue(), "the colour is still there");
        for (int h : new int[] {0, -1, 12345}) {
            SDLRect.freeRect(h);
            SDLColor.freeColor(h);
            SDLPalette.freePalette(h);
            SDLPixelFormat.freePixelFormat(h);
        }
    }

    @ParameterizedTest
    @ValueSource(ints = {0, -1, 0x00100001, 0x7fffffff})
    void deadPaletteCountsMinusOneAndSaysSo(int handle) {
        NativeOutput.Captured<Integer> c = NativeOutput.call(() -> SDLPalette.getNbColors(handle));
        assertEquals(-1, c.value);
        assertEquals("palette is null", c.text());
    }

    @Test
    void deadPaletteCopiesNoColours() {
        rect = Structs.newRect(1, 1, 1, 1);
        for (int h : new int[] {0, -1, rect}) {
            int[] colors = {1, 2, 3};
            assertEquals(0, SDLPalette.getColorsHandle(h, colors));
            assertArrayEquals(new int[] {1, 2, 3}, colors);
            assertEquals(0, SDLPalette.getColorsHandle(h, null), "a null array is ignored too");
        }
    }

    @Test
    void deadVideoInfoWritesAndPrintsNothing() {
        rect = Structs.newRect(1, 1, 1, 1);
        for (int h : new int[] {0, -1, rect, 0x7fffffff}) {
            SDLVideoInfo info = new SDLVideoInfo();
            info.m_VideoMem = 77;
            info.m_HandlePixelFormat = 78;
            assertEquals("", NativeOutput.capture(() -> info.LoadData(h)), "handle " + h);
            assertEquals(77, info.m_VideoMem);
            assertEquals(78, info.m_HandlePixelFormat);
        }
    }

    @Test
    void deadPixelFormatHandlesLeaveFieldsAlone() {
        rect = Structs.newRect(1, 1, 1, 1);
        for (int h : new int[] {0, -1, rect}) {
            SDLPixelFormat f = new SDLPixelFormat();
            f.m_BitsPerPixel = 3;
            f.m_RMask = 4;
            f.m_Alpha = 5;
            f.loadPixelFormat(h);
            assertEquals(3, f.m_BitsPerPixel);
            assertEquals(4, f.m_RMask);
            assertEquals(5, f.m_Alpha);
            assertEquals(0, SDLPixelFormat.getPaletteHandle(h));
        }
    }
}
