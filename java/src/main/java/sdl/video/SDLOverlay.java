package sdl.video;

import sdl.core.NativeLoader;
import sdl.core.NativeResource;

/**
 * A YUV overlay: a video frame in a YUV format that SDL shows scaled into a rectangle of the
 * display. Create one with {@code SDLSurface.SDLCreateYUVOverlay} on the display surface, write its
 * planes through SDL, and show it with {@link #display(int, int, int, int)}.
 *
 * <p>The handle dies with {@link #close()} (or {@link #SDLFreeYUVOverlay(int)}), when video stops,
 * and when a new video mode replaces the display; a dead handle is treated like 0. Fill the fields
 * with {@link #LoadData(int)}.
 */
public class SDLOverlay extends NativeResource {
    static {
        NativeLoader.load();
    }

    /** Planar Y, then V, then U (3 planes). */
    public static final int SDL_YV12_OVERLAY = 0x32315659;
    /** Planar Y, then U, then V (3 planes). */
    public static final int SDL_IYUV_OVERLAY = 0x56555949;
    /** Packed Y0 U0 Y1 V0 (1 plane). */
    public static final int SDL_YUY2_OVERLAY = 0x32595559;
    /** Packed U0 Y0 V0 Y1 (1 plane). */
    public static final int SDL_UYVY_OVERLAY = 0x59565955;
    /** Packed Y0 V0 Y1 U0 (1 plane). */
    public static final int SDL_YVYU_OVERLAY = 0x55595659;

    int m_Format;
    int m_Width;
    int m_Height;
    int m_NbPlanes;
    int m_HwOverlay;
    int m_SizePitches;

    /**
     * Takes ownership of an overlay handle and reads its description.
     *
     * @param handle a handle from {@code SDLSurface.SDLCreateYUVOverlay}
     * @throws sdl.core.SDLException for 0 or -1 (SDL could not create the overlay)
     */
    public SDLOverlay(int handle) {
        super(handle, SDLOverlay::SDLFreeYUVOverlay);
        LoadData(handle);
    }

    /**
     * Copies the overlay's format, size, plane count and hardware flag into this object's fields;
     * {@code m_SizePitches} is always 2. A dead handle changes nothing.
     *
     * @param handle an overlay handle
     */
    public native void LoadData(int handle);

    /**
     * Copies the first two pitches (bytes per row of planes 0 and 1) into a {@code short[2]}; any
     * other length leaves the array as it was. A one-plane overlay's second pitch reads 0.
     *
     * @param handle an overlay handle
     * @param pitches an array of exactly 2 elements
     */
    public static native void LoadPitches(int handle, short[] pitches);

    /**
     * Copies the bytes of one plane into {@code bytes} when its length equals the plane's size
     * (pitch times rows; the chroma planes of YV12 and IYUV have half the rows). A plane index out of
     * range, a dead handle or another length changes nothing. Lock the overlay around the call.
     *
     * @param handle an overlay handle
     * @param plane 0 to {@code planes - 1}
     * @param bytes an array of the plane's size
     */
    public static native void LoadPixels(int handle, int plane, byte[] bytes);

    /**
     * @param handle an overlay handle
     * @return SDL's result (0 on success), -1 for a dead handle
     */
    public static native int SDLLockYUVOverlay(int handle);

    /** @param handle an overlay handle; a dead one does nothing */
    public static native void SDLUnlockYUVOverlay(int handle);

    /**
     * Shows the overlay scaled into a rectangle of the display.
     *
     * @param handle an overlay handle
     * @return 0, or -1 for a dead handle
     */
    public static native int SDLDisplayYUVOverlay(int handle, int x, int y, int width, int height);

    /** @param handle an overlay handle; a dead one does nothing */
    public static native void SDLFreeYUVOverlay(int handle);

    @Override
    protected void release(int handle) {
        SDLFreeYUVOverlay(handle);
    }

    /** @return the format code, one of the {@code SDL_*_OVERLAY} constants */
    public int getFormat() {
        return m_Format;
    }

    /** @return the width in pixels */
    public int getWidth() {
        return m_Width;
    }

    /** @return the height in pixels */
    public int getHeight() {
        return m_Height;
    }

    /** @return the number of planes (1 for packed formats, 3 for planar ones) */
    public int getPlanes() {
        return m_NbPlanes;
    }

    /** @return true when the overlay is hardware accelerated */
    public boolean isHardware() {
        return m_HwOverlay != 0;
    }

    /** @return the first two pitches, unsigned */
    public int[] pitches() {
        short[] p = new short[2];
        LoadPitches(handle(), p);
        return new int[] {p[0] & 0xFFFF, p[1] & 0xFFFF};
    }

    /** @return SDL's lock result, 0 on success */
    public int lock() {
        return SDLLockYUVOverlay(handle());
    }

    /** Releases the lock taken with {@link #lock()}. */
    public void unlock() {
        SDLUnlockYUVOverlay(handle());
    }

    /**
     * @return 0
     * @see #SDLDisplayYUVOverlay(int, int, int, int, int)
     */
    public int display(int x, int y, int width, int height) {
        return SDLDisplayYUVOverlay(handle(), x, y, width, height);
    }
}
