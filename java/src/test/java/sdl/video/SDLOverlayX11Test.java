package sdl.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.window.SDLWindow;
import zuvi.testing.Structs;
import zuvi.testing.X11Tool;

/** YUV overlays shown on a private X server, checked in a screenshot. */
class SDLOverlayX11Test {
    private static final int W = 96;
    private static final int H = 72;
    private static int display;
    private static int[] origin;

    @BeforeAll
    static void start() {
        X11Tool.startVideo();
        display = Video.SDLSetVideoMode(320, 240, 0, 0);
        String token = "zuvi-overlay-" + System.nanoTime();
        SDLWindow.SDLWMSetCaption(token, token);
        origin = X11Tool.position(X11Tool.windowNamed(token));
    }

    @AfterAll
    static void stop() {
        SDLSurface.freeSurface(display);
        Main.SDLQuit();
    }

    @BeforeEach
    void clear() {
        SDLSurface.SDLFillRect(display, 0, 0, 320, 240, 0x00FF00);
        SDLSurface.updateRect(display, 0, 0, 0, 0);
    }

    /** Shows the overlay in (40, 30, W, H) and checks a screenshot, polled until the frame is there. */
    private void showAndCheck(SDLOverlay o) {
        assertEquals(0, o.display(40, 30, W, H));
        BufferedImage shot = null;
        for (int attempt = 0; attempt < 50; attempt++) {
            shot = X11Tool.screenshot();
            if (rgb(shot, 40, 30) != 0x00FF00 && rgb(shot, 40 + W - 1, 30 + H - 1) != 0x00FF00) {
                break;
            }
            X11Tool.sleep(100);
        }
        BufferedImage s = shot;
        YuvFrames.assertShown((x, y) -> rgb(s, x, y), 40, 30, W, H, 0x00FF00);
    }

    private static int rgb(BufferedImage shot, int x, int y) {
        return shot.getRGB(origin[0] + x, origin[1] + y) & 0xFFFFFF;
    }

    @ParameterizedTest
    @ValueSource(ints = {SDLOverlay.SDL_YV12_OVERLAY, SDLOverlay.SDL_IYUV_OVERLAY})
    void planarFrameAppearsOnScreen(int format) {
        SDLOverlay o = new SDLOverlay(SDLSurface.SDLCreateYUVOverlay(display, 64, 48, format));
        assertEquals(3, o.getPlanes());
        byte[][] planes = YuvFrames.planar(format, 64, 48);
        for (int i = 0; i < 3; i++) {
            assertTrue(Structs.fillOverlayPlane(o.handle(), i, planes[i]));
        }
        showAndCheck(o);
        o.close();
    }

    @Test
    void packedFrameAppearsOnScreen() {
        SDLOverlay o = new SDLOverlay(SDLSurface.SDLCreateYUVOverlay(display, 64, 48, SDLOverlay.SDL_YUY2_OVERLAY));
        assertTrue(Structs.fillOverlayPlane(o.handle(), 0, YuvFrames.yuy2(64, 48)));
        showAndCheck(o);
        o.close();
    }
}
