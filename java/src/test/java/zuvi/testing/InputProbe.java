package zuvi.testing;

/** Test-only natives that drive SDL directly: a display, the event pump, the pointer, the error text. */
public final class InputProbe {
    static {
        TestLib.load();
    }

    private InputProbe() {}

    /** SDL_SetVideoMode(w, h, 32, SDL_SWSURFACE); true when a display came back. */
    public static native boolean openDisplay(int width, int height);

    /** SDL_PumpEvents, then drains the queue; returns how many events were drained. */
    public static native int pump();

    /** SDL_WarpMouse(x, y). */
    public static native void warpMouse(int x, int y);

    /** SDL_SetError("%s", bytes). */
    public static native void setError(byte[] text);
}
