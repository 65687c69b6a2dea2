package sdl.event;

/** A mouse button press or release ({@code SDL_MOUSEBUTTONDOWN} 5, {@code SDL_MOUSEBUTTONUP} 6). */
public final class SDLMouseButtonEvent extends SDLEvent {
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

    /**
     * Reads the buffer as a mouse button event. A handle that names no live buffer changes nothing.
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

    @Override
    public String toString() {
        return super.toString() + " button " + getButton() + " at " + getX() + "," + getY();
    }
}
