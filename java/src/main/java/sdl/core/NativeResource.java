package sdl.core;

import java.util.concurrent.atomic.AtomicInteger;

/**
 * Base of the Java objects that own one native handle. Closing releases the handle once; a second
 * close does nothing, and any use after close throws {@link IllegalStateException} instead of
 * passing a dead handle to the library.
 */
public abstract class NativeResource implements AutoCloseable {
    private final AtomicInteger handle;

    /**
     * @param handle the native handle this object owns; 0 or -1 is refused
     * @throws SDLException when the handle is 0 or -1 (the natives' failure values)
     */
    protected NativeResource(int handle) {
        if (handle == 0 || handle == -1) {
            throw new SDLException(getClass().getSimpleName() + ": no native object");
        }
        this.handle = new AtomicInteger(handle);
    }

    /**
     * The native handle, for passing to the natives.
     *
     * @return the live handle
     * @throws IllegalStateException when this object is closed
     */
    public final int handle() {
        int h = handle.get();
        if (h == 0) {
            throw new IllegalStateException(getClass().getSimpleName() + " is closed");
        }
        return h;
    }

    /** @return true once {@link #close()} has run */
    public final boolean isClosed() {
        return handle.get() == 0;
    }

    /** Releases the native object; only the first call does anything. */
    @Override
    public final void close() {
        int h = handle.getAndSet(0);
        if (h != 0) {
            release(h);
        }
    }

    /**
     * Frees the native object behind the handle; called exactly once.
     *
     * @param handle the handle being released
     */
    protected abstract void release(int handle);
}
