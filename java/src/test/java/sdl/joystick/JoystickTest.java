package sdl.joystick;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.event.EventBuffer;
import sdl.event.SDLEvent;
import zuvi.testing.Registry;

/** The real SDL on a machine without joysticks: nothing to open, and nothing breaks. */
class JoystickTest {
    @AfterEach
    void quit() {
        Main.SDLQuit();
        assertEquals(0, Registry.liveCount(23), "no joystick handle left");
    }

    @Test
    void withoutTheSubsystemThereIsNothingAndUpdatingIsSafe() {
        assertEquals(0, Joystick.count());
        assertNull(Joystick.SDLJoystickName(0));
        Joystick.update();  // SDL's own update walks a list that exists only while the subsystem runs
        SDLException e = assertThrows(SDLException.class, () -> Joystick.open(0));
        assertTrue(e.getMessage().contains("cannot open joystick 0"), e.getMessage());
        assertTrue(e.getSdlError().contains("SDL_INIT_JOYSTICK"), e.getSdlError());
    }

    @ParameterizedTest
    @ValueSource(ints = {0, 1, -1, 255, Integer.MIN_VALUE})
    void noJoystickExistsAndOpeningAnyIndexFailsCleanly(int index) {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_JOYSTICK));
        assertEquals(0, Joystick.count());
        assertTrue(Joystick.names().isEmpty());
        assertNull(Joystick.SDLJoystickName(index));
        assertEquals(0, Joystick.SDLJoystickOpened(index));
        SDLException e = assertThrows(SDLException.class, () -> Joystick.open(index));
        assertEquals("cannot open joystick " + index + ": no such joystick (0 present)", e.getMessage());
        Joystick.update();
    }

    @Test
    void eventStateIsSdlsAndBadStatesAndHandlesAreRefused() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_JOYSTICK));
        Joystick.setEventsEnabled(false);
        assertEquals(false, Joystick.eventsEnabled());
        Joystick.setEventsEnabled(true);
        assertEquals(true, Joystick.eventsEnabled());
        assertThrows(IllegalArgumentException.class, () -> Joystick.SDLJoystickEventState(2));
        for (int h : new int[] {0, -1, 12345, 1 << 20}) {
            assertThrows(IllegalStateException.class, () -> Joystick.SDLJoystickNumAxes(h));
            assertThrows(IllegalStateException.class, () -> Joystick.SDLJoystickGetAxis(h, 0));
            assertThrows(IllegalStateException.class, () -> Joystick.SDLJoystickGetBall(h, 0, new int[2]));
            Joystick.freeJoystick(h);  // ignored
        }
    }

    @Test
    void joystickEventsOnSdlsQueueComeBackAsTheirClasses() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_JOYSTICK));
        // Events pushed through SDL itself (type 7 to 11) with a user payload: the layouts are SDL's.
        try (EventBuffer b = EventBuffer.newUserEvent()) {
            for (int type = SDLEvent.SDL_JOYAXISMOTION; type <= SDLEvent.SDL_JOYBUTTONUP; type++) {
                zuvi.testing.EventProbe.pushUser(type, 0x01020304, 0, 0);
            }
            int[] seen = new int[5];
            while (b.poll()) {
                SDLEvent e = b.event();
                int t = e.getType();
                if (t >= 7 && t <= 11) {
                    seen[t - 7]++;
                }
                switch (t) {
                    case SDLEvent.SDL_JOYAXISMOTION: assertTrue(e instanceof JoyAxisEvent, e.toString()); break;
                    case SDLEvent.SDL_JOYBALLMOTION: assertTrue(e instanceof JoyBallEvent, e.toString()); break;
                    case SDLEvent.SDL_JOYHATMOTION: assertTrue(e instanceof JoyHatEvent, e.toString()); break;
                    case SDLEvent.SDL_JOYBUTTONDOWN:
                    case SDLEvent.SDL_JOYBUTTONUP: assertTrue(e instanceof JoyButtonEvent, e.toString()); break;
                    default: break;
                }
            }
            assertEquals("[1, 1, 1, 1, 1]", java.util.Arrays.toString(seen));
        }
    }
}
