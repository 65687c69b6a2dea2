package sdl.joystick;

import sdl.event.SDLEvent;

/** Reads event buffers of the joystick types into their event classes (used by {@link SDLEvent#fromHandle}). */
public final class JoystickEvents {
    private JoystickEvents() {}

    /**
     * Builds the joystick event class of a record (used by {@link SDLEvent#fromRecord}).
     *
     * @param record records in {@code sdl.event.EventQueue}'s layout
     * @param offset the index of the record's first int
     * @return the event, or null for a type that is not a joystick's
     */
    public static SDLEvent fromRecord(int[] record, int offset) {
        switch (record[offset]) {
            case SDLEvent.SDL_JOYAXISMOTION:
                return new JoyAxisEvent(record, offset);
            case SDLEvent.SDL_JOYBALLMOTION:
                return new JoyBallEvent(record, offset);
            case SDLEvent.SDL_JOYHATMOTION:
                return new JoyHatEvent(record, offset);
            case SDLEvent.SDL_JOYBUTTONDOWN:
            case SDLEvent.SDL_JOYBUTTONUP:
                return new JoyButtonEvent(record, offset);
            default:
                return null;
        }
    }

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
