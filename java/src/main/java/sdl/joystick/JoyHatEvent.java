package sdl.joystick;

import sdl.core.NativeLoader;
import sdl.event.SDLEvent;

/** A joystick hat changed position ({@code SDL_JOYHATMOTION}, 9). */
public final class JoyHatEvent extends SDLEvent {
    static {
        NativeLoader.load();
    }

    byte m_Which;
    byte m_Hat;
    byte m_Value;

    /** An empty event; {@link #loadJoyHatEvent(int)} fills it. */
    public JoyHatEvent() {}

    /**
     * Reads an event buffer as a hat event; a handle that names no live buffer changes nothing.
     *
     * @param handle an event buffer handle
     */
    public native void loadJoyHatEvent(int handle);

    /** @return the joystick's device index, 0 to 255 */
    public int getWhich() {
        return Byte.toUnsignedInt(m_Which);
    }

    /** @return the hat number, 0 to 255 */
    public int getHat() {
        return Byte.toUnsignedInt(m_Hat);
    }

    /** @return the position: {@link Joystick#SDL_HAT_UP} etc. combined */
    public int getValue() {
        return Byte.toUnsignedInt(m_Value);
    }

    @Override
    public String toString() {
        return "JOYHATMOTION joystick " + getWhich() + " hat " + getHat() + " value " + getValue();
    }
}
