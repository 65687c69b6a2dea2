package sdl.joystick;

import sdl.core.NativeLoader;
import sdl.event.SDLEvent;

/**
 * A joystick axis moved ({@code SDL_JOYAXISMOTION}, 7).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class JoyAxisEvent extends SDLEvent {
    static {
        NativeLoader.load();
    }

    byte m_Which;
    byte m_Axis;
    short m_Value;

    /** An empty event; {@link #loadJoyAxisEvent(int)} fills it. */
    public JoyAxisEvent() {}

    /** Built from a drained record ({@code sdl.event.EventQueue}'s layout). */
    JoyAxisEvent(int[] r, int o) {
        super(r[o]);
        m_Which = (byte) r[o + 1];
        m_Axis = (byte) r[o + 3];
        m_Value = (short) r[o + 4];
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = getWhich();
        r[o + 3] = getAxis();
        r[o + 4] = getValue();
    }

    /**
     * Reads an event buffer as an axis event; a handle that names no live buffer changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     */
    public native void loadJoyAxisEvent(int handle);

    /** @return the joystick's device index, 0 to 255 */
    public int getWhich() {
        return Byte.toUnsignedInt(m_Which);
    }

    /** @return the axis number, 0 to 255 */
    public int getAxis() {
        return Byte.toUnsignedInt(m_Axis);
    }

    /** @return the position, -32768 to 32767 */
    public int getValue() {
        return m_Value;
    }

    @Override
    public String toString() {
        return "JOYAXISMOTION joystick " + getWhich() + " axis " + getAxis() + " value " + getValue();
    }
}
