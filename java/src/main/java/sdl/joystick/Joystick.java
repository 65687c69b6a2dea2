package sdl.joystick;

import java.util.ArrayList;
import java.util.List;
import sdl.core.NativeLoader;
import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * An opened joystick (SDL 1.2's joystick API): its axes, trackballs, hats and buttons. Start SDL
 * with {@code Main.SDL_INIT_JOYSTICK} first.
 *
 * <pre>{@code
 * Main.init(Main.SDL_INIT_VIDEO | Main.SDL_INIT_JOYSTICK);
 * if (Joystick.count() > 0) {
 *     try (Joystick pad = Joystick.open(0)) {
 *         Joystick.update();
 *         int x = pad.axis(0);               // -32768 to 32767
 *         boolean fire = pad.button(0);
 *     }
 * }
 * }</pre>
 *
 * <p>State is read as of the last {@link #update()} (or event poll, while joystick events are
 * enabled with {@link #setEventsEnabled}). Joystick events arrive on SDL's queue as {@link
 * JoyAxisEvent}, {@link JoyBallEvent}, {@link JoyHatEvent} and {@link JoyButtonEvent}. Stopping the
 * joystick subsystem (or SDL) closes every joystick: using one afterwards throws {@link
 * IllegalStateException}, as after {@link #close()}.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class Joystick extends NativeResource {
    static {
        NativeLoader.load();
    }

    /** Hat centred. */
    public static final int SDL_HAT_CENTERED = 0x00;
    /** Hat up. */
    public static final int SDL_HAT_UP = 0x01;
    /** Hat right. */
    public static final int SDL_HAT_RIGHT = 0x02;
    /** Hat down. */
    public static final int SDL_HAT_DOWN = 0x04;
    /** Hat left. */
    public static final int SDL_HAT_LEFT = 0x08;
    /** Hat up and right. */
    public static final int SDL_HAT_RIGHTUP = SDL_HAT_RIGHT | SDL_HAT_UP;
    /** Hat down and right. */
    public static final int SDL_HAT_RIGHTDOWN = SDL_HAT_RIGHT | SDL_HAT_DOWN;
    /** Hat up and left. */
    public static final int SDL_HAT_LEFTUP = SDL_HAT_LEFT | SDL_HAT_UP;
    /** Hat down and left. */
    public static final int SDL_HAT_LEFTDOWN = SDL_HAT_LEFT | SDL_HAT_DOWN;

    /** {@link #SDLJoystickEventState}: ask the current state. */
    public static final int SDL_QUERY = -1;
    /** {@link #SDLJoystickEventState}: no joystick events on the queue. */
    public static final int SDL_IGNORE = 0;
    /** {@link #SDLJoystickEventState}: joystick events on the queue. */
    public static final int SDL_ENABLE = 1;

    // ---- Natives ----------------------------------------------------------------------------

    /**
     * @return the number of joysticks, 0 when the joystick subsystem is not running
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #count()}.
     */
    public static native int SDLNumJoysticks();

    /**
     * @param index the device index, 0 to count - 1
     * @return the device's name, or null for an index with no joystick
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #name(int)}.
     */
    public static native String SDLJoystickName(int index);

    /**
     * @param index the device index, 0 to count - 1
     * @return 1 when the joystick at index is open, else 0
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLJoystickOpened(int index);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #open(int)}.
     *
     * @param index the device index, 0 to count - 1
     * @return the handle of a new open joystick
     * @throws SDLException naming the index and the reason when it cannot be opened
     */
    public static native int SDLJoystickOpen(int index);

    /**
     * Closes a joystick handle; a handle that names no open joystick is ignored.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle the joystick's handle
     */
    public static native void freeJoystick(int handle);

    /**
     * @param handle the joystick's handle
     * @return the device index of an open joystick
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLJoystickIndex(int handle);

    /**
     * @param handle the joystick's handle
     * @return the number of axes
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLJoystickNumAxes(int handle);

    /**
     * @param handle the joystick's handle
     * @return the number of trackballs
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLJoystickNumBalls(int handle);

    /**
     * @param handle the joystick's handle
     * @return the number of hats
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLJoystickNumHats(int handle);

    /**
     * @param handle the joystick's handle
     * @return the number of buttons
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLJoystickNumButtons(int handle);

    /**
     * @param handle the joystick's handle
     * @param axis the axis number
     * @return an axis position, -32768 to 32767
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLJoystickGetAxis(int handle, int axis);

    /**
     * @param handle the joystick's handle
     * @param hat the hat number
     * @return a hat position ({@link #SDL_HAT_UP}, ... combined)
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLJoystickGetHat(int handle, int hat);

    /**
     * @param handle the joystick's handle
     * @param button the button number
     * @return 1 while a button is pressed, else 0
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLJoystickGetButton(int handle, int button);

    /**
     * Reads a trackball's motion since the last read into {@code motion} (dx, dy).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle the joystick's handle
     * @param ball the ball number
     * @param motion receives {dx, dy}
     * @return 0, or -1 when SDL fails
     */
    public static native int SDLJoystickGetBall(int handle, int ball, int[] motion);

    /**
     * Reads every open joystick's state (does nothing while the joystick subsystem is down).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #update()}.
     */
    public static native void SDLJoystickUpdate();

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * #setEventsEnabled(boolean)}.
     *
     * @param state {@link #SDL_QUERY}, {@link #SDL_IGNORE} or {@link #SDL_ENABLE}
     * @return the state after the call
     */
    public static native int SDLJoystickEventState(int state);

    // ---- Face -------------------------------------------------------------------------------

    private final int index;
    private final String name;

    private Joystick(int handle, int index, String name) {
        super(handle, Joystick::freeJoystick);
        this.index = index;
        this.name = name;
    }

    /** @return the number of joysticks attached (0 while the joystick subsystem is down) */
    public static int count() {
        return SDLNumJoysticks();
    }

    /**
     * The name of one attached joystick.
     *
     * @param index 0 to {@link #count()} - 1
     * @return its name (empty when the driver gives none)
     * @throws IllegalArgumentException for an index no joystick has
     */
    public static String name(int index) {
        int n = count();
        if (index < 0 || index >= n) {
            throw new IllegalArgumentException("no joystick " + index + ": " + n + " attached");
        }
        String s = SDLJoystickName(index);
        return s == null ? "" : s;
    }

    /**
     * The names of all attached joysticks, by index.
     *
     * @return the names; an empty list without joysticks
     */
    public static List<String> names() {
        List<String> out = new ArrayList<>();
        for (int i = 0, n = count(); i < n; i++) {
            String s = SDLJoystickName(i);
            out.add(s == null ? "" : s);
        }
        return out;
    }

    /**
     * Opens a joystick.
     *
     * @param index 0 to {@link #count()} - 1
     * @return the open joystick; close it when done
     * @throws SDLException naming the index and SDL's reason when it cannot be opened
     */
    public static Joystick open(int index) {
        int h = SDLJoystickOpen(index);
        String n = SDLJoystickName(index);
        return new Joystick(h, index, n == null ? "" : n);
    }

    /** Reads every open joystick's current state. */
    public static void update() {
        SDLJoystickUpdate();
    }

    /**
     * Turns joystick events on SDL's queue on or off.
     *
     * @param enabled true to deliver joystick events
     */
    public static void setEventsEnabled(boolean enabled) {
        SDLJoystickEventState(enabled ? SDL_ENABLE : SDL_IGNORE);
    }

    /** @return whether joystick events are delivered */
    public static boolean eventsEnabled() {
        return SDLJoystickEventState(SDL_QUERY) == SDL_ENABLE;
    }

    /** @return the device index this joystick was opened at */
    public int index() {
        return index;
    }

    /** @return the device name as SDL reported it at open */
    public String name() {
        return name;
    }

    /** @return the number of axes */
    public int axes() {
        return SDLJoystickNumAxes(handle());
    }

    /** @return the number of trackballs */
    public int balls() {
        return SDLJoystickNumBalls(handle());
    }

    /** @return the number of hats */
    public int hats() {
        return SDLJoystickNumHats(handle());
    }

    /** @return the number of buttons */
    public int buttons() {
        return SDLJoystickNumButtons(handle());
    }

    /**
     * @param axis 0 to {@link #axes()} - 1
     * @return the axis position, -32768 to 32767
     * @throws IllegalArgumentException for an axis the joystick does not have
     */
    public int axis(int axis) {
        return SDLJoystickGetAxis(handle(), axis);
    }

    /**
     * @param hat 0 to {@link #hats()} - 1
     * @return the hat position, {@link #SDL_HAT_UP} etc. combined
     */
    public int hat(int hat) {
        return SDLJoystickGetHat(handle(), hat);
    }

    /**
     * @param button 0 to {@link #buttons()} - 1
     * @return true while the button is pressed
     */
    public boolean button(int button) {
        return SDLJoystickGetButton(handle(), button) == 1;
    }

    /**
     * A trackball's motion since it was last read.
     *
     * @param ball 0 to {@link #balls()} - 1
     * @return {dx, dy}
     * @throws SDLException when SDL cannot read the ball
     */
    public int[] ball(int ball) {
        int[] d = new int[2];
        if (SDLJoystickGetBall(handle(), ball, d) < 0) {
            throw SDLException.last("joystick ball " + ball);
        }
        return d;
    }

    @Override
    public String toString() {
        return "Joystick " + index + " (" + name + ")";
    }
}
