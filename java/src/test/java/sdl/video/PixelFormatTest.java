package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.WithSdl;
import zuvi.testing.Masks;

/** Pixel formats, palettes and the video information of real surfaces on the dummy driver. */
@WithSdl(Main.SDL_INIT_VIDEO)
class PixelFormatTest {
    @ParameterizedTest
    @CsvSource({
        // depth, R, G, B, A masks; bpp, Bpp, shifts R G B A, losses R G B A
        "32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000, 32, 4, 16, 8, 0, 0, 0, 0, 0, 8",
        "32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, 32, 4, 24, 16, 8, 0, 0, 0, 0, 0",
        "16, 0x0000F800, 0x000007E0, 0x0000001F, 0x00000000, 16, 2, 11, 5, 0, 0, 3, 2, 3, 8",
        "24, 0x000000FF, 0x0000FF00, 0x00FF0000, 0x00000000, 24, 3, 0, 8, 16, 0, 0, 0, 0, 8",
    })
    void formatMirrorKeepsSdlBits(int depth, long r, long g, long b, long a, int bpp, int bytes, int rs, int gs,
            int bs, int as, int rl, int gl, int bl, int al) {
        int s = Video.SDLCreateRGBSurface(0, 8, 8, depth, (int) r, (int) g, (int) b, (int) a);
        int fmt = SDLSurface.getPixelFormatHandle(s);
        SDLPixelFormat f = SDLPixelFormat.of(fmt);
        assertEquals((byte) bpp, f.m_BitsPerPixel);
        assertEquals(bytes, f.getBytesPerPixel());
        assertArrayEquals(new int[] {(int) r, (int) g, (int) b, (int) a},
                new int[] {f.m_RMask, f.m_GMask, f.m_BMask, f.m_AMask});
        assertArrayEquals(new int[] {rs, gs, bs, as, rl, gl, bl, al},
                new int[] {f.getRShift(), f.getGShift(), f.getBShift(), f.getAShift(),
                    f.getRLoss(), f.getGLoss(), f.getBLoss(), f.getALoss()});
        assertEquals(-1, f.m_Alpha, "a new format is opaque: 255 reads -1");
        assertEquals(255, f.getAlpha());
        if ((r & 0x80000000L) != 0) {
            assertEquals(true, f.m_RMask < 0, "a red mask with its top bit set reads negative");
        }
        SDLSurface.freeSurface(s);
    }

    @Test
    void colourKeyAndAlphaComeFromTheSurface() {
        int s = Video.SDLCreateRGBSurface(0, 8, 8, 32, Masks.R, Masks.G, Masks.B, 0);
        SDLSurface.SDLSetColorKey(s, 0x1000, 0x80FF00FF);
        SDLSurface.SDLSetAlpha(s, 0x10000, (byte) 200);
        SDLPixelFormat f = SDLPixelFormat.of(SDLSurface.getPixelFormatHandle(s));
        assertEquals(0x80FF00FF, f.m_ColorKey);
        assertEquals((byte) 200, f.m_Alpha);
        assertEquals(200, f.getAlpha());
        SDLSurface.freeSurface(s);
    }

    @Test
    void trueColourFormatHasNoPalette() {
        int s = Video.SDLCreateRGBSurface(0, 8, 8, 32, Masks.R, Masks.G, Masks.B, 0);
        assertEquals(0, SDLPixelFormat.getPaletteHandle(SDLSurface.getPixelFormatHandle(s)));
        SDLSurface.freeSurface(s);
    }

    @Test
    void eightBitPaletteHas256PackedColours() {
        int s = Video.SDLCreateRGBSurface(0, 8, 8, 8, 0, 0, 0, 0);
        int fmt = SDLSurface.getPixelFormatHandle(s);
        int pal = SDLPixelFormat.getPaletteHandle(fmt);
        assertNotEquals(0, pal);
        assertEquals(pal, SDLPixelFormat.getPaletteHandle(fmt), "the same palette gives the same handle");
        NativeOutput.Captured<Integer> n = NativeOutput.call(() -> SDLPalette.getNbColors(pal));
        assertEquals(256, n.value);
        assertEquals("SDLPalette getNbColors 256 \n", n.text());
        int[] set = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00807060};
        assertEquals(1, SDLSurface.SDLSetColor(s, set, 10, set.length));
        int[] colours = new int[256];
        assertEquals(0, SDLPalette.getColorsHandle(pal, colours));
        for (int i = 0; i < set.length; i++) {
            assertEquals(set[i], colours[10 + i] & 0xFFFFFF, "colour " + (10 + i));
        }
        assertEquals(0x70, SDLPalette.green(colours[13]));
        assertEquals(0x80, SDLPalette.blue(colours[13]));
        SDLSurface.freeSurface(s);
    }

    @Test
    void colourArrayOfAnotherLengthIsLeftAlone() {
        int s = Video.SDLCreateRGBSurface(0, 8, 8, 8, 0, 0, 0, 0);
        int pal = SDLPixelFormat.getPaletteHandle(SDLSurface.getPixelFormatHandle(s));
        for (int len : new int[] {255, 257, 0}) {
            int[] c = new int[len];
            java.util.Arrays.fill(c, 42);
            assertEquals(0, SDLPalette.getColorsHandle(pal, c));
            for (int x : c) {
                assertEquals(42, x, "length " + len);
            }
        }
        SDLSurface.freeSurface(s);
    }

    @Test
    void formatAndPaletteHandlesDieWithTheirSurface() {
        int s = Video.SDLCreateRGBSurface(0, 8, 8, 8, 0, 0, 0, 0);
        int fmt = SDLSurface.getPixelFormatHandle(s);
        int pal = SDLPixelFormat.getPaletteHandle(fmt);
        SDLPixelFormat.freePixelFormat(fmt);
        SDLPalette.freePalette(pal);
        assertEquals(8, SDLPixelFormat.of(fmt).getBitsPerPixel(), "freeing an SDL-owned format does nothing");
        assertEquals(256, SDLPalette.colors(pal).length);
        SDLSurface.freeSurface(s);
        SDLPixelFormat f = new SDLPixelFormat();
        f.m_BitsPerPixel = 99;
        f.loadPixelFormat(fmt);
        assertEquals(99, f.m_BitsPerPixel);
        assertEquals(0, SDLPixelFormat.getPaletteHandle(fmt));
        assertEquals(-1, (int) NativeOutput.call(() -> SDLPalette.getNbColors(pal)).value);
        assertEquals(0, Registry.liveCount(Registry.PALETTE));
    }

    @Test
    void videoInfoGivesTheDisplayFormat() {
        int display = Video.SDLSetVideoMode(320, 240, 16, 0);
        SDLVideoInfo info = new SDLVideoInfo();
        int h = Video.SDLGetVideoInfo();
        String out = NativeOutput.capture(() -> info.LoadData(h));
        assertEquals("--JNI-- VideoInfo:LoadData handleVideoInfo is not eq to 0 or -1 \n", out);
        assertEquals(0, info.m_HWAvailable, "the dummy driver has no hardware surfaces");
        assertEquals(0, info.m_BlitHW);
        assertNotEquals(0, info.getPixelFormatHandle());
        SDLPixelFormat f = SDLPixelFormat.of(info.getPixelFormatHandle());
        assertEquals(16, f.getBitsPerPixel());
        assertEquals(0xF800, f.getRMask());
        SDLSurface.freeSurface(display);
    }
}
