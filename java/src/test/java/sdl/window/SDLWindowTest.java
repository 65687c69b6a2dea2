package sdl.window;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import zuvi.testing.ChildJvm;
import zuvi.testing.NativeOutput;
import zuvi.testing.WithSdl;
import zuvi.testing.Masks;

/** Captions and the window-manager calls on the dummy video driver, and without video. */
@WithSdl(Main.SDL_INIT_VIDEO)
class SDLWindowTest {
    @ParameterizedTest
    @ValueSource(strings = {"Zuvi", "", "fenêtre — Größe ✓", "日本語のタイトル", "emoji 😀 and NUL \u0000 inside"})
    void captionRoundTrips(String title) {
        SDLWindow.SDLWMSetCaption(title, "icon " + title);
        NativeOutput.capture(SDLWindow::SDLWMGetCaption);
        assertEquals(title, SDLWindow.m_Caption);
        assertEquals("icon " + title, SDLWindow.m_Icon);
    }

    @Test
    void getCaptionTraceRunsTogetherEndingInABlank() {
        SDLWindow.SDLWMSetCaption("t", "i");
        assertEquals("--JNI-- before SDLWindow::getCaption--JNI-- after SDLWindow::getCaption"
                + "--JNI-- before setting SDLWindow:getCaption ", NativeOutput.capture(SDLWindow::SDLWMGetCaption));
    }

    @Test
    void nullLeavesThatCaptionAsItWas() {
        SDLWindow.SDLWMSetCaption("first", "first icon");
        SDLWindow.SDLWMSetCaption(null, "second icon");
        NativeOutput.capture(SDLWindow::SDLWMGetCaption);
        assertEquals("first", SDLWindow.m_Caption);
        assertEquals("second icon", SDLWindow.m_Icon);
        SDLWindow.SDLWMSetCaption("third", null);
        NativeOutput.capture(SDLWindow::SDLWMGetCaption);
        assertEquals("third", SDLWindow.m_Caption);
        assertEquals("second icon", SDLWindow.m_Icon);
    }

    @Test
    void missingCaptionsReadAsNull() {
        SDLWindow.m_Caption = "stale";
        SDLWindow.m_Icon = "stale";
        NativeOutput.capture(SDLWindow::SDLWMGetCaption);
        assertNull(SDLWindow.m_Caption, "a fresh video device has no caption");
        assertNull(SDLWindow.m_Icon);
        Main.SDLQuit();
        SDLWindow.m_Caption = "stale";
        NativeOutput.capture(SDLWindow::SDLWMGetCaption);
        assertNull(SDLWindow.m_Caption, "without video there is no caption");
    }

    @Test
    void deadSurfaceHandlesAreRefused() {
        for (int h : new int[] {0, -1, 0x00100001, 0x7fffffff}) {
            assertEquals(0, SDLWindow.SDLWMToggleFullScreen(h), "handle " + h);
            SDLWindow.SDLWMSetIcon(h, false, (byte) 0);
            SDLWindow.SDLWMSetIcon(h, true, (byte) -1);
        }
    }

    @Test
    void withoutVideoEveryCallGivesItsFailureValue() {
        ChildJvm.Result r = ChildJvm.run(NoVideo.class, Map.of());
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertTrue(r.stdout.contains("iconify 0 toggle 0 grab 0 0 caption null null\n"), r.toString());
    }

    /** Child: every window-manager call with SDL started but no video. */
    public static final class NoVideo {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_TIMER);
            // A real surface: SDL makes software surfaces without video.
            int s = sdl.video.Video.SDLCreateRGBSurface(0, 16, 16, 32, Masks.R, Masks.G, Masks.B, 0);
            SDLWindow.SDLWMSetCaption("x", "y");
            SDLWindow.SDLWMSetIcon(s, false, (byte) 0);
            SDLWindow.SDLWMSetIcon(s, true, (byte) 1);
            String out = "iconify " + SDLWindow.SDLWMIconifyWindow()
                    + " toggle " + SDLWindow.SDLWMToggleFullScreen(s)
                    + " grab " + SDLWindow.SDLWMGrabInput(SDLWindow.SDL_GRAB_ON)
                    + " " + SDLWindow.SDLWMGrabInput(SDLWindow.SDL_GRAB_QUERY);
            SDLWindow.SDLWMGetCaption();
            System.out.flush();
            System.out.println();
            System.out.println(out + " caption " + SDLWindow.m_Caption + " " + SDLWindow.m_Icon
                    + (s != 0 ? "" : " no surface"));
            sdl.video.SDLSurface.freeSurface(s);
            Main.SDLQuit();
        }
    }

    @Test
    void theIconMaskComesFromAlphaUnlessAColourKeyGivesIt() {
        try (sdl.video.SDLSurface icon = sdl.video.Video.createRGBSurface(0, 10, 2, 32, zuvi.testing.Masks.R,
                zuvi.testing.Masks.G, zuvi.testing.Masks.B, zuvi.testing.Masks.A);
             sdl.video.SDLSurface opaque = sdl.video.Video.createRGBSurface(0, 10, 2, 32, zuvi.testing.Masks.R,
                zuvi.testing.Masks.G, zuvi.testing.Masks.B, 0)) {
            icon.fill(sdl.video.Color.TRANSPARENT);
            icon.fill(0, 0, 1, 1, sdl.video.Color.RED);                         // alpha 255: shown
            icon.fill(9, 0, 1, 1, sdl.video.Color.RED.withAlpha(128));          // the threshold: shown
            icon.fill(8, 0, 1, 1, sdl.video.Color.RED.withAlpha(127));          // below: hidden
            icon.fill(3, 1, 1, 1, sdl.video.Color.WHITE);
            // Rows of (10 + 7) / 8 = 2 bytes, the leftmost pixel in the top bit.
            assertArrayEquals(new byte[] {(byte) 0x80, 0x40, 0x10, 0x00}, SDLWindow.maskOf(icon));
            icon.setColorKey(sdl.video.SDLSurface.SDL_SRCCOLORKEY, 0);
            assertNull(SDLWindow.maskOf(icon), "SDL makes the mask from the colour key");
            assertNull(SDLWindow.maskOf(opaque), "no alpha: no mask, every pixel shows");
            SDLWindow.setIcon(opaque);                // the dummy driver has no icon to set: nothing happens
            assertThrows(NullPointerException.class, () -> SDLWindow.setIcon(null, null));
        }
    }
}
