package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.function.BooleanSupplier;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import sdl.core.Main;
import zuvi.testing.InputProbe;

/** Keyboard and mouse state from real X input (xdotool) on a private Xvfb display. */
class InputStateX11Test {
    static final int SDLK_a = 97;
    static final int SDLK_LSHIFT = 304;

    @BeforeAll
    static void window() throws Exception {
        // A fresh X server can refuse its first clients for a moment.
        long end = System.nanoTime() + 20_000_000_000L;
        while (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0 && System.nanoTime() < end) {
            Thread.sleep(100);
        }
        Main.init(Main.SDL_INIT_VIDEO);
        assertTrue(InputProbe.openDisplay(200, 150));
        // Without a window manager, keys go to the window under the pointer.
        xdotool("mousemove", "50", "40");
        waitFor(() -> {
            InputProbe.pump();
            int[] xy = new int[2];
            SDLMouse.SDLGetMouseState(xy);
            return xy[0] == 50 && xy[1] == 40;
        }, "pointer at 50,40");
    }

    @AfterAll
    static void quit() {
        Main.SDLQuit();
    }

    static void xdotool(String... args) throws Exception {
        String[] cmd = new String[args.length + 1];
        cmd[0] = "xdotool";
        System.arraycopy(args, 0, cmd, 1, args.length);
        Process p = new ProcessBuilder(cmd).inheritIO().start();
        assertEquals(0, p.waitFor());
    }

    static void waitFor(BooleanSupplier cond, String what) throws InterruptedException {
        long end = System.nanoTime() + 20_000_000_000L;
        while (System.nanoTime() < end) {
            if (cond.getAsBoolean()) {
                return;
            }
            Thread.sleep(20);
        }
        throw new AssertionError("timed out waiting for " + what);
    }

    @Test
    void heldKeysAndModifiersShowInTheState() throws Exception {
        xdotool("keydown", "shift");
        xdotool("keydown", "a");
        waitFor(() -> {
            InputProbe.pump();
            return SDLKeyboard.isKeyDown(SDLK_a);
        }, "a down");
        boolean[] down = SDLKeyboard.keyState();
        assertTrue(down[SDLK_LSHIFT]);
        assertTrue((SDLKeyboard.SDLGetModState() & SDLKey.KMOD_LSHIFT) != 0);
        assertTrue(SDLKeyboard.isModifierDown(SDLKey.KMOD_SHIFT));
        assertFalse(SDLKeyboard.isModifierDown(SDLKey.KMOD_CTRL));
        xdotool("keyup", "a");
        xdotool("keyup", "shift");
        waitFor(() -> {
            InputProbe.pump();
            return !SDLKeyboard.isKeyDown(SDLK_a) && !SDLKeyboard.isKeyDown(SDLK_LSHIFT);
        }, "a and shift up");
        assertFalse(SDLKeyboard.isModifierDown(SDLKey.KMOD_SHIFT));
    }

    @Test
    void heldButtonShowsInTheMouseState() throws Exception {
        xdotool("mousemove", "120", "90");
        xdotool("mousedown", "3");
        waitFor(() -> {
            InputProbe.pump();
            return SDLMouse.state().isPressed(SDLMouse.SDL_BUTTON_RIGHT);
        }, "right button down");
        SDLMouse.State s = SDLMouse.state();
        assertEquals(SDLMouse.SDL_BUTTON_RMASK, s.getButtons());
        assertEquals(120, s.getX());
        assertEquals(90, s.getY());
        xdotool("mouseup", "3");
        waitFor(() -> {
            InputProbe.pump();
            return SDLMouse.state().getButtons() == 0;
        }, "buttons up");
    }
}
