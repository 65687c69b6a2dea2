package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import org.junit.jupiter.api.Test;
import sdl.core.Main;
import zuvi.testing.Registry;
import zuvi.testing.X11Tool;

/** Cursors on a private X server, where each has a window-system cursor of its own. */
class SDLCursorX11Test {
    @Test
    void cursorsLiveWithTheirDisplay() {
        X11Tool.startVideo();
        int display = Video.SDLSetVideoMode(64, 64, 0, 0);
        byte[] data = SDLCursorTest.pattern(32, 5);
        SDLCursor c = new SDLCursor(Video.SDLCreateCursor(data, data, 16, 16, 8, 8));
        assertNotEquals(0, c.m_HandleWMCursor, "x11 makes a window-system cursor");
        assertEquals(1, Registry.liveCount(Registry.WM_CURSOR));
        c.show();
        assertEquals(c.handle(), Video.SDLGetCursor());
        assertArrayEquals(data, c.data());
        SDLSurface.freeSurface(display);
        Main.SDLQuit();
        assertEquals(0, Registry.liveCount(Registry.CURSOR), "no cursor outlives the display");
        assertEquals(0, Registry.liveCount(Registry.CURSOR_BITMAP));
        assertEquals(0, Registry.liveCount(Registry.WM_CURSOR));
        // After a restart the old handles are dead: nothing reaches the new display.
        X11Tool.startVideo();
        display = Video.SDLSetVideoMode(64, 64, 0, 0);
        SDLCursor.SDLSetCursor(c.handle());
        assertNotEquals(c.handle(), Video.SDLGetCursor(), "the dead handle was not set");
        c.m_HotX = 99;
        c.LoadCursor(c.handle());
        assertEquals(99, c.m_HotX);
        c.close();
        SDLSurface.freeSurface(display);
        Main.SDLQuit();
    }
}
