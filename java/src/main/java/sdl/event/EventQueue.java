package sdl.event;

import java.util.Objects;
import sdl.core.NativeLoader;
import sdl.core.SDLException;

/**
 * SDL's event queue read in batches: one {@link #drain()} takes every pending event (up to the
 * capacity) into a Java array that this object reuses, and the accessors read them from there
 * without calling native code and without allocating. This is the fast way to read events; it
 * prints nothing.
 *
 * <pre>{@code
 * try (EventQueue events = new EventQueue()) {
 *     while (running) {
 *         int n = events.drain();
 *         for (int i = 0; i < n; i++) {
 *             switch (events.type(i)) {
 *                 case SDLEvent.SDL_KEYDOWN:
 *                     if (events.key(i) == SDLKey.SDLK_ESCAPE) running = false;
 *                     break;
 *                 case SDLEvent.SDL_MOUSEBUTTONDOWN:
 *                     shoot(events.x(i), events.y(i));
 *                     break;
 *                 case SDLEvent.SDL_QUIT:
 *                     running = false;
 *                     break;
 *             }
 *         }
 *         // draw a frame
 *     }
 * }
 * }</pre>
 *
 * <p>{@link #event(int)} gives an event as an object of its class ({@link SDLKeyboardEvent}, ...)
 * when that reads better. SDL fills its queue from the video subsystem: start video first; without
 * it a drain finds nothing and a push is refused.
 *
 * <h2>Records</h2>
 *
 * Each event is {@link #RECORD_INTS} ints in {@link #records()}; int 0 is the type, the others
 * depend on it (unused ones are 0):
 *
 * <table>
 * <caption>Record slots by event type</caption>
 * <tr><th>type</th><th>1</th><th>2</th><th>3</th><th>4</th><th>5</th><th>6</th><th>7</th></tr>
 * <tr><td>ACTIVEEVENT</td><td>gain</td><td>state</td><td></td><td></td><td></td><td></td><td></td></tr>
 * <tr><td>KEYDOWN, KEYUP</td><td>which</td><td>state</td><td>key</td><td>mod</td><td>unicode</td>
 *     <td>scancode</td><td></td></tr>
 * <tr><td>MOUSEMOTION</td><td>which</td><td>state (buttons)</td><td>x</td><td>y</td><td>xrel</td>
 *     <td>yrel</td><td></td></tr>
 * <tr><td>MOUSEBUTTONDOWN, UP</td><td>which</td><td>state</td><td>x</td><td>y</td><td></td><td></td>
 *     <td>button</td></tr>
 * <tr><td>JOYAXISMOTION</td><td>which</td><td></td><td>index (axis)</td><td>value</td><td></td><td></td>
 *     <td></td></tr>
 * <tr><td>JOYBALLMOTION</td><td>which</td><td></td><td>index (ball)</td><td></td><td>xrel</td>
 *     <td>yrel</td><td></td></tr>
 * <tr><td>JOYHATMOTION</td><td>which</td><td></td><td>index (hat)</td><td>value</td><td></td><td></td>
 *     <td></td></tr>
 * <tr><td>JOYBUTTONDOWN, UP</td><td>which</td><td>state</td><td>index (button)</td><td></td><td></td>
 *     <td></td><td></td></tr>
 * <tr><td>SYSWMEVENT</td><td>subsystem</td><td>native type</td><td>window</td><td></td><td></td><td></td>
 *     <td></td></tr>
 * <tr><td>VIDEORESIZE</td><td>width</td><td>height</td><td></td><td></td><td></td><td></td><td></td></tr>
 * <tr><td>USEREVENT to 31</td><td>code</td><td>data1</td><td>data2</td><td></td><td></td><td></td>
 *     <td></td></tr>
 * </table>
 *
 * <p>Signed SDL fields (xrel, yrel, a joystick axis value) keep their sign; unsigned ones (x, y,
 * unicode) are 0 to 65535. User-event data is the handle of the library object the pointer names,
 * else 0. A window-system event carries the subsystem (0, X11), the X event's type and window of
 * SDL's message. QUIT and VIDEOEXPOSE carry only their type.
 *
 * <p>An {@code EventQueue} is for one thread at a time. It owns no native memory; closing it drops
 * the events it holds and refuses further use.
 */
