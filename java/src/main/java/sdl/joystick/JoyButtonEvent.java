package sdl.joystick;

import sdl.core.NativeLoader;
import sdl.event.SDLEvent;

/**
 * A joystick button was pressed ({@code SDL_JOYBUTTONDOWN}, 10) or released ({@code
 * SDL_JOYBUTTONUP}, 11).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class JoyButtonEvent extends SDLEvent {
    static {
        NativeLoader.load();
    }

    byte m_Which;
    byte m_Button;
    byte m_State;

    /** An empty event; {@link #loadJoyButtonEvent(int)} fills it. */
    public JoyButtonEvent() {}

    /** Built from a drained record ({@code sdl.event.EventQueue}'s layout). */
    JoyButtonEvent(int[] r, int o) {
        super(r[o]);
        m_Which = (byte) r[o + 1];
        m_State = (byte) r[o + 2];
        m_Button = (byte) r[o + 3];
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = Byte.toUnsignedInt(m_Which);
        r[o + 2] = Byte.toUnsignedInt(m_State);
        r[o + 3] = Byte.toUnsignedInt(m_Button);
    }

    /**
     * Reads an event buffer as a button event; a handle that names no live buffer changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     */
    public native void loadJoyButtonEvent(int handle);

    /** @return the joystick's device index, 0 to 255 */
    public int getWhich() {
        return Byte.toUnsignedInt(m_Which);
    }

    /** @return the button number, 0 to 255 */
    public int getButton() {
        return Byte.toUnsignedInt(m_Button);
    }

    /** @return true for a press */
    public boolean isPressed() {
        return Byte.toUnsignedInt(m_State) == SDL_PRESSED;
    }

    @Override
    public String toString() {
        return (getType() == SDL_JOYBUTTONDOWN ? "JOYBUTTONDOWN" : "JOYBUTTONUP") + " joystick " + getWhich()
                + " button " + getButton();
    }
}
