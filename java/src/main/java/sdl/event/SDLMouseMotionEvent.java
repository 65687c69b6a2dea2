package sdl.event;

/**
 * A mouse movement ({@code SDL_MOUSEMOTION}, type 4).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLMouseMotionEvent extends SDLEvent {
    /** The device index (SDL 1.2 has one mouse: 0); not part of the mirror. */
    private int which;

    byte m_State;
    short m_X;
    short m_Y;
    short m_XRel;
    short m_YRel;

    /** An empty event; {@link #loadMouseMotionEvent(int)} fills it. */
    public SDLMouseMotionEvent() {}

    SDLMouseMotionEvent(int[] r, int o) {
        super(r[o]);
        which = r[o + 1];
        m_State = (byte) r[o + 2];
        m_X = (short) r[o + 3];
        m_Y = (short) r[o + 4];
        m_XRel = (short) r[o + 5];
        m_YRel = (short) r[o + 6];
    }

    /**
     * A mouse motion to push.
     *
     * @param buttons the buttons held, bit {@code n-1} for button {@code n}
     * @param x the pointer's x, 0 to 65535
     * @param y the pointer's y, 0 to 65535
     * @param xrel the horizontal move, -32768 to 32767
     * @param yrel the vertical move, -32768 to 32767
     * @return the event
     * @throws IllegalArgumentException for a value outside its range
     */
    public static SDLMouseMotionEvent of(int buttons, int x, int y, int xrel, int yrel) {
        SDLMouseButtonEvent.checkRange("buttons", buttons, 0, 255);
        SDLMouseButtonEvent.checkRange("x", x, 0, 65535);
        SDLMouseButtonEvent.checkRange("y", y, 0, 65535);
        SDLMouseButtonEvent.checkRange("xrel", xrel, Short.MIN_VALUE, Short.MAX_VALUE);
        SDLMouseButtonEvent.checkRange("yrel", yrel, Short.MIN_VALUE, Short.MAX_VALUE);
        int[] r = typeRecord(SDL_MOUSEMOTION);
        r[2] = buttons;
        r[3] = x;
        r[4] = y;
        r[5] = xrel;
        r[6] = yrel;
        return new SDLMouseMotionEvent(r, 0);
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = which;
        r[o + 2] = getState();
        r[o + 3] = getX();
        r[o + 4] = getY();
        r[o + 5] = m_XRel;
        r[o + 6] = m_YRel;
    }

    /**
     * Reads the buffer as a mouse motion event. A handle that names no live buffer changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     */
    public native void loadMouseMotionEvent(int handle);

    /** @return the buttons held during the move, bit {@code n-1} for button {@code n} */
    public int getState() {
        return Byte.toUnsignedInt(m_State);
    }

    /**
     * @param button an SDL button number (1 for the left button)
     * @return true when that button was held during the move
     */
    public boolean isButtonHeld(int button) {
        return button >= 1 && button <= 8 && (getState() & (1 << (button - 1))) != 0;
    }

    /** @return the pointer's x position, 0 to 65535 */
    public int getX() {
        return Short.toUnsignedInt(m_X);
    }

    /** @return the pointer's y position, 0 to 65535 */
    public int getY() {
        return Short.toUnsignedInt(m_Y);
    }

    /** @return the horizontal move, negative to the left */
    public int getXRel() {
        return m_XRel;
    }

    /** @return the vertical move, negative upwards */
    public int getYRel() {
        return m_YRel;
    }

    /** @return the device index of the mouse (0 in SDL 1.2) */
    public int getWhich() {
        return which;
    }

    @Override
    public String toString() {
        return super.toString() + " to " + getX() + "," + getY() + " by " + getXRel() + "," + getYRel();
    }
}
