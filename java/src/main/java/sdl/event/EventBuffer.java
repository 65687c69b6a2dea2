package sdl.event;

import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * An event buffer: native memory holding one SDL event. Close it when done; a polling loop reuses one
 * buffer for every poll. Nothing here prints. {@link EventQueue} reads many events per call and is the
 * faster way to read a stream of events.
 *
 * <pre>{@code
 * try (EventBuffer buffer = EventBuffer.pollNew()) {
 *     while (running) {
 *         while (buffer.poll()) {
 *             SDLEvent e = buffer.event();
 *             ...
 *         }
 *     }
 * }
 * }</pre>
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class EventBuffer extends NativeResource {
    static {
        QuitSignals.install();
    }

    private EventBuffer(int handle) {
        super(handle, SDLCustomEvent::freeEvent);
    }

    /**
     * Polls once into a new buffer.
     *
     * @return the buffer, of type 0 when no event was pending
     * @throws SDLException when no buffer can be allocated
     */
    public static EventBuffer pollNew() {
        return of(EventQueue.pollBuffer(0));
    }

    /**
     * Waits for the next event (see {@link EventDispatcher#SDLWaitEvent()}).
     *
     * @return a new buffer holding it
     * @throws SDLException when no buffer can be allocated
     */
    public static EventBuffer waitNext() {
        return of(EventDispatcher.SDLWaitEvent());
    }

    /**
     * A new buffer holding a user event of type 24 and code 0, without data, ready to {@link #push()}.
     *
     * @return the buffer
     * @throws SDLException when no buffer can be allocated
     */
    public static EventBuffer newUserEvent() {
        return of(SDLUserEvent.createHandle());
    }

    /**
     * Takes ownership of a buffer handle from one of the natives.
     *
     * @param handle an event buffer handle; this object frees it on close
     * @return the owner
     * @throws SDLException when the handle is 0 (the natives' failure value)
     */
    public static EventBuffer of(int handle) {
        if (handle == 0) {
            throw new SDLException("no event buffer");
        }
        return new EventBuffer(handle);
    }

    /**
     * Takes the next pending event into this buffer.
     *
     * @return true when an event came, false when the queue was empty (type 0)
     */
    public boolean poll() {
        int h = handle();
        if (EventQueue.pollBuffer(h) != h) {
            throw new IllegalStateException("event buffer is no longer live");
        }
        return type() != SDLEvent.SDL_NOEVENT;
    }

    /** Appends a copy of this buffer's event to SDL's queue (dropped when the queue is full). */
    public void push() {
        EventDispatcher.SDLPushEvent(handle());
    }

    /** @return the event type, 0 to 255; 0 after a poll that found nothing */
    public int type() {
        return SDLEvent.getEventType(handle());
    }

    /**
     * @return the event read into the class of its type, or null for type 0
     * @see SDLEvent#fromHandle(int)
     */
    public SDLEvent event() {
        return SDLEvent.fromHandle(handle());
    }
}
