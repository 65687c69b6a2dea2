package sdl.event;

/**
 * A request to quit ({@code SDL_QUIT}, type 12): the user closed the window, for instance.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLQuitEvent extends SDLEvent {
    /** An empty event; {@link #loadQuitEvent(int)} fills it. */
    public SDLQuitEvent() {}

    SDLQuitEvent(int[] r, int o) {
        super(r[o]);
    }

    /** @return a quit request to push */
    public static SDLQuitEvent of() {
        return new SDLQuitEvent(typeRecord(SDL_QUIT), 0);
    }

    /**
     * Reads the buffer's type into {@code m_Type}. A handle that names no live buffer changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     */
    public native void loadQuitEvent(int handle);
}
