package sdl.event;

import sdl.core.NativeLoader;

/**
 * SDL's event queue: wait for, poll and push events, and switch the queueing of event types on and
 * off. The queue is filled by SDL's video subsystem, so start it first
 * ({@code Main.SDLInit(Main.SDL_INIT_VIDEO)}); without it polls find nothing and pushes are dropped.
 *
 * <p>The natives deal in event buffer handles; {@link EventBuffer} owns one and closes it. A typical
 * loop polls into one reused buffer:
 *
 * <pre>{@code
 * try (EventBuffer buffer = EventBuffer.pollNew()) {
 *     do {
 *         SDLEvent e = buffer.event();
 *         if (e instanceof SDLKeyboardEvent) { ... }
 *     } while (buffer.poll());
 * }
 * }</pre>
 *
 * <p>{@link #SDLPollEvent(int)} prints trace text to standard output on every call. The face reads
 * events in batches through {@link EventQueue}, or one at a time through {@link EventBuffer}; both
 * print nothing.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class EventDispatcher {
    static {
        NativeLoader.load();
        QuitSignals.install();
    }

    /** {@link #SDLEventState(byte, int)}: only report the current state. */
    public static final int SDL_QUERY = -1;
    /** {@link #SDLEventState(byte, int)}: drop events of the type. */
    public static final int SDL_IGNORE = 0;
    /** Same as {@link #SDL_IGNORE}. */
    public static final int SDL_DISABLE = 0;
    /** {@link #SDLEventState(byte, int)}: queue events of the type. */
    public static final int SDL_ENABLE = 1;

    private EventDispatcher() {}

    /**
     * Waits for the next event and moves it into a new buffer; free it with
     * {@link SDLCustomEvent#freeEvent(int)}. Returns at once with a buffer of type 0 when SDL cannot
     * wait (its video subsystem is not running).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link EventQueue#waitNext()}.
     *
     * @return a new event buffer handle, or 0 when no buffer could be allocated
     */
    public static native int SDLWaitEvent();

    /**
     * Takes the next event, if there is one, into a buffer: the type byte is set to 0 first, so type 0
     * afterwards means the queue was empty (the other bytes keep the previous event).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link EventQueue#drain()}.
     *
     * @param handle the buffer to fill, or 0 for a new one
     * @return the buffer's handle (the one given, or a new one); 0 when a new buffer could not be
     *     allocated or the handle names no live buffer
     */
    public static native int SDLPollEvent(int handle);

    /**
     * Appends a copy of the buffer's event to SDL's queue; the buffer stays the caller's. SDL drops the
     * event when its queue is full (127 events).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * EventQueue#push(SDLEvent)}.
     *
     * @param handle an event buffer handle
     * @return the handle, or 0 when it is 0 or names no live buffer (nothing is pushed)
     */
    public static native int SDLPushEvent(int handle);

    /**
     * Sets or queries whether SDL queues events of a type.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param type the event type as a byte; -1 (255) means every type
     * @param state {@link #SDL_QUERY}, {@link #SDL_IGNORE} or {@link #SDL_ENABLE}
     * @return the state before the call: 0 ignored, 1 enabled (SDL may report other non-zero values,
     *     which mean enabled); 0 for a type that SDL does not have (32 to 254)
     */
    public static native int SDLEventState(byte type, int state);

    /**
     * @param type an event type, 0 to 31
     * @return true when SDL queues events of the type
     */
    public static boolean isEnabled(int type) {
        return SDLEventState(eventType(type), SDL_QUERY) != SDL_IGNORE;
    }

    /**
     * Switches the queueing of an event type on or off; switching off drops the queued events of it.
     *
     * @param type an event type, 0 to 31, or {@link SDLEvent#SDL_ALLEVENTS}
     * @param enabled true to queue events of the type
     */
    public static void setEnabled(int type, boolean enabled) {
        SDLEventState(eventType(type), enabled ? SDL_ENABLE : SDL_IGNORE);
    }

    private static byte eventType(int type) {
        if ((type < 0 || type >= SDLEvent.SDL_NUMEVENTS) && type != SDLEvent.SDL_ALLEVENTS) {
            throw new IllegalArgumentException("not an SDL event type: " + type);
        }
        return (byte) type;
    }
}
