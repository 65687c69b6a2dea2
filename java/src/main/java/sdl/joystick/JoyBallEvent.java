package sdl.joystick;

import sdl.core.NativeLoader;
import sdl.event.SDLEvent;

/**
 * A joystick trackball moved ({@code SDL_JOYBALLMOTION}, 8).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class JoyBallEvent extends SDLEvent {
    static {
        NativeLoader.load();
    }

    byte m_Which;
    byte m_Ball;
    short m_XRel;
    short m_YRel;

    /** An empty event; {@link #loadJoyBallEvent(int)} fills it. */
    public JoyBallEvent() {}

    /** Built from a drained record ({@code sdl.event.EventQueue}'s layout). */
    JoyBallEvent(int[] r, int o) {
        super(r[o]);
        m_Which = (byte) r[o + 1];
        m_Ball = (byte) r[o + 3];
        m_XRel = (short) r[o + 5];
        m_YRel = (short) r[o + 6];
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = Byte.toUnsignedInt(m_Which);
        r[o + 3] = Byte.toUnsignedInt(m_Ball);
        r[o + 5] = m_XRel;
        r[o + 6] = m_YRel;
    }

    /**
     * Reads an event buffer as a trackball event; a handle that names no live buffer changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     */
    public native void loadJoyBallEvent(int handle);

    /** @return the joystick's device index, 0 to 255 */
    public int getWhich() {
        return Byte.toUnsignedInt(m_Which);
    }

    /** @return the trackball number, 0 to 255 */
    public int getBall() {
        return Byte.toUnsignedInt(m_Ball);
    }

    /** @return the motion along x, -32768 to 32767 */
    public int getXRel() {
        return m_XRel;
    }

    /** @return the motion along y, -32768 to 32767 */
    public int getYRel() {
        return m_YRel;
    }

    @Override
    public String toString() {
        return "JOYBALLMOTION joystick " + getWhich() + " ball " + getBall() + " by " + getXRel() + "," + getYRel();
    }
}
