package sdl.event;

import sdl.core.NativeLoader;

/** Releases event buffers. {@link EventBuffer#close()} does this for a buffer it owns. */
public final class SDLCustomEvent {
    static {
        NativeLoader.load();
    }

    private SDLCustomEvent() {}

    /**
     * Frees an event buffer; the handle is dead afterwards. Does nothing for 0 or for a handle that
     * names no live buffer (freed already, or another kind of object).
     *
     * @param handle an event buffer handle
     */
    public static native void freeEvent(int handle);
}
