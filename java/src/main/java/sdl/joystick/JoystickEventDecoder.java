package sdl.joystick;

import sdl.event.EventDecoder;
import sdl.event.SDLEvent;

/** The joystick event classes for {@link SDLEvent#fromRecord}: the provider of {@link EventDecoder}. */
public final class JoystickEventDecoder implements EventDecoder {
    /** The provider, made by {@link java.util.ServiceLoader}. */
    public JoystickEventDecoder() {}

    @Override
    public SDLEvent fromRecord(int[] record, int offset) {
        return JoystickEvents.fromRecord(record, offset);
    }
}
