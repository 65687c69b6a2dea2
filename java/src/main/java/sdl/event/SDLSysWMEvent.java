package sdl.event;

/**
 * A window-system event that SDL does not translate ({@code SDL_SYSWMEVENT}, type 13). SDL queues
 * them only once switched on ({@code EventDispatcher.setEnabled(SDLEvent.SDL_SYSWMEVENT, true)}).
 * Java reads the part of SDL's message that names the event: on X11 the X event's type
 * ({@code ClientMessage} is 33, ...) and the window it was sent to.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLSysWMEvent extends SDLEvent {
    /** SDL's window-system kind of the message: X11, the only one of SDL on Unix. */
    public static final int SDL_SYSWM_X11 = 0;

    private final int subsystem;
    private final int nativeType;
    private final int window;

    SDLSysWMEvent(int[] r, int o) {
        super(r[o]);
        subsystem = r[o + 1];
        nativeType = r[o + 2];
        window = r[o + 3];
    }

    /**
     * A window-system event to push; SDL copies its message, an X11 event with only its type and
     * window set.
     *
     * @param nativeType the X event type
     * @param window the X window id
     * @return the event
     */
    public static SDLSysWMEvent of(int nativeType, int window) {
        int[] r = typeRecord(SDL_SYSWMEVENT);
        r[2] = nativeType;
        r[3] = window;
        return new SDLSysWMEvent(r, 0);
    }

    /** @return the window system of the message ({@link #SDL_SYSWM_X11}) */
    public int getSubsystem() {
        return subsystem;
    }

    /** @return the window system's own event type (on X11 the {@code XEvent}'s type) */
    public int getNativeType() {
        return nativeType;
    }

    /** @return the window the event was sent to (on X11 the window id, 32 bits) */
    public int getWindow() {
        return window;
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = subsystem;
        r[o + 2] = nativeType;
        r[o + 3] = window;
    }

    @Override
    public String toString() {
        return super.toString() + " native type " + nativeType + " window 0x" + Integer.toHexString(window);
    }
}
