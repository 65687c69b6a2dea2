package sdl.event;

import sdl.core.NativeLoader;

/**
 * The application gained or lost the mouse, the keyboard focus or its visibility
 * ({@code SDL_ACTIVEEVENT}, type 1), and the application's state ({@code SDL_GetAppState}).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLActiveEvent extends SDLEvent {
    static {
        NativeLoader.load();
    }

    /** The pointer is over the window. */
    public static final int SDL_APPMOUSEFOCUS = 0x01;
    /** The window has the keyboard focus. */
    public static final int SDL_APPINPUTFOCUS = 0x02;
    /** The window is visible (not iconified). */
    public static final int SDL_APPACTIVE = 0x04;

    private final int gain;
    private final int state;

    SDLActiveEvent(int[] r, int o) {
        super(r[o]);
        gain = r[o + 1];
        state = r[o + 2];
    }

    /**
     * An activation event to push.
     *
     * @param gained true when the states were gained, false when lost
     * @param state {@code SDL_APP*} bits, 0 to 255
     * @return the event
     * @throws IllegalArgumentException for a state outside 0 to 255
     */
    public static SDLActiveEvent of(boolean gained, int state) {
        SDLMouseButtonEvent.checkRange("state", state, 0, 255);
        int[] r = typeRecord(SDL_ACTIVEEVENT);
        r[1] = gained ? 1 : 0;
        r[2] = state;
        return new SDLActiveEvent(r, 0);
    }

    /**
     * SDL's state of the application ({@code SDL_GetAppState}), an extension native.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #appState}.
     *
     * @return {@code SDL_APP*} bits; 0 before video starts
     */
    public static native int SDLGetAppState();

    /**
     * @return the application's state now: {@link #SDL_APPMOUSEFOCUS}, {@link #SDL_APPINPUTFOCUS},
     *     {@link #SDL_APPACTIVE} bits
     */
    public static int appState() {
        return SDLGetAppState();
    }

    /** @return true when the states were gained, false when they were lost */
    public boolean isGain() {
        return gain != 0;
    }

    /** @return the states that changed, {@code SDL_APP*} bits */
    public int getState() {
        return state;
    }

    /**
     * @param bits {@code SDL_APP*} bits
     * @return true when any of them changed in this event
     */
    public boolean concerns(int bits) {
        return (state & bits) != 0;
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = gain;
        r[o + 2] = state;
    }

    @Override
    public String toString() {
        return super.toString() + (isGain() ? " gained" : " lost") + " 0x" + Integer.toHexString(state);
    }
}
