package sdl.event;

import sdl.core.NativeLoader;

/**
 * An SDL event read from an event buffer, and SDL's event-type numbers.
 *
 * <p>{@link #fromHandle(int)} (or {@link EventBuffer#event()}, {@link EventQueue#event(int)}) returns
 * the event class of the type: {@link SDLActiveEvent}, {@link SDLKeyboardEvent},
 * {@link SDLMouseMotionEvent}, {@link SDLMouseButtonEvent}, {@link SDLQuitEvent}, {@link SDLSysWMEvent},
 * {@link SDLResizeEvent}, {@link SDLExposeEvent}, {@link SDLUserEvent} or, for joysticks, the classes
 * of {@code sdl.joystick}. Events of a type without
 * such a class come back as a plain {@code SDLEvent} carrying only the type. Each class has
 * {@code of} methods that build an event to {@link EventQueue#push(SDLEvent) push}.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLEvent {
    static {
        NativeLoader.load();
    }

    /** No event: a poll found the queue empty. */
    public static final int SDL_NOEVENT = 0;
    /** The application gained or lost visibility, focus or the mouse. */
    public static final int SDL_ACTIVEEVENT = 1;
    /** A key was pressed. */
    public static final int SDL_KEYDOWN = 2;
    /** A key was released. */
    public static final int SDL_KEYUP = 3;
    /** The mouse moved. */
    public static final int SDL_MOUSEMOTION = 4;
    /** A mouse button was pressed. */
    public static final int SDL_MOUSEBUTTONDOWN = 5;
    /** A mouse button was released. */
    public static final int SDL_MOUSEBUTTONUP = 6;
    /** A joystick axis moved. */
    public static final int SDL_JOYAXISMOTION = 7;
    /** A joystick trackball moved. */
    public static final int SDL_JOYBALLMOTION = 8;
    /** A joystick hat changed position. */
    public static final int SDL_JOYHATMOTION = 9;
    /** A joystick button was pressed. */
    public static final int SDL_JOYBUTTONDOWN = 10;
    /** A joystick button was released. */
    public static final int SDL_JOYBUTTONUP = 11;
    /** The user asked to quit (for instance by closing the window). */
    public static final int SDL_QUIT = 12;
    /** A window-system specific event. */
    public static final int SDL_SYSWMEVENT = 13;
    /** The user resized the window. */
    public static final int SDL_VIDEORESIZE = 16;
    /** The screen needs to be redrawn. */
    public static final int SDL_VIDEOEXPOSE = 17;
    /** The first of the types left to applications (24 to 31). */
    public static final int SDL_USEREVENT = 24;
    /** The number of event types SDL knows (0 to 31). */
    public static final int SDL_NUMEVENTS = 32;
    /**
     * "Every type", for {@link EventDispatcher#SDLEventState(byte, int)}: 255, which reaches SDL from
     * the Java byte -1.
     */
    public static final int SDL_ALLEVENTS = 0xFF;

    /** SDL's state of a pressed key or button. */
    public static final int SDL_PRESSED = 1;
    /** SDL's state of a released key or button. */
    public static final int SDL_RELEASED = 0;

    /** The event type, SDL's 8-bit number (same bits; read it with {@link #getType()}). */
    byte m_Type;

    /** An empty event, to be filled by the load method of a subclass. */
    protected SDLEvent() {}

    /**
     * An event of a type, for the subclasses that build themselves from a record.
     *
     * @param type the event type, 0 to 255
     */
    protected SDLEvent(int type) {
        m_Type = (byte) type;
    }

    /**
     * An event that carries only its type, to push (a type without a class of its own, for example).
     *
     * @param type an event type, 1 to 31
     * @return the event
     * @throws IllegalArgumentException for a type outside 1 to 31
     */
    public static SDLEvent ofType(int type) {
        if (type < 1 || type >= SDL_NUMEVENTS) {
            throw new IllegalArgumentException("not an event type to push: " + type);
        }
        return fromRecord(typeRecord(type), 0);
    }

    static int[] typeRecord(int type) {
        int[] r = new int[EventQueue.RECORD_INTS];
        r[0] = type;
        return r;
    }

    /** @return the event type, 0 to 255 ({@code SDL_KEYDOWN}, {@code SDL_QUIT}, ...) */
    public final int getType() {
        return Byte.toUnsignedInt(m_Type);
    }

    /**
     * The type byte of an event buffer.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     * @return the type, 0 to 255; 0 for 0 or a handle that names no live buffer
     */
    public static native int getEventType(int handle);

    /**
     * Reads an event buffer into the event class of its type (through one native read of the whole
     * event; prints nothing).
     *
     * @param handle an event buffer handle
     * @return the loaded event, or null when the buffer holds no event (type 0) or the handle names
     *     no live buffer
     */
    public static SDLEvent fromHandle(int handle) {
        int[] record = new int[EventQueue.RECORD_INTS];
        if (EventQueue.readBuffer(handle, record) == SDL_NOEVENT) {
            return null;
        }
        return fromRecord(record, 0);
    }

    /**
     * Builds the event class of a record's type: the one place where a type picks its class.
     *
     * @param record records in {@link EventQueue}'s layout
     * @param offset the index of the record's first int
     * @return the event, or null for type 0; a plain {@code SDLEvent} (type only) for types without a
     *     class of their own
     * @throws IndexOutOfBoundsException when the record does not fit the array
     */
    public static SDLEvent fromRecord(int[] record, int offset) {
        java.util.Objects.checkFromIndexSize(offset, EventQueue.RECORD_INTS, record.length);
        int type = record[offset];
        switch (type) {
            case SDL_NOEVENT:
                return null;
            case SDL_ACTIVEEVENT:
                return new SDLActiveEvent(record, offset);
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                return new SDLKeyboardEvent(record, offset);
            case SDL_MOUSEMOTION:
                return new SDLMouseMotionEvent(record, offset);
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                return new SDLMouseButtonEvent(record, offset);
            case SDL_JOYAXISMOTION:
            case SDL_JOYBALLMOTION:
            case SDL_JOYHATMOTION:
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP:
                return Decoders.fromRecord(record, offset, type);
            case SDL_QUIT:
                return new SDLQuitEvent(record, offset);
            case SDL_SYSWMEVENT:
                return new SDLSysWMEvent(record, offset);
            case SDL_VIDEORESIZE:
                return new SDLResizeEvent(record, offset);
            case SDL_VIDEOEXPOSE:
                return new SDLExposeEvent(record, offset);
            default:
                if (type >= SDL_USEREVENT && type < SDL_NUMEVENTS) {
                    return new SDLUserEvent(record, offset);
                }
                return new SDLEvent(type);
        }
    }

    /**
     * Writes this event as a record ({@link EventQueue}'s layout): the type here, the other slots in
     * the subclasses, which call this first. Slots a type does not use are set to 0.
     *
     * @param record the destination
     * @param offset the index of the record's first int
     */
    protected void encode(int[] record, int offset) {
        java.util.Arrays.fill(record, offset, offset + EventQueue.RECORD_INTS, 0);
        record[offset] = getType();
    }

    /**
     * @param type an event type
     * @return SDL's constant name without its prefix ("KEYDOWN", "QUIT", "USEREVENT+2"), or the number
     */
    public static String typeName(int type) {
        switch (type) {
            case SDL_NOEVENT: return "NOEVENT";
            case SDL_ACTIVEEVENT: return "ACTIVEEVENT";
            case SDL_KEYDOWN: return "KEYDOWN";
            case SDL_KEYUP: return "KEYUP";
            case SDL_MOUSEMOTION: return "MOUSEMOTION";
            case SDL_MOUSEBUTTONDOWN: return "MOUSEBUTTONDOWN";
            case SDL_MOUSEBUTTONUP: return "MOUSEBUTTONUP";
            case SDL_JOYAXISMOTION: return "JOYAXISMOTION";
            case SDL_JOYBALLMOTION: return "JOYBALLMOTION";
            case SDL_JOYHATMOTION: return "JOYHATMOTION";
            case SDL_JOYBUTTONDOWN: return "JOYBUTTONDOWN";
            case SDL_JOYBUTTONUP: return "JOYBUTTONUP";
            case SDL_QUIT: return "QUIT";
            case SDL_SYSWMEVENT: return "SYSWMEVENT";
            case SDL_VIDEORESIZE: return "VIDEORESIZE";
            case SDL_VIDEOEXPOSE: return "VIDEOEXPOSE";
            default:
                if (type > SDL_USEREVENT && type < SDL_NUMEVENTS) {
                    return "USEREVENT+" + (type - SDL_USEREVENT);
                }
                return type == SDL_USEREVENT ? "USEREVENT" : Integer.toString(type);
        }
    }

    @Override
    public String toString() {
        return typeName(getType());
    }

    /**
     * The decoders other packages provide (the joystick events' classes), found once by {@link
     * java.util.ServiceLoader}: on the module path through the module's {@code provides}, on the
     * class path through the jar's {@code META-INF/services}.
     */
    private static final class Decoders {
        private static final EventDecoder[] ALL = java.util.ServiceLoader
                .load(EventDecoder.class, SDLEvent.class.getClassLoader()).stream()
                .map(java.util.ServiceLoader.Provider::get).toArray(EventDecoder[]::new);

        static SDLEvent fromRecord(int[] record, int offset, int type) {
            for (EventDecoder d : ALL) {
                SDLEvent e = d.fromRecord(record, offset);
                if (e != null) {
                    return e;
                }
            }
            return new SDLEvent(type);
        }
    }
}
