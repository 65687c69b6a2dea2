package sdl.video;

import sdl.core.NativeLoader;

/**
 * A read-only view of one SDL colour, filled from a colour handle.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLColor {
    static {
        NativeLoader.load();
    }

    byte m_Red;
    byte m_Green;
    byte m_Blue;
    byte m_Unused;

    /** An empty colour; call {@link #loadColor(int)} to fill it. */
    public SDLColor() {}

    /**
     * Copies the colour's members into this object's fields. A handle of 0, or one that names no live
     * colour, changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a colour handle
     */
    public native void loadColor(int handle);

    /**
     * Does nothing for colours SDL owns.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a colour handle
     */
    public static native void freeColor(int handle);

    /** @return red, 0 to 255 */
    public int getRed() {
        return m_Red & 0xFF;
    }

    /** @return green, 0 to 255 */
    public int getGreen() {
        return m_Green & 0xFF;
    }

    /** @return blue, 0 to 255 */
    public int getBlue() {
        return m_Blue & 0xFF;
    }

    /** @return SDL's unused byte */
    public int getUnused() {
        return m_Unused & 0xFF;
    }
}