public final class EventQueue implements AutoCloseable {
    static {
        NativeLoader.load();
        QuitSignals.install();
    }

    /** Ints per event record. */
    public static final int RECORD_INTS = 8;
    /** The capacity of {@link #EventQueue()}: more than SDL's queue ever holds (127 events). */
    public static final int DEFAULT_CAPACITY = 128;
    /** The largest capacity a queue can have. */
    public static final int MAX_CAPACITY = 1 << 16;
    /** {@link #setTypeMask(int)}: every type passes. */
    public static final int ALL_TYPES = -1;

    private final int capacity;
    private final int[] records;
    private final int[] scratch = new int[RECORD_INTS];
    private int count;
    /** Events posted and not yet pushed, at most {@link #DEFAULT_CAPACITY}. */
    private final int[] posted = new int[DEFAULT_CAPACITY * RECORD_INTS];
    private int postedCount;
    private EventFilter filter;
    private boolean closed;

    /** A queue reader of {@link #DEFAULT_CAPACITY} events. */
    public EventQueue() {
        this(DEFAULT_CAPACITY);
    }

    /**
     * @param capacity the most events one {@link #drain()} takes, 1 to {@link #MAX_CAPACITY}
     * @throws IllegalArgumentException for a capacity outside that range
     */
    public EventQueue(int capacity) {
        if (capacity < 1 || capacity > MAX_CAPACITY) {
            throw new IllegalArgumentException("event queue capacity " + capacity + " is not 1 to " + MAX_CAPACITY);
        }
        this.capacity = capacity;
        this.records = new int[capacity * RECORD_INTS];
    }

    // ---- natives (extensions; none prints) ----------------------------------

    /**
     * Takes up to max pending events from SDL's queue (after one {@code SDL_PumpEvents}) into records,
     * {@link #RECORD_INTS} ints each, from index 0.
     *
     * @param records the destination
     * @param max the most events to take; records must hold that many records
     * @return the number taken; 0 when none was pending or SDL's queue is not running
     * @throws RuntimeException when records is null or too short for max records, or max is negative
     */
    static native int drainRecords(int[] records, int max);

    /**
     * Appends count events, built from records, to SDL's queue, in order, until SDL refuses one (its
     * queue holds 127).
     *
     * @param records the events, {@link #RECORD_INTS} ints each
     * @param count the number of records
     * @return the number SDL took, or -1 when SDL's queue is not running (or video is starting or
     *     stopping on another thread)
     * @throws RuntimeException when records is null or too short, count is negative, or a record's
     *     type is outside 1 to 31 (then nothing is pushed)
     */
    static native int pushRecords(int[] records, int count);

    /**
     * Appends one event, given as the eight ints of its record, to SDL's queue.
     *
     * @param type the event type, 1 to 31
     * @param s1 record slot 1
     * @param s2 record slot 2
     * @param s3 record slot 3
     * @param s4 record slot 4
     * @param s5 record slot 5
     * @param s6 record slot 6
     * @param s7 record slot 7
     * @return 1 when SDL took it, 0 when its queue was full, -1 when its queue is not running (or video
     *     is starting or stopping on another thread)
     * @throws RuntimeException for a type outside 1 to 31 (nothing is pushed)
     */
    static native int pushEvent(int type, int s1, int s2, int s3, int s4, int s5, int s6, int s7);

