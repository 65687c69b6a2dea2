package sdl.video;

import sdl.core.NativeLoader;
import sdl.core.NativeResource;

/**
 * A mouse cursor: a data bitmap and a mask bitmap of one bit per pixel (leftmost pixel in the most
 * significant bit, {@code width / 8} bytes per row) and a hot spot. Make one with
 * {@code Video.SDLCreateCursor}; fill the fields with {@link #LoadCursor(int)}.
 *
 * <p>Closing frees the cursor, except SDL's own default cursor and the cursor in use, which SDL
 * keeps. The bitmap handles {@code m_HandleData} and {@code m_HandleMask} die with the cursor, and
 * every cursor handle dies when video stops.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLCursor extends NativeResource {
    static {
        NativeLoader.load();
    }

    /** {@code Video.SDLShowCursor}: show the cursor. */
    public static final int SDL_ENABLE = 1;
    /** {@code Video.SDLShowCursor}: hide the cursor. */
    public static final int SDL_DISABLE = 0;
    /** {@code Video.SDLShowCursor}: only report whether the cursor is shown. */
    public static final int SDL_QUERY = -1;

    short m_HotX;
    short m_HotY;
    short m_AreaX;
    short m_AreaY;
    short m_AreaW;
    short m_AreaH;
    int m_HandleData;
    int m_HandleMask;
    int m_HandleWMCursor;

    /**
     * Takes ownership of a cursor handle and reads its members.
     *
     * @param handle a handle from {@code Video.SDLCreateCursor} or {@code Video.SDLGetCursor}
     * @throws sdl.core.SDLException for 0 or -1
     */
    public SDLCursor(int handle) {
        super(handle, SDLCursor::SDLFreeCursor);
        // The mirror's bitmap handles are part of this class's fields: filled here once.
        LoadCursor(handle);
    }

    /**
     * Copies the cursor's hot spot, area and bitmap handles into this object's fields. 0, -1 or a
     * dead handle changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a cursor handle
     */
    public native void LoadCursor(int handle);

    /**
     * Copies bitmap bytes into {@code array}: as many as the array holds, at most the bitmap's size
     * ({@code width / 8 * height}). A dead bitmap handle leaves the array as it was.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param bitmap {@code m_HandleData} or {@code m_HandleMask}
     * @param array the destination
     */
    public static native void loadMaskOrData(int bitmap, byte[] array);

    /**
     * @param handle the cursor to show; 0, -1 or a dead handle does nothing
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #show()}.
     */
    public static native void SDLSetCursor(int handle);

    /**
     * @param handle the cursor to free; 0, -1 or a dead handle does nothing
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #close()}.
     */
    public static native void SDLFreeCursor(int handle);

    /** Makes this cursor the current one. */
    public void show() {
        SDLSetCursor(handle());
    }

    /** @return the hot spot's x */
    public int getHotX() {
        return m_HotX;
    }

    /** @return the hot spot's y */
    public int getHotY() {
        return m_HotY;
    }

    /** @return the width in pixels */
    public int getWidth() {
        return m_AreaW & 0xFFFF;
    }

    /** @return the height in pixels */
    public int getHeight() {
        return m_AreaH & 0xFFFF;
    }

    /** @return a copy of the data bitmap */
    public byte[] data() {
        byte[] b = new byte[getWidth() / 8 * getHeight()];
        DisplayCalls.cursorBitmap(handle(), false, b);
        return b;
    }

    /** @return a copy of the mask bitmap */
    public byte[] mask() {
        byte[] b = new byte[getWidth() / 8 * getHeight()];
        DisplayCalls.cursorBitmap(handle(), true, b);
        return b;
    }
}
