package sdl.video;

import sdl.core.NativeLoader;

/**
 * A read-only view of one SDL rectangle, filled from a rectangle handle. SDL keeps x and y as signed
 * 16-bit values and the width and height as unsigned 16-bit ones: the fields keep those bits, the
 * getters give the unsigned size.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLRect {
    static {
        NativeLoader.load();
    }

    short m_X;
    short m_Y;
    short m_Height;
    short m_Width;

    /** An empty rectangle; call {@link #loadRect(int)} to fill it. */
    public SDLRect() {}

    /**
     * Copies the rectangle's members into this object's fields. A handle of 0, or one that names no
     * live rectangle, changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a rectangle handle
     */
    public native void loadRect(int handle);

    /**
     * Does nothing for rectangles SDL owns.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a rectangle handle
     */
    public static native void freeRect(int handle);

    /** @return the left edge */
    public int getX() {
        return m_X;
    }

    /** @return the top edge */
    public int getY() {
        return m_Y;
    }

    /** @return the width, 0 to 65535 */
    public int getWidth() {
        return m_Width & 0xFFFF;
    }

    /** @return the height, 0 to 65535 */
    public int getHeight() {
        return m_Height & 0xFFFF;
    }
}
