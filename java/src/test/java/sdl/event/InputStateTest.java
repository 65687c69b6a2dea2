package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.InputProbe;

/** Keyboard and mouse state on SDL's dummy video driver. */
class InputStateTest {
    static final int SDLK_LAST = 323;

    @AfterEach
    void quit() {
        SDLKeyboard.SDLEnableUNICODE(0);
        SDLKeyboard.SDLEnableKeyRepeat(0, 0);
        Main.SDLQuit();
    }

    @Test
    void keyStateHasOneEntryPerKeyAllUpWithoutInput() {
        Main.init(Main.SDL_INIT_VIDEO);
        assertTrue(InputProbe.openDisplay(64, 48));
        assertEquals(SDLK_LAST, SDLKeyboard.SDLGetKeyState(null));
        byte[] state = new byte[SDLK_LAST];
        Arrays.fill(state, (byte) 7);
        assertEquals(SDLK_LAST, SDLKeyboard.SDLGetKeyState(state));
        assertTrue(Arrays.equals(new byte[SDLK_LAST], state), "every key up, every entry written");
        assertEquals(SDLK_LAST, SDLKeyboard.keyState().length);
        assertFalse(SDLKeyboard.isKeyDown('a'));
        assertFalse(SDLKeyboard.isKeyDown(-1), "a key SDL does not know is not down");
        assertFalse(SDLKeyboard.isKeyDown(100000));
        assertEquals(SDLKey.KMOD_NONE, SDLKeyboard.SDLGetModState());
    }

    @ParameterizedTest
    @ValueSource(ints = {0, 1, SDLK_LAST - 1, SDLK_LAST + 1, 4096})
    void keyStateIntoAnArrayOfAnotherLengthIsRefusedAndLeavesItAlone(int length) {
        byte[] state = new byte[length];
        Arrays.fill(state, (byte) 7);
        RuntimeException e = assertThrows(RuntimeException.class, () -> SDLKeyboard.SDLGetKeyState(state));
        assertEquals("SDLGetKeyState: the array must hold 323 entries", e.getMessage());
        for (byte b : state) {
            assertEquals(7, b);
        }
    }

    @Test
    void unicodeSwitchReportsThePreviousSetting() {
        assertEquals(0, SDLKeyboard.SDLEnableUNICODE(-1), "off at start");
        assertEquals(0, SDLKeyboard.SDLEnableUNICODE(1));
        assertEquals(1, SDLKeyboard.SDLEnableUNICODE(-1), "asking changes nothing");
        assertEquals(1, SDLKeyboard.SDLEnableUNICODE(-1));
        assertTrue(SDLKeyboard.setUnicode(false));
        assertFalse(SDLKeyboard.setUnicode(true));
        assertEquals(1, SDLKeyboard.SDLEnableUNICODE(-1));
    }

    @ParameterizedTest
    @CsvSource({"500,30,0", "0,0,0", "1,1,0", "-1,30,-1", "500,-1,-1", "-5,-5,-1"})
    void keyRepeatRefusesNegativeValuesWithSdlsText(int delay, int interval, int result) {
        Main.init(Main.SDL_INIT_VIDEO);
        assertEquals(result, SDLKeyboard.SDLEnableKeyRepeat(delay, interval));
        if (result == 0) {
            SDLKeyboard.setKeyRepeat(delay, interval);
        } else {
            SDLException e = assertThrows(SDLException.class, () -> SDLKeyboard.setKeyRepeat(delay, interval));
            assertEquals("keyboard repeat value less than zero", e.getSdlError());
            assertEquals("SDL_EnableKeyRepeat(" + delay + ", " + interval
                    + ") failed: keyboard repeat value less than zero", e.getMessage());
        }
    }

    @Test
    void mouseStateFollowsTheWarpedPointer() {
        Main.init(Main.SDL_INIT_VIDEO);
        assertTrue(InputProbe.openDisplay(320, 240));
        int[][] points = {{10, 20}, {319, 239}, {0, 0}, {160, 120}};
        for (int[] p : points) {
            InputProbe.warpMouse(p[0], p[1]);
            InputProbe.pump();
            int[] xy = {-1, -1};
            assertEquals(0, SDLMouse.SDLGetMouseState(xy), "no button down");
            assertEquals(p[0] + "," + p[1], xy[0] + "," + xy[1]);
            SDLMouse.State s = SDLMouse.state();
            assertEquals(p[0], s.getX());
            assertEquals(p[1], s.getY());
            assertFalse(s.isPressed(SDLMouse.SDL_BUTTON_LEFT));
        }
        assertEquals(0, SDLMouse.SDLGetMouseState(null), "a null array only asks the buttons");
    }

    @ParameterizedTest
    @ValueSource(ints = {0, 1, 3, 100})
    void mouseStateIntoAnArrayOfAnotherLengthIsRefused(int length) {
        int[] xy = new int[length];
        Arrays.fill(xy, 9);
        RuntimeException e = assertThrows(RuntimeException.class, () -> SDLMouse.SDLGetMouseState(xy));
        assertEquals("SDLGetMouseState: the position array must hold 2 entries", e.getMessage());
        for (int v : xy) {
            assertEquals(9, v);
        }
    }

    @ParameterizedTest
    @CsvSource({"1,1", "2,2", "3,4", "4,8", "8,128"})
    void buttonMasksAreSdls(int button, int mask) {
        assertEquals(mask, SDLMouse.buttonMask(button));
        assertTrue(new SDLMouse.State(0, 0, mask).isPressed(button));
        assertFalse(new SDLMouse.State(0, 0, ~mask & 0xff).isPressed(button));
    }

    @ParameterizedTest
    @ValueSource(ints = {0, 9, -1})
    void buttonNumbersOutsideSdlsRangeAreRefused(int button) {
        assertThrows(IllegalArgumentException.class, () -> SDLMouse.buttonMask(button));
    }
}
