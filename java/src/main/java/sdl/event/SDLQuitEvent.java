package sdl.event;

/** A request to quit ({@code SDL_QUIT}, type 12): the user closed the window, for instance. */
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
     * @param handle an event buffer handle
     */
    public native void loadQuitEvent(int handle);
}
