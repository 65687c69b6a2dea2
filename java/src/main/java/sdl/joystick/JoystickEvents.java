package sdl.joystick;

import sdl.event.SDLEvent;

/** Reads event buffers of the joystick types into their event classes (used by {@link SDLEvent#fromHandle}). */
public final class JoystickEvents {
    private JoystickEvents() {}

    /**
     * @param type the buffer's event type, 7 to 11
     * @param handle an event buffer handle
     * @return the loaded event, or a plain {@link SDLEvent} for another type
     */
    public static SDLEvent fromHandle(int type, int handle) {
        switch (type) {
            case SDLEvent.SDL_JOYAXISMOTION: {
                JoyAxisEvent e = new JoyAxisEvent();
                e.loadJoyAxisEvent(handle);
                return e;
            }
            case SDLEvent.SDL_JOYBALLMOTION: {
                JoyBallEvent e = new JoyBallEvent();
                e.loadJoyBallEvent(handle);
                return e;
            }
            case SDLEvent.SDL_JOYHATMOTION: {
                JoyHatEvent e = new JoyHatEvent();
                e.loadJoyHatEvent(handle);
                return e;
            }
            case SDLEvent.SDL_JOYBUTTONDOWN:
            case SDLEvent.SDL_JOYBUTTONUP: {
                JoyButtonEvent e = new JoyButtonEvent();
                e.loadJoyButtonEvent(handle);
                return e;
            }
            default:
                return null;
        }
    }
}
