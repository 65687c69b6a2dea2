package sdl.window;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.NativeOutput;
import zuvi.testing.X11Tool;
import zuvi.testing.Masks;

/** The window manager on a private X server, checked from outside the program. */
@org.junit.jupiter.api.TestMethodOrder(org.junit.jupiter.api.MethodOrderer.OrderAnnotation.class)
class SDLWindowX11Test {
    private static final int SDL_FULLSCREEN = 0x80000000;
    private static int display;
    // The display's one Java owner for the class's life: an unclosed SDLSurface made from the
    // handle frees it once the collector finds the object unreachable.
    private static SDLSurface screen;
    private static String token;
    private static String window;

    @BeforeAll
    static void start() {
        X11Tool.startVideo();
        display = Video.SDLSetVideoMode(320, 240, 0, 0);
        screen = new SDLSurface(display);
        token = "zuvi" + System.nanoTime();
        SDLWindow.SDLWMSetCaption(token, token);
        window = X11Tool.windowNamed(token);
    }

    @AfterAll
    static void stop() {
        screen.close();
        Main.SDLQuit();
    }

    @AfterEach
    void reset() {
        SDLWindow.SDLWMSetCaption(token, token);
        SDLWindow.SDLWMGrabInput(SDLWindow.SDL_GRAB_OFF);
    }

    private String window() {
        return window;
    }

    @Test
    void captionReachesTheXServerInUtf8() {
        String title = token + " fenêtre — Größe ✓ 日本語";
        SDLWindow.SDLWMSetCaption(title, "icône");
        assertEquals(window, X11Tool.windowNamed(token + " fen"));
        String props = X11Tool.xprop(window, "_NET_WM_NAME", "_NET_WM_ICON_NAME", "WM_NAME");
        assertTrue(props.contains("_NET_WM_NAME(UTF8_STRING) = \"" + title + "\"\n"), props);
        assertTrue(props.contains("_NET_WM_ICON_NAME(UTF8_STRING) = \"icône\"\n"), props);
        assertTrue(props.matches("(?s).*\nWM_NAME\\([A-Z_]+\\) = \"" + token + " .*"), props);
        NativeOutput.capture(SDLWindow::SDLWMGetCaption);
        assertEquals(title, SDLWindow.m_Caption);
        assertEquals("icône", SDLWindow.m_Icon);
    }

    /** Characters outside the Basic Multilingual Plane are four UTF-8 bytes, not the VM's two surrogates. */
    @org.junit.jupiter.params.ParameterizedTest
    @org.junit.jupiter.params.provider.ValueSource(strings = {
        " \uD83C\uDFAE game", " \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \uD83D\uDE00",
        " \u05E2\u05D1\u05E8\u05D9\u05EA", " \uD840\uDC0B\u4E2D\u6587 \uD83D\uDC68\u200D\uD83D\uDCBB"})
    void captionsOutsideTheBasicPlaneReachTheXServerWhole(String tail) {
        String title = token + tail;
        String icon = tail.trim();
        SDLWindow.SDLWMSetCaption(title, icon);
        String props = X11Tool.xprop(window, "_NET_WM_NAME", "_NET_WM_ICON_NAME");
        assertTrue(props.contains("_NET_WM_NAME(UTF8_STRING) = \"" + title + "\"\n"), props);
        assertTrue(props.contains("_NET_WM_ICON_NAME(UTF8_STRING) = \"" + icon + "\"\n"), props);
        NativeOutput.capture(SDLWindow::SDLWMGetCaption);
        assertEquals(title, SDLWindow.m_Caption);
        assertEquals(icon, SDLWindow.m_Icon);
        assertEquals(title, SDLWindow.getCaption());
        assertEquals(icon, SDLWindow.getIconCaption());
        SDLWindow.setCaption(token + " face" + tail);
        assertTrue(X11Tool.xprop(window, "_NET_WM_NAME").contains("= \"" + token + " face" + tail + "\"\n"));
        assertEquals(token + " face" + tail, SDLWindow.getCaption());
    }

    @Test
    @org.junit.jupiter.api.Order(1)   // before the face's test sets an icon too
    void iconIsSetOnTheWindow() {
        String w = window();
        assertFalse(X11Tool.xprop(w, "WM_HINTS").contains("to use for icon"), "no icon before");
        int icon = Video.SDLCreateRGBSurface(0, 32, 32, 32, Masks.R, Masks.G, Masks.B, 0);
        SDLSurface.SDLFillRect(icon, 0, 0, 32, 32, 0xFF0000);
        SDLWindow.SDLWMSetIcon(icon, true, (byte) 0x7F);
        String hints = X11Tool.xprop(w, "WM_HINTS");
        assertTrue(hints.contains("bitmap id # to use for icon"), hints);
        SDLSurface.freeSurface(icon);
    }

