package sdl.video;

import sdl.core.NativeLoader;
import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * A YUV overlay: a video frame in a YUV format that SDL shows scaled into a rectangle of the
 * display. Create one with {@code SDLSurface.SDLCreateYUVOverlay} on the display surface, write its
 * planes through SDL, and show it with {@link #display(int, int, int, int)}.
 *
 * <p>The handle dies with {@link #close()} (or {@link #SDLFreeYUVOverlay(int)}), when video stops,
 * and when a new video mode replaces the display; a dead handle is treated like 0. Fill the fields
 * with {@link #LoadData(int)}.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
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
        int[] r = new int[DisplayCalls.OVERLAY_LENGTH];
        if (DisplayCalls.readOverlay(handle, r) == 0) {
            m_Format = r[0];
            m_Width = r[1];
            m_Height = r[2];
            m_NbPlanes = r[3];
            m_HwOverlay = r[4];
            m_SizePitches = 2;
            planePitches = new int[] {r[5], r[6], r[7]};
        }
    }

    /** Every plane's pitch (0 past the last plane), read with the description. */
    private int[] planePitches = new int[3];

    /**
     * Copies the overlay's format, size, plane count and hardware flag into this object's fields;
     * {@code m_SizePitches} is always 2. A dead handle changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an overlay handle
     */
    public native void LoadData(int handle);

    /**
     * Copies the first two pitches (bytes per row of planes 0 and 1) into a {@code short[2]}; any
     * other length leaves the array as it was. A one-plane overlay's second pitch reads 0.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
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
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an overlay handle
     * @param plane 0 to {@code planes - 1}
     * @param bytes an array of the plane's size
     */
    public static native void LoadPixels(int handle, int plane, byte[] bytes);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an overlay handle
     * @return SDL's result (0 on success), -1 for a dead handle
     */
    public static native int SDLLockYUVOverlay(int handle);

    /**
     * @param handle an overlay handle; a dead one does nothing
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native void SDLUnlockYUVOverlay(int handle);

    /**
     * Shows the overlay scaled into a rectangle of the display.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an overlay handle
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @param height the height in pixels
     * @return 0, or -1 for a dead handle
     */
    public static native int SDLDisplayYUVOverlay(int handle, int x, int y, int width, int height);

    /**
     * @param handle an overlay handle; a dead one does nothing
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native void SDLFreeYUVOverlay(int handle);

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

    /** @return the first two pitches, unsigned (see {@link #pitch(int)} for every plane) */
    public int[] pitches() {
        return new int[] {planePitches[0], planePitches[1]};
    }

    /**
     * @param plane 0 to {@code getPlanes() - 1}
     * @return bytes per row of that plane (the third pitch of three-plane formats included)
     * @throws IndexOutOfBoundsException for a plane the overlay does not have
     */
    public int pitch(int plane) {
        if (plane < 0 || plane >= Math.min(m_NbPlanes, 3)) {
            throw new IndexOutOfBoundsException("plane " + plane + " of " + m_NbPlanes);
        }
        return planePitches[plane];
    }

    /**
     * @param plane 0 to {@code getPlanes() - 1}
     * @return the plane's size in bytes: pitch times rows (the chroma planes of YV12 and IYUV have
     *     half the rows)
     */
    public int planeSize(int plane) {
        boolean planar = m_Format == SDL_YV12_OVERLAY || m_Format == SDL_IYUV_OVERLAY;
        return pitch(plane) * (plane > 0 && planar ? m_Height / 2 : m_Height);
    }

    /**
     * Copies one plane out of the overlay (locking it for the copy).
     *
     * @param plane 0 to {@code getPlanes() - 1}
     * @return the plane's bytes, {@link #planeSize} of them
     * @throws SDLException when the overlay is gone or cannot be locked
     */
    public byte[] readPlane(int plane) {
        byte[] b = new byte[planeSize(plane)];
        SDLSurface.check(DisplayCalls.overlayPlane(handle(), plane, b, true), "read overlay plane " + plane);
        return b;
    }

    /**
     * Fills one plane of the overlay (locking it for the copy): Y in plane 0, then V and U for YV12,
     * U and V for IYUV; the packed formats have one plane.
     *
     * @param plane 0 to {@code getPlanes() - 1}
     * @param bytes exactly {@link #planeSize} bytes
     * @throws SDLException for another length, a plane the overlay does not have, or an overlay
     *     that is gone
     */
    public void writePlane(int plane, byte[] bytes) {
        SDLSurface.check(DisplayCalls.overlayPlane(handle(), plane, bytes, false), "write overlay plane " + plane);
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
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @param height the height in pixels
     * @return 0
     * @see #SDLDisplayYUVOverlay(int, int, int, int, int)
     */
    public int display(int x, int y, int width, int height) {
        return SDLDisplayYUVOverlay(handle(), x, y, width, height);
    }
}