    /**
     * One step of a wait: pumps SDL's events and looks for one, waiting up to ms (at most 10)
     * milliseconds once when there is none.
     *
     * @param ms the longest pause, 0 to only look
     * @return 1 when an event is pending, 0 when none is, -1 when SDL's queue is not running
     */
    static native int waitSlice(int ms);

    /**
     * {@link EventDispatcher#SDLPollEvent(int)} without its trace text: the same buffer handling and
     * result.
     *
     * @param handle a buffer, or 0 for a new one
     * @return the buffer's handle, or 0
     */
    static native int pollBuffer(int handle);

    /**
     * Reads an event buffer into one record.
     *
     * @param handle an event buffer handle
     * @param record receives the record; at least {@link #RECORD_INTS} ints
     * @return the event's type; 0, writing nothing, for a handle that names no live buffer
     * @throws RuntimeException when record is null or too short
     */
    static native int readBuffer(int handle, int[] record);

    /**
     * @return the type mask SDL applies, -1 (every type) while none is set
     */
    static native int typeMask();

    /**
     * Sets the type mask through SDL's event filter.
     *
     * @param mask bit t set lets events of type t into the queue; -1 removes the filter
     * @return the mask before
     */
    static native int setTypeMask(int mask);

    // ---- reading -------------------------------------------------------------

    /**
     * Replaces the held events by every pending one, up to the capacity (the rest stay queued for the
     * next drain), then drops those that the {@link #setFilter(EventFilter) filter} refuses. An
     * exception from the filter comes out of this call; the events kept until then stay held.
     * Events {@link #post(SDLEvent) posted} through this queue are pushed first.
     *
     * @return the number of events now held, 0 when none was pending (or video is not running)
     * @throws SDLException when events were posted and SDL's queue is not running
     * @throws IllegalStateException when this queue is closed
     */
    public int drain() {
        checkOpen();
        if (postedCount > 0) {
            flush();
        }
        int n = drainRecords(records, capacity);
        count = n;
        if (filter != null && n > 0) {
            applyFilter();
        }
        return count;
    }

    private void applyFilter() {
        int n = count;
        int kept = 0;
        try {
            for (int i = 0; i < n; i++) {
                // The filter sees the event at its final index, so it may read it through the accessors.
                if (kept != i) {
                    System.arraycopy(records, i * RECORD_INTS, records, kept * RECORD_INTS, RECORD_INTS);
                }
                count = kept + 1;
                if (filter.keep(this, kept)) {
                    kept++;
                }
            }
        } finally {
            // A filter that throws keeps what it had kept; the event it threw on and the rest are gone.
            count = kept;
        }
    }

    /**
     * Waits until an event is pending, then drains.
     *
     * @return the number of events held, at least 1 unless a filter refused them all
     * @throws SDLException when SDL's queue is not running (video not started), which would wait for
     *     ever
     * @throws IllegalStateException when this queue is closed
     */
    public int waitNext() {
        checkOpen();
        if (postedCount > 0) {
            flush();
        }
        while (true) {
            int r = waitSlice(10);
            if (r < 0) {
                throw notRunning("waitNext");
            }
            if (r > 0) {
                return drain();
            }
        }
    }

    /**
     * Waits at most timeoutMillis for an event, then drains.
     *
     * @param timeoutMillis the longest wait in milliseconds; 0 only looks
     * @return the number of events held; 0 when none came in time
     * @throws IllegalArgumentException for a negative timeout
     * @throws SDLException when SDL's queue is not running (video not started, or starting or stopping
     *     on another thread)
     * @throws IllegalStateException when this queue is closed
     */
    public int waitNext(long timeoutMillis) {
        checkOpen();
        if (timeoutMillis < 0) {
            throw new IllegalArgumentException("negative timeout " + timeoutMillis);
        }
        if (postedCount > 0) {
            flush();
        }
        // Waits past a century are waits for ever; the clamp keeps the deadline from overflowing.
        long deadline = System.nanoTime() + Math.min(timeoutMillis, Long.MAX_VALUE / 4_000_000L) * 1_000_000L;
        while (true) {
            long left = (deadline - System.nanoTime()) / 1_000_000L;
            int r = waitSlice((int) Math.max(0, Math.min(10, left)));
            if (r < 0) {
                throw notRunning("waitNext");
            }
            if (r > 0) {
                return drain();
            }
            if (left <= 0) {
                count = 0;
                return 0;
            }
        }
    }

