package sdl.event;

/** A mouse movement ({@code SDL_MOUSEMOTION}, type 4). */
public final class SDLMouseMotionEvent extends SDLEvent {
    byte m_State;
    short m_X;
    short m_Y;
    short m_XRel;
    short m_YRel;

    /** An empty event; {@link #loadMouseMotionEvent(int)} fills it. */
    public SDLMouseMotionEvent() {}

    /**
     * Reads the buffer as a mouse motion event. A handle that names no live buffer changes nothing.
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

    @Override
    public String toString() {
        return super.toString() + " to " + getX() + "," + getY() + " by " + getXRel() + "," + getYRel();
    }
}