    @Test
    void fullScreenTogglesOnlyTheDisplay() {
        int other = Video.SDLCreateRGBSurface(0, 32, 32, 32, Masks.R, Masks.G, Masks.B, 0);
        assertEquals(0, SDLWindow.SDLWMToggleFullScreen(other), "not the display surface");
        assertEquals(0, screen.flags() & SDL_FULLSCREEN);
        assertEquals(1, SDLWindow.SDLWMToggleFullScreen(display));
        assertEquals(SDL_FULLSCREEN, screen.flags() & SDL_FULLSCREEN);
        assertEquals(1, SDLWindow.SDLWMToggleFullScreen(display));
        assertEquals(0, screen.flags() & SDL_FULLSCREEN);
        SDLSurface.freeSurface(other);
    }

    @Test
    void grabModesAreReportedBack() {
        assertEquals(SDLWindow.SDL_GRAB_OFF, SDLWindow.SDLWMGrabInput(SDLWindow.SDL_GRAB_QUERY));
        assertEquals(SDLWindow.SDL_GRAB_ON, SDLWindow.SDLWMGrabInput(SDLWindow.SDL_GRAB_ON));
        assertEquals(SDLWindow.SDL_GRAB_ON, SDLWindow.SDLWMGrabInput(SDLWindow.SDL_GRAB_QUERY));
        assertEquals(SDLWindow.SDL_GRAB_OFF, SDLWindow.SDLWMGrabInput(SDLWindow.SDL_GRAB_OFF));
        assertEquals(SDLWindow.SDL_GRAB_OFF, SDLWindow.SDLWMGrabInput(SDLWindow.SDL_GRAB_QUERY));
    }

    @Test
    void iconifyIsAskedOfTheServer() {
        // Without a window manager nobody iconifies the window; SDL still reports the request sent.
        assertNotEquals(0, SDLWindow.SDLWMIconifyWindow());
    }

    @Test
    void warpMovesThePointerInsideTheWindow() {
        int[] origin = X11Tool.position(window());
        for (int[] xy : new int[][] {{50, 40}, {0, 0}, {319, 239}, {200, 17}}) {
            Video.SDLWarpMouse((short) xy[0], (short) xy[1]);
            int[] expected = {origin[0] + xy[0], origin[1] + xy[1]};
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(10);
            int[] seen = X11Tool.pointer();
            while (!java.util.Arrays.equals(seen, expected) && System.nanoTime() < deadline) {
                X11Tool.sleep(50);
                seen = X11Tool.pointer();
            }
            assertArrayEquals(expected, seen, "warp to " + xy[0] + "," + xy[1]);
        }
    }

    @Test
    void theFaceSetsIconGrabFullScreenPointerAndCaptionWithoutHandles() {
        String w = window();
        try (SDLSurface icon = Video.createRGBSurface(0, 32, 32, 32, Masks.R, Masks.G, Masks.B, Masks.A)) {
            icon.fill(sdl.video.Color.fromRgba(0xff000080));
            SDLWindow.setIcon(icon);
            String hints = X11Tool.xprop(w, "WM_HINTS");
            assertTrue(hints.contains("bitmap id # to use for icon") && hints.contains("bitmap id # of mask for icon"),
                    hints);
            sdl.core.SDLException e = org.junit.jupiter.api.Assertions.assertThrows(sdl.core.SDLException.class,
                    () -> SDLWindow.setIcon(icon, new byte[5]));
            assertTrue(e.getMessage().contains("a mask of 5 bytes for a 32 x 32 icon, which needs 128"), e.getMessage());
            SDLWindow.setIcon(icon, new byte[128]);
        }
        assertTrue(SDLWindow.toggleFullScreen(screen));
        assertEquals(SDL_FULLSCREEN, screen.flags() & SDL_FULLSCREEN);
        assertTrue(SDLWindow.toggleFullScreen(screen));
        assertEquals(0, screen.flags() & SDL_FULLSCREEN);
        assertTrue(SDLWindow.setInputGrabbed(true));
        assertTrue(SDLWindow.isInputGrabbed());
        assertFalse(SDLWindow.setInputGrabbed(false));
        assertFalse(SDLWindow.isInputGrabbed());
        assertTrue(SDLWindow.iconify());
        SDLWindow.setCaption(token + " face");
        assertEquals(token + " face", SDLWindow.getCaption());
        assertEquals(token, SDLWindow.getIconCaption(), "the icon title stays");
        assertTrue(Video.isCursorShown());
        assertTrue(Video.showCursor(false));
        assertFalse(Video.isCursorShown());
        assertFalse(Video.showCursor(true));
        try (sdl.video.SDLCursor current = Video.currentCursor()) {
            assertTrue(current.getWidth() > 0, "SDL's own cursor");
        }
        assertTrue(Video.isCursorShown(), "closing the current cursor leaves it in use");
        int[] origin = X11Tool.position(w);
        Video.warpMouse(30, 20);
        int[] expected = {origin[0] + 30, origin[1] + 20};
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(10);
        while (!java.util.Arrays.equals(X11Tool.pointer(), expected) && System.nanoTime() < deadline) {
            X11Tool.sleep(50);
        }
        assertArrayEquals(expected, X11Tool.pointer());
        org.junit.jupiter.api.Assertions.assertThrows(IllegalArgumentException.class, () -> Video.warpMouse(-1, 0));
        org.junit.jupiter.api.Assertions.assertThrows(IllegalArgumentException.class, () -> Video.warpMouse(0, 65536));
    }
}