    private static SDLException notRunning(String op) {
        return new SDLException(op + ": SDL's event queue is not running (start video first)");
    }

    /** @return the number of events held since the last drain */
    public int size() {
        return count;
    }

    /** @return the most events one drain takes */
    public int capacity() {
        return capacity;
    }

    /**
     * The records array itself ({@link #size()} records of {@link #RECORD_INTS} ints from index 0); it
     * is overwritten by the next drain.
     *
     * @return the array this queue drains into
     */
    public int[] records() {
        return records;
    }

    private int slot(int i, int slot) {
        return records[Objects.checkIndex(i, count) * RECORD_INTS + slot];
    }

    /**
     * @param i an index below {@link #size()}
     * @return event i's type ({@link SDLEvent#SDL_KEYDOWN}, ...)
     * @throws IndexOutOfBoundsException for an index outside 0 to size() - 1 (as every accessor)
     */
    public int type(int i) {
        return slot(i, 0);
    }

    /**
     * @param i an event index
     * @return the device index of a key, mouse or joystick event
     */
    public int which(int i) {
        return slot(i, 1);
    }

    /**
     * @param i an event index
     * @return {@link SDLEvent#SDL_PRESSED} or {@link SDLEvent#SDL_RELEASED} for keys and buttons; the
     *     buttons held for a motion; the {@code SDL_APP*} bits of an activation event
     */
    public int state(int i) {
        return slot(i, 2);
    }

    /**
     * @param i an event index
     * @return true for a key or button press
     */
    public boolean pressed(int i) {
        return slot(i, 2) == SDLEvent.SDL_PRESSED;
    }

    /**
     * @param i an event index
     * @return the SDLK_ key code of a key event
     */
    public int key(int i) {
        return slot(i, 3);
    }

    /**
     * @param i an event index
     * @return the KMOD_ bits of a key event
     */
    public int mod(int i) {
        return slot(i, 4);
    }

    /**
     * @param i an event index
     * @return the character of a key event while Unicode translation is on, else 0
     */
    public char unicode(int i) {
        return (char) slot(i, 5);
    }

    /**
     * @param i an event index
     * @return the hardware scan code of a key event, 0 to 255
     */
    public int scanCode(int i) {
        return slot(i, 6);
    }

    /**
     * @param i an event index
     * @return the pointer's x of a motion or button event
     */
    public int x(int i) {
        return slot(i, 3);
    }

    /**
     * @param i an event index
     * @return the pointer's y of a motion or button event
     */
    public int y(int i) {
        return slot(i, 4);
    }

    /**
     * @param i an event index
     * @return the horizontal move of a mouse motion or joystick ball event
     */
    public int xrel(int i) {
        return slot(i, 5);
    }

    /**
     * @param i an event index
     * @return the vertical move of a mouse motion or joystick ball event
     */
    public int yrel(int i) {
        return slot(i, 6);
    }

    /**
     * @param i an event index
     * @return the button number of a mouse button event ({@link SDLMouse#SDL_BUTTON_LEFT}, ...)
     */
    public int button(int i) {
        return slot(i, 7);
    }

    /**
     * @param i an event index
     * @return the axis, ball, hat or button number of a joystick event
     */
    public int index(int i) {
        return slot(i, 3);
    }

    /**
     * @param i an event index
     * @return the position of a joystick axis (-32768 to 32767) or hat (its {@code SDL_HAT_} bits)
     */
    public int value(int i) {
        return slot(i, 4);
    }

