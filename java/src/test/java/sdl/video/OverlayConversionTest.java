package sdl.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import zuvi.testing.Registry;
import zuvi.testing.Structs;

/**
 * Planar overlays shown on 32-bit RGB888 and 16-bit RGB565 displays, the targets SDL's 32-bit
 * x86 build converts with its MMX code (widths that are multiples of 16, shown 1:1 or
 * stretched). On the 32-bit VM these drew nothing but a crash inside SDL; on both word sizes the
 * frame must show in its rectangle.
 */
class OverlayConversionTest {
    static final int GREEN = 0x00FF00;
    static final int W = 640;
    static final int H = 480;

    @AfterEach
    void stop() {
        Main.SDLQuit();
        assertEquals(0, Registry.liveCount(Registry.OVERLAY), "overlay handles die with video");
    }

    @ParameterizedTest(name = "{0} bits, {1} {2}x{3} at {4},{5} {6}x{7}")
    @CsvSource({
        "32, YV12, 320, 240, 10, 10, 320, 240",
        "32, IYUV, 320, 240, 10, 10, 320, 240",
        "32, YV12, 320, 240, 5, 5, 480, 360",
        "32, YV12, 64, 48, 600, 450, 64, 48",
        "32, YV12, 320, 240, 20, 20, 640, 480",
        "16, YV12, 320, 240, 10, 10, 320, 240",
        "16, IYUV, 160, 120, 30, 40, 200, 150",
    })
    void planarFrameShowsInItsRectangle(int bpp, String kind, int ow, int oh, int x, int y, int w, int h) {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
        int display = Video.SDLSetVideoMode(W, H, bpp, 0);
        assertNotEquals(0, display);
        int format = kind.equals("YV12") ? SDLOverlay.SDL_YV12_OVERLAY : SDLOverlay.SDL_IYUV_OVERLAY;
        SDLOverlay o = new SDLOverlay(SDLSurface.SDLCreateYUVOverlay(display, ow, oh, format));
        byte[][] planes = YuvFrames.planar(format, ow, oh);
        for (int i = 0; i < 3; i++) {
            assertTrue(Structs.fillOverlayPlane(o.handle(), i, planes[i]), "plane " + i);
        }
        SDLSurface.SDLFillRect(display, 0, 0, W, H, bpp == 32 ? GREEN : 0x07E0);
        assertEquals(0, SDLOverlay.SDLDisplayYUVOverlay(o.handle(), x, y, w, h));
        int bytes = bpp / 8;
        byte[] px = new byte[W * bytes * H];
        SDLSurface.loadSurfacePixels(display, px);
        // The part inside the display: a frame reaching past the edge is cut there.
        int cw = Math.min(w, W - x);
        int ch = Math.min(h, H - y);
        if (cw == w && ch == h) {
            YuvFrames.assertShown((px1, py1) -> rgb(px, bytes, px1, py1), x, y, w, h, GREEN);
        } else {
            YuvFrames.assertColour("top left", true, rgb(px, bytes, x, y));
            YuvFrames.assertColour("last visible pixel", ch <= h / 2, rgb(px, bytes, W - 1, H - 1));
            assertEquals(GREEN, rgb(px, bytes, x - 1, y), "left of the frame");
        }
        o.close();
        SDLSurface.freeSurface(display);
    }

    /** 0xRRGGBB of a display pixel (32-bit RGB888 or 16-bit RGB565, widened). */
    static int rgb(byte[] px, int bytes, int x, int y) {
        int i = (y * W + x) * bytes;
        if (bytes == 4) {
            return (px[i + 2] & 0xFF) << 16 | (px[i + 1] & 0xFF) << 8 | (px[i] & 0xFF);
        }
        int v = (px[i] & 0xFF) | (px[i + 1] & 0xFF) << 8;
        int r = (v >> 11) & 0x1F;
        int g = (v >> 5) & 0x3F;
        int b = v & 0x1F;
        return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    }
}
