package sdl.event;

import sdl.core.NativeLoader;

/**
 * An SDL event read from an event buffer, and SDL's event-type numbers.
 *
 * <p>{@link #fromHandle(int)} (or {@link EventBuffer#event()}) reads a buffer's type and returns the
 * matching event class, loaded from the buffer: {@link SDLKeyboardEvent}, {@link SDLMouseMotionEvent},
 * {@link SDLMouseButtonEvent}, {@link SDLQuitEvent}, {@link SDLUserEvent} or, for joysticks, the
 * classes of {@code sdl.joystick}. Events of a type without
 * such a class (window activation, resize, expose, ...) come back as a plain
 * {@code SDLEvent} carrying only the type.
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

    SDLEvent(int type) {
        m_Type = (byte) type;
    }

    /** @return the event type, 0 to 255 ({@code SDL_KEYDOWN}, {@code SDL_QUIT}, ...) */
    public final int getType() {
        return Byte.toUnsignedInt(m_Type);
    }

    /**
     * The type byte of an event buffer.
     *
     * @param handle an event buffer handle
     * @return the type, 0 to 255; 0 for 0 or a handle that names no live buffer
     */
    public static native int getEventType(int handle);

    /**
     * Reads an event buffer into the event class of its type.
     *
     * @param handle an event buffer handle
     * @return the loaded event, or null when the buffer holds no event (type 0) or the handle names
     *     no live buffer
     */
    public static SDLEvent fromHandle(int handle) {
        int type = getEventType(handle);
        switch (type) {
            case SDL_NOEVENT:
                return null;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDLKeyboardEvent e = new SDLKeyboardEvent();
                e.loadKeyboardEvent(handle);
                return e;
            }
            case SDL_MOUSEMOTION: {
                SDLMouseMotionEvent e = new SDLMouseMotionEvent();
                e.loadMouseMotionEvent(handle);
                return e;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                SDLMouseButtonEvent e = new SDLMouseButtonEvent();
                e.loadMouseButtonEvent(handle);
                return e;
            }
            case SDL_JOYAXISMOTION:
            case SDL_JOYBALLMOTION:
            case SDL_JOYHATMOTION:
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP:
                return sdl.joystick.JoystickEvents.fromHandle(type, handle);
            case SDL_QUIT: {
                SDLQuitEvent e = new SDLQuitEvent();
                e.loadQuitEvent(handle);
                return e;
            }
            default:
                if (type >= SDL_USEREVENT) {
                    SDLUserEvent e = new SDLUserEvent();
                    e.loadUserEvent(handle);
                    return e;
                }
                return new SDLEvent(type);
        }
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
}