    /**
     * @param i an event index
     * @return 1 when an activation event gained its states, 0 when it lost them
     */
    public int gain(int i) {
        return slot(i, 1);
    }

    /**
     * @param i an event index
     * @return the new width of a resize event
     */
    public int width(int i) {
        return slot(i, 1);
    }

    /**
     * @param i an event index
     * @return the new height of a resize event
     */
    public int height(int i) {
        return slot(i, 2);
    }

    /**
     * @param i an event index
     * @return the code of a user event
     */
    public int code(int i) {
        return slot(i, 1);
    }

    /**
     * @param i an event index
     * @return the handle of the library object a user event's first data pointer names, else 0
     */
    public int data1(int i) {
        return slot(i, 2);
    }

    /**
     * @param i an event index
     * @return as {@link #data1(int)}, for the second pointer
     */
    public int data2(int i) {
        return slot(i, 3);
    }

    /**
     * Event i as an object of its class (see {@link SDLEvent#fromRecord(int[], int)}); a new object on
     * each call.
     *
     * @param i an event index
     * @return the event
     */
    public SDLEvent event(int i) {
        return SDLEvent.fromRecord(records, Objects.checkIndex(i, count) * RECORD_INTS);
    }

    // ---- pushing -------------------------------------------------------------

    /**
     * Appends an event of any type to SDL's queue (SDL copies it). Pushed events reach the queue
     * even when the {@link #setTypeMask(int) type mask} excludes their type: SDL applies its filter
     * only to the events it makes itself.
     *
     * @param event the event, of a type from 1 to 31 (built with the {@code of} methods of the event
     *     classes, or read earlier)
     * @return true when SDL queued it, false when its queue was full (127 events)
     * @throws IllegalArgumentException for an event of type 0 or above 31
     * @throws SDLException when SDL's queue is not running (video not started, or starting or stopping
     *     on another thread)
     * @throws IllegalStateException when this queue is closed
     */
    public boolean push(SDLEvent event) {
        checkOpen();
        Objects.requireNonNull(event, "event");
        int type = event.getType();
        if (type < 1 || type >= SDLEvent.SDL_NUMEVENTS) {
            throw new IllegalArgumentException("cannot push an event of type " + type + " (types are 1 to 31)");
        }
        int[] s = scratch;
        event.encode(s, 0);
        int r = pushEvent(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
        if (r < 0) {
            throw notRunning("push");
        }
        return r == 1;
    }

    /**
     * Queues an event of any type to be pushed with this queue's next {@link #drain()},
     * {@link #waitNext()} or {@link #flush()}, in one native call for all posted events: the cheap
     * way to script input. Other threads see the event only once it is pushed; use
     * {@link #push(SDLEvent)} to wake a thread waiting for it. Posting more than
     * {@link #DEFAULT_CAPACITY} events pushes the earlier ones first.
     *
     * @param event the event, of a type from 1 to 31
     * @throws IllegalArgumentException for an event of type 0 or above 31
     * @throws SDLException when a push this makes finds SDL's queue not running
     * @throws IllegalStateException when this queue is closed
     */
    public void post(SDLEvent event) {
        checkOpen();
        Objects.requireNonNull(event, "event");
        int type = event.getType();
        if (type < 1 || type >= SDLEvent.SDL_NUMEVENTS) {
            throw new IllegalArgumentException("cannot post an event of type " + type + " (types are 1 to 31)");
        }
        if (postedCount == DEFAULT_CAPACITY) {
            flush();
        }
        event.encode(posted, postedCount * RECORD_INTS);
        postedCount++;
    }

    /**
     * Pushes the {@link #post(SDLEvent) posted} events, in order, until SDL's queue is full; the rest
     * are dropped, as SDL drops pushes to a full queue.
     *
     * @return the number SDL queued
     * @throws SDLException when SDL's queue is not running (the posted events are dropped)
     * @throws IllegalStateException when this queue is closed
     */
    public int flush() {
        checkOpen();
        int n = postedCount;
        postedCount = 0;
        if (n == 0) {
            return 0;
        }
        int r = pushRecords(posted, n);
        if (r < 0) {
            throw notRunning("flush");
        }
        return r;
    }

    /** @return the number of events posted and not yet pushed */
    public int postedCount() {
        return postedCount;
    }

    /**
     * Appends events given as records (the layout above) to SDL's queue, in order, until SDL's queue
     * is full.
     *
     * @param events the records
     * @param n the number of records to push
     * @return the number SDL queued
     * @throws IllegalArgumentException when events holds fewer than n records, n is negative, or a
     *     record's type is outside 1 to 31 (nothing is pushed then)
     * @throws SDLException when SDL's queue is not running
     * @throws IllegalStateException when this queue is closed
     */
    public int push(int[] events, int n) {
        checkOpen();
        Objects.requireNonNull(events, "events");
        if (n < 0 || n > events.length / RECORD_INTS) {
            throw new IllegalArgumentException(n + " records do not fit an array of " + events.length + " ints");
        }
        for (int i = 0; i < n; i++) {
            int type = events[i * RECORD_INTS];
            if (type < 1 || type >= SDLEvent.SDL_NUMEVENTS) {
                throw new IllegalArgumentException("record " + i + " has type " + type + " (types are 1 to 31)");
            }
        }
        int r = pushRecords(events, n);
        if (r < 0) {
            throw notRunning("push");
        }
        return r;
    }

    // ---- filters -------------------------------------------------------------

    /**
     * Sets a filter that {@link #drain()} applies on the calling thread, after taking the events from
     * SDL: events it refuses are dropped. It never runs inside SDL. Null removes it.
     *
     * @param filter the filter, or null
     */
    public void setFilter(EventFilter filter) {
        this.filter = filter;
    }

    /** @return the filter {@link #drain()} applies, or null */
    public EventFilter getFilter() {
        return filter;
    }

    /**
     * Lets only the event types whose bits are set into SDL's queue, through SDL's own event filter
     * (a native test of one bit; no Java runs inside SDL). SDL still updates the keyboard and mouse
     * state for events it drops. The mask holds for the whole program and lasts until SDL's event
     * loop starts again (the next {@code SDL_Init} of video).
     *
     * <p>SDL empties its queue whenever its filter is installed: the first mask that keeps a type
     * out (after each start of video) drops the events pending then. Later masks, and
     * {@link #ALL_TYPES}, only change the bits. While video starts or stops on another thread the
     * filter cannot be installed, and {@link #eventTypeMask()} says so.
     *
     * @param mask bit t lets type t through ({@link #typeBit(int)}); {@link #ALL_TYPES} removes the
     *     filter
     * @return the mask before
     */
    public static int setEventTypeMask(int mask) {
        return setTypeMask(mask);
    }

    /** @return the mask SDL applies now, {@link #ALL_TYPES} when every type passes */
    public static int eventTypeMask() {
        return typeMask();
    }

    /**
     * @param type an event type, 0 to 31
     * @return its bit in a type mask
     * @throws IllegalArgumentException for a type outside 0 to 31
     */
    public static int typeBit(int type) {
        if (type < 0 || type >= SDLEvent.SDL_NUMEVENTS) {
            throw new IllegalArgumentException("not an SDL event type: " + type);
        }
        return 1 << type;
    }

    // ---- life ----------------------------------------------------------------

    private void checkOpen() {
        if (closed) {
            throw new IllegalStateException("EventQueue is closed");
        }
    }

    /**
     * Drops the held events and the posted ones not yet pushed; later drains and pushes throw
     * {@link IllegalStateException}.
     */
    @Override
    public void close() {
        closed = true;
        count = 0;
        postedCount = 0;
        filter = null;
    }
}
