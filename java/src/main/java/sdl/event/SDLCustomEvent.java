package sdl.event;

import sdl.core.NativeLoader;

/**
 * Releases event buffers. {@link EventBuffer#close()} does this for a buffer it owns.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLCustomEvent {
    static {
        NativeLoader.load();
    }

    private SDLCustomEvent() {}

    /**
     * Frees an event buffer; the handle is dead afterwards. Does nothing for 0 or for a handle that
     * names no live buffer (freed already, or another kind of object).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     */
    public static native void freeEvent(int handle);
}
