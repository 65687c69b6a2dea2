package sdl.joystick;

import sdl.core.NativeLoader;
import sdl.event.SDLEvent;

/**
 * A joystick hat changed position ({@code SDL_JOYHATMOTION}, 9).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class JoyHatEvent extends SDLEvent {
    static {
        NativeLoader.load();
    }

    byte m_Which;
    byte m_Hat;
    byte m_Value;

    /** An empty event; {@link #loadJoyHatEvent(int)} fills it. */
    public JoyHatEvent() {}

    /** Built from a drained record ({@code sdl.event.EventQueue}'s layout). */
    JoyHatEvent(int[] r, int o) {
        super(r[o]);
        m_Which = (byte) r[o + 1];
        m_Hat = (byte) r[o + 3];
        m_Value = (byte) r[o + 4];
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = Byte.toUnsignedInt(m_Which);
        r[o + 3] = Byte.toUnsignedInt(m_Hat);
        r[o + 4] = Byte.toUnsignedInt(m_Value);
    }

    /**
     * Reads an event buffer as a hat event; a handle that names no live buffer changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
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
