package sdl.event;

/**
 * An event of the types left to applications ({@code SDL_USEREVENT} 24 and up). Java reads its code
 * and data; it can make, with {@link #createHandle()}, a user event of code 0 without data to push.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLUserEvent extends SDLEvent {
    int m_Code;
    int m_HandleData1;
    int m_HandleData2;

    /** An empty event; {@link #loadUserEvent(int)} fills it. */
    public SDLUserEvent() {}

    SDLUserEvent(int[] r, int o) {
        super(r[o]);
        m_Code = r[o + 1];
        m_HandleData1 = r[o + 2];
        m_HandleData2 = r[o + 3];
    }

    /**
     * A user event without data, to push.
     *
     * @param type {@link SDLEvent#SDL_USEREVENT} (24) to 31
     * @param code any code
     * @return the event
     * @throws IllegalArgumentException for a type outside 24 to 31
     */
    public static SDLUserEvent of(int type, int code) {
        return of(type, code, null, null);
    }

    /**
     * A user event whose data pointers name library objects (the receiver reads their handles with
     * {@link #getHandleData1()} and {@link #getHandleData2()}). The objects must stay open until the
     * event is read: a closed object's pointer reads as 0, also when objects made after the close
     * took its memory (the event carries the object's handle, not its address, so it never names
     * another object). Native code that takes the event from SDL's queue sees a token in the data
     * pointers, not an address it may follow.
     *
     * @param type {@link SDLEvent#SDL_USEREVENT} (24) to 31
     * @param code any code
     * @param data1 an object, or null for no data
     * @param data2 an object, or null for no data
     * @return the event
     * @throws IllegalArgumentException for a type outside 24 to 31
     * @throws IllegalStateException when an object is closed
     */
    public static SDLUserEvent of(int type, int code, sdl.core.NativeResource data1, sdl.core.NativeResource data2) {
        if (type < SDL_USEREVENT || type >= SDL_NUMEVENTS) {
            throw new IllegalArgumentException("user event type " + type + " is not 24 to 31");
        }
        int[] r = typeRecord(type);
        r[1] = code;
        r[2] = data1 == null ? 0 : data1.handle();
        r[3] = data2 == null ? 0 : data2.handle();
        return new SDLUserEvent(r, 0);
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = m_Code;
        r[o + 2] = m_HandleData1;
        r[o + 3] = m_HandleData2;
    }

    /**
     * Makes an event buffer holding a user event: type 24, code 0, no data.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @return the new buffer's handle, or 0 when it cannot be allocated
     */
    public static native int createHandle();

    /**
     * Reads the buffer as a user event. A handle that names no live buffer changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     */
    public native void loadUserEvent(int handle);

    /** @return the code that the pusher set */
    public int getCode() {
        return m_Code;
    }

    /**
     * @return the handle of the object that the event's first data pointer names, while that object
     *     is open; 0 for no data, a closed object, or data Java cannot see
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
