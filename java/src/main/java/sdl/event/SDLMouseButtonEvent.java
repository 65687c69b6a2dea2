package sdl.event;

/**
 * A mouse button press or release ({@code SDL_MOUSEBUTTONDOWN} 5, {@code SDL_MOUSEBUTTONUP} 6).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLMouseButtonEvent extends SDLEvent {
    /** The device index (SDL 1.2 has one mouse: 0); not part of the mirror. */
    private int which;

    /** The left button. */
    public static final int SDL_BUTTON_LEFT = 1;
    /** The middle button. */
    public static final int SDL_BUTTON_MIDDLE = 2;
    /** The right button. */
    public static final int SDL_BUTTON_RIGHT = 3;
    /** The wheel turned up. */
    public static final int SDL_BUTTON_WHEELUP = 4;
    /** The wheel turned down. */
    public static final int SDL_BUTTON_WHEELDOWN = 5;

    byte m_Button;
    byte m_State;
    short m_X;
    short m_Y;

    /** An empty event; {@link #loadMouseButtonEvent(int)} fills it. */
    public SDLMouseButtonEvent() {}

    SDLMouseButtonEvent(int[] r, int o) {
        super(r[o]);
        which = r[o + 1];
        m_State = (byte) r[o + 2];
        m_X = (short) r[o + 3];
        m_Y = (short) r[o + 4];
        m_Button = (byte) r[o + 7];
    }

    /**
     * A button press or release to push.
     *
     * @param pressed true for {@code SDL_MOUSEBUTTONDOWN}, false for {@code SDL_MOUSEBUTTONUP}
     * @param button the button number, 1 to 255
     * @param x the pointer's x, 0 to 65535
     * @param y the pointer's y, 0 to 65535
     * @return the event
     * @throws IllegalArgumentException for a value outside its range
     */
    public static SDLMouseButtonEvent of(boolean pressed, int button, int x, int y) {
        checkRange("button", button, 1, 255);
        checkRange("x", x, 0, 65535);
        checkRange("y", y, 0, 65535);
        int[] r = typeRecord(pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
        r[2] = pressed ? SDL_PRESSED : SDL_RELEASED;
        r[3] = x;
        r[4] = y;
        r[7] = button;
        return new SDLMouseButtonEvent(r, 0);
    }

    static void checkRange(String what, int v, int min, int max) {
        if (v < min || v > max) {
            throw new IllegalArgumentException(what + " " + v + " is not " + min + " to " + max);
        }
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = which;
        r[o + 2] = getState();
        r[o + 3] = getX();
        r[o + 4] = getY();
        r[o + 7] = getButton();
    }

    /**
     * Reads the buffer as a mouse button event. A handle that names no live buffer changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     */
    public native void loadMouseButtonEvent(int handle);

    /** @return SDL's button number, 1 to 255 ({@link #SDL_BUTTON_LEFT}, ...) */
    public int getButton() {
        return Byte.toUnsignedInt(m_Button);
    }

    /** @return {@link SDLEvent#SDL_PRESSED} or {@link SDLEvent#SDL_RELEASED} */
    public int getState() {
        return Byte.toUnsignedInt(m_State);
    }

    /** @return true for a press */
    public boolean isPressed() {
        return getState() == SDL_PRESSED;
    }

    /** @return the pointer's x position, 0 to 65535 */
    public int getX() {
        return Short.toUnsignedInt(m_X);
    }

    /** @return the pointer's y position, 0 to 65535 */
    public int getY() {
        return Short.toUnsignedInt(m_Y);
    }

    /** @return the device index of the mouse (0 in SDL 1.2) */
    public int getWhich() {
        return which;
    }

    @Override
    public String toString() {
        return super.toString() + " button " + getButton() + " at " + getX() + "," + getY();
    }
}
