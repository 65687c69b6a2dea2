package sdl.core;

import java.lang.ref.PhantomReference;
import java.lang.ref.Reference;
import java.lang.ref.ReferenceQueue;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.IntConsumer;

/**
 * Base of the Java objects that own one native handle. Closing releases the handle once; a second
 * close does nothing, and any use after close throws {@link IllegalStateException} instead of
 * passing a dead handle to the library.
 *
 * <p><b>Forgotten close().</b> An object made with {@link #NativeResource(int, IntConsumer)} that
 * becomes unreachable without being closed still has its native object freed, exactly once. SDL
 * is not thread-safe, so this never happens on the garbage collector's thread: the collector only
 * queues the handle, and the native object is freed on a thread of the program, the next time any
 * of its threads makes or closes such an object (or calls {@link #freeUnreachable()}). Daemon
 * threads of the program (a {@code ForkJoinPool}'s among them) free too; SDL's own threads (the
 * audio callback) never free anything. Closing remains the way to free at a known moment: the
 * collector may take long to notice an unreachable object.
 *
 * <p>Each making or closing is also one of the library's safe points: native objects closed while
 * another thread was still using them are destroyed there, on the calling thread, once nothing
 * uses them any more.
 *
 * <p>With the system property {@code zuvi.warnUnclosed=true}, each object freed this way is
 * reported on standard error with the stack of the code that made it (recording that stack costs
 * time on every object made, so it is off by default).
 */
public abstract class NativeResource implements AutoCloseable {
    private static final boolean WARN = Boolean.getBoolean("zuvi.warnUnclosed");
    private static final ReferenceQueue<NativeResource> UNREACHABLE = new ReferenceQueue<>();
    /** Keeps the trackers of open objects reachable until their object is closed or freed. */
    private static final Set<Tracker> OPEN = ConcurrentHashMap.newKeySet();

    private final AtomicInteger handle;
    private final Tracker tracker;
    private final IntConsumer free;

    static {
        NativeLoader.load();
    }

    /**
     * The library's safe point: destroys, on this thread, native objects closed earlier that no
     * thread uses any more.
     *
     * @return false on SDL's own threads (the audio callback), where nothing may be freed
     */
    private static native boolean safePoint();

    /**
     * Watches one object; holds what freeing its handle needs, never the object itself.
     */
    private static final class Tracker extends PhantomReference<NativeResource> {
        final AtomicInteger handle;
        final IntConsumer free;
        final String kind;
        final Throwable madeAt;

        Tracker(NativeResource owner, AtomicInteger handle, IntConsumer free) {
            super(owner, UNREACHABLE);
            this.handle = handle;
            this.free = free;
            this.kind = owner.getClass().getName();
            this.madeAt = WARN ? new Throwable("made here") : null;
        }
    }

    /**
     * An object whose native object is freed only by {@link #close()}; prefer
     * {@link #NativeResource(int, IntConsumer)}, which also frees it when the object is forgotten.
     *
     * @param handle the native handle this object owns; 0 or -1 is refused
     * @throws SDLException when the handle is 0 or -1 (the natives' failure values)
     */
    protected NativeResource(int handle) {
        this(handle, null);
    }

    /**
     * An object whose native object is freed by {@link #close()} or, when the object becomes
     * unreachable without being closed, on the program's own thread later.
     *
     * @param handle the native handle this object owns; 0 or -1 is refused
     * @param freeHandle frees the native object behind a handle; it must not refer to this object
     *     (a static method such as {@code SDLSurface::freeSurface}); null: freed only by close
     * @throws SDLException when the handle is 0 or -1 (the natives' failure values)
     */
    protected NativeResource(int handle, IntConsumer freeHandle) {
        freeUnreachable();
        if (handle == 0 || handle == -1) {
            throw new SDLException(getClass().getSimpleName() + ": no native object");
        }
        this.handle = new AtomicInteger(handle);
        this.free = freeHandle;
        if (freeHandle != null) {
            tracker = new Tracker(this, this.handle, freeHandle);
            OPEN.add(tracker);
        } else {
            tracker = null;
        }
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
            if (tracker != null) {
                OPEN.remove(tracker);
                tracker.clear();
            }
            release(h);
        }
        freeUnreachable();
    }

    /**
     * Frees the native object behind the handle; called exactly once, by {@link #close()}. By
     * default it calls the free function given to the constructor, which is also what frees a
     * forgotten object, so both ways end the same; an object made without one must override this.
     *
     * @param handle the handle being released
     */
    protected void release(int handle) {
        if (free == null) {
            throw new IllegalStateException(getClass().getSimpleName() + ": no way to free its native object");
        }
        free.accept(handle);
    }

    /**
     * Frees now, on the calling thread, the native objects of every object that the collector found
     * unreachable without having been closed. Making or closing any object does this too. Any
     * thread of the program may call it, daemon threads included; on SDL's own threads (the audio
     * callback), where freeing could wait for the thread itself, it does nothing.
     *
     * @return how many native objects were freed
     */
    public static int freeUnreachable() {
        if (!safePoint()) {
            return 0;
        }
        int freed = 0;
        for (Reference<? extends NativeResource> r; (r = UNREACHABLE.poll()) != null; ) {
            Tracker t = (Tracker) r;
            OPEN.remove(t);
            int h = t.handle.getAndSet(0);
            if (h == 0) {
                continue;
            }
            if (t.madeAt != null) {
                System.err.println("zuvi: a " + t.kind + " was never closed; its native object was freed");
                t.madeAt.printStackTrace();
            }
            try {
                t.free.accept(h);
                freed++;
            } catch (RuntimeException e) {
                // The object is gone either way; its native object could not be freed.
            }
        }
        return freed;
    }

    /**
     * The number of objects made with a free function that are neither closed nor freed yet.
     *
     * @return the count
     */
    public static int openCount() {
        return OPEN.size();
    }
}
