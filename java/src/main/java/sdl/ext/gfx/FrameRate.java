package sdl.ext.gfx;

import sdl.core.NativeLoader;
import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * A steady frame rate, by SDL_gfx's frame-rate manager: {@link #delay()} at the end of each frame
 * waits until the next frame is due.
 *
 * <pre>{@code
 * try (FrameRate fps = new FrameRate(60)) {
 *     while (running) {
 *         drawFrame();
 *         screen.flip();
 *         fps.delay();
 *     }
 * }
 * }</pre>
 *
 * <p>Rates are 1 to 200 frames a second (30 at first); SDL must be started (it keeps the time).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class FrameRate extends NativeResource {
    static {
        NativeLoader.load();
    }

    /** The highest rate SDL_gfx keeps. */
    public static final int MAX_RATE = 200;
    /** The lowest rate. */
    public static final int MIN_RATE = 1;

    /**
     * @return the handle of a new manager at 30 frames a second
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int newFrameRate();

    /**
     * Releases a manager handle; a handle that names none is ignored.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param handle the frame-rate keeper's handle
     */
    public static native void freeFrameRate(int handle);

    /**
     * Sets the rate, 1 to 200 frames a second.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param handle the frame-rate keeper's handle
     * @param rate frames a second, {@link #MIN_RATE} to {@link #MAX_RATE}
     */
    public static native void frameRateSet(int handle, int rate);

    /**
     * @param handle the frame-rate keeper's handle
     * @return the rate in frames a second
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int frameRateGet(int handle);

    /**
     * @param handle the frame-rate keeper's handle
     * @return the frames counted since the rate was last set
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int frameRateCount(int handle);

    /**
     * Waits until the next frame is due (at most one frame's time).
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param handle the frame-rate keeper's handle
     * @return the milliseconds since the previous delay
     */
    public static native int frameRateDelay(int handle);

    /**
     * A manager at the given rate.
     *
     * @param rate 1 to 200 frames a second
     * @throws IllegalArgumentException for a rate outside 1 to 200
     * @throws SDLException when no manager can be made
     */
    public FrameRate(int rate) {
        super(newFrameRate(), FrameRate::freeFrameRate);
        try {
            setRate(rate);
        } catch (RuntimeException e) {
            close();
            throw e;
        }
    }

    /**
     * Sets the rate (the frame count starts again).
     *
     * @param rate frames a second, {@link #MIN_RATE} to {@link #MAX_RATE}
     */
    public void setRate(int rate) {
        frameRateSet(handle(), rate);
    }

    /** @return frames a second */
    public int rate() {
        return frameRateGet(handle());
    }

    /** @return frames counted since the rate was set */
    public int frameCount() {
        return frameRateCount(handle());
    }

    /**
     * Waits until the next frame is due.
     *
     * @return the milliseconds since the previous call
     */
    public int delay() {
        return frameRateDelay(handle());
    }
}
