package sdl.event;

/**
 * An event of the types left to applications ({@code SDL_USEREVENT} 24 and up). Java reads its code
 * and data; it can make, with {@link #createHandle()}, a user event of code 0 without data to push.
 */
public final class SDLUserEvent extends SDLEvent {
    int m_Code;
    int m_HandleData1;
    int m_HandleData2;

    /** An empty event; {@link #loadUserEvent(int)} fills it. */
    public SDLUserEvent() {}

    /**
     * Makes an event buffer holding a user event: type 24, code 0, no data.
     *
     * @return the new buffer's handle, or 0 when it cannot be allocated
     */
    public static native int createHandle();

    /**
     * Reads the buffer as a user event. A handle that names no live buffer changes nothing.
     *
     * @param handle an event buffer handle
     */
    public native void loadUserEvent(int handle);

    /** @return the code that the pusher set */
    public int getCode() {
        return m_Code;
    }

    /**
     * @return the handle of the object that the event's first data pointer names, when it is an object
     *     of this library; 0 for no data or data Java cannot see
     */
    public int getHandleData1() {
        return m_HandleData1;
    }

    /** @return as {@link #getHandleData1()}, for the second data pointer */
    public int getHandleData2() {
        return m_HandleData2;
    }

    @Override
    public String toString() {
        return super.toString() + " code " + m_Code;
    }
}
