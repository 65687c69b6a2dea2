package sdl.video;

import sdl.core.NativeLoader;
import sdl.core.SDLException;

/**
 * The display: video mode, display surface, hardware queries, gamma ramps, pixel-value splitting
 * and new RGB surfaces.
 *
 * <p>Surface handles returned here are released with {@link SDLSurface#freeSurface}; every call of
 * {@link #SDLSetVideoMode} and {@link #SDLGetVideoSurface} makes a handle of its own. Display handles
 * stay safe to free after {@code SDLQuit} or a new video mode: they then name no surface, and
 * freeing them frees only the handle.
 */
public final class Video {
    static {
        NativeLoader.load();
    }

    private Video() {}

    /**
     * Opens a video mode.
     *
     * @param flags SDLSurface.SDL_* flags
     * @return the handle of the display surface; when SDL cannot open the mode, a handle that names
     *     no surface (its use raises "Surface handle is NULL!", free it all the same)
     */
    public static native int SDLSetVideoMode(int width, int height, int bitsPerPixel, int flags);

    /** @return a new handle of the display surface (naming no surface when no mode is open) */
    public static native int SDLGetVideoSurface();

    /** @return the handle of SDL's video information, 0 when there is none */
    public static native int SDLGetVideoInfo();

    /** @return the name of the video driver, or null when video is not initialised */
    public static native String SDLGetVideoDriverName();

    /**
     * Lists the available full-screen modes.
     *
     * @param format a pixel-format handle, or 0 / -1 for the display's
     * @param modes receives one mode per element, width in bits 0-15, height in bits 16-31, at most
     *     {@code modes.length - 1} of them, in SDL's order (largest first)
     * @return the number of modes, 0 when any size will do, -1 when none is available
     */
    public static native int SDLGetListModes(int format, int flags, int[] modes);

    /** @return 0 when the mode is not available, else the bits per pixel SDL would use */
    public static native int SDLVideoModeOk(int width, int height, int bitsPerPixel, int flags);

    /**
     * Reads the display's gamma ramps into three arrays of 256 entries.
     *
     * @return 0 on success, -1 when gamma cannot be read or an array is not of 256 entries
     */
    public static native int SDLGetGammaRamp(short[] red, short[] green, short[] blue);

    /**
     * Sets the display's gamma ramps from three arrays of 256 entries.
     *
     * @return 0 on success, -1 when SDL refuses or an array is not of 256 entries
     */
    public static native int SDLSetGammaRamp(short[] red, short[] green, short[] blue);

    /**
     * Splits a pixel value into red, green, blue (0-255, read as signed bytes).
     *
     * @param rgb an array of exactly 3; any other length is left alone
     * @throws RuntimeException "Pixel format handle is NULL!" when the format names no format
     */
    public static native void SDLGetRGB(int pixel, int format, byte[] rgb);

    /** As {@link #SDLGetRGB} with alpha, into an array of exactly 4. */
    public static native void SDLGetRGBA(int pixel, int format, byte[] rgba);

    /** @return the handle of a new surface (naming no surface when SDL cannot make it) */
    public static native int SDLCreateRGBSurface(int flags, int width, int height, int depth,
            int rmask, int gmask, int bmask, int amask);

    /**
     * Makes a surface over a native copy of the given pixel bytes; later changes to the array do
     * not reach it.
     *
     * @param pixels at least pitch &times; height bytes
     * @param ignored not used
     * @return the handle of the new surface, or 0 when the array is too short for the size given
     */
    public static native int SDLCreateRGBSurfaceFrom(byte[] pixels, int ignored, int width, int height,
            int depth, int pitch, int rmask, int gmask, int bmask, int amask);

    /** Releases the library's copy of the last gamma ramps. */
    public static native void SDLFreeVideo();

    // ---- Cursor and mouse ------------------------------------------------------

    /**
     * Makes a cursor from two bitmaps of w / 8 &times; h bytes (w a multiple of 8).
     *
     * @return the cursor handle for {@link SDLCursor}, 0 when SDL refuses or a bitmap is too short
     */
    public static native int SDLCreateCursor(byte[] data, byte[] mask, int w, int h, int hotX, int hotY);

    /** @return the handle of the cursor in use, 0 when there is none */
    public static native int SDLGetCursor();

    /**
     * @param toggle 1 to show, 0 to hide, -1 to ask
     * @return 1 when the cursor was shown before the call, 0 when not
     */
    public static native int SDLShowCursor(int toggle);

    /** Moves the mouse pointer to (x, y) of the display; each value taken as unsigned 16 bits. */
    public static native void SDLWarpMouse(short x, short y);

    // ---- Object face ---------------------------------------------------------

    /**
     * Opens a video mode.
     *
     * @return the display surface
     * @throws SDLException when SDL cannot open the mode, or would draw as text in the terminal
     *     without being asked to (see {@link sdl.core.VideoDrivers})
     */
    public static SDLSurface setVideoMode(int width, int height, int bitsPerPixel, int flags) {
        // SDL starts video itself when it is not running: not on an unasked text-mode driver.
        sdl.core.VideoDrivers.beforeVideoStarts("Video.setVideoMode");
        int display = SDLSetVideoMode(width, height, bitsPerPixel, flags);
        try {
            sdl.core.VideoDrivers.afterVideoStarted("Video.setVideoMode");
        } catch (SDLException refused) {
            if (display != 0 && display != -1) {
                SDLSurface.freeSurface(display);
            }
            throw refused;
        }
        return new SDLSurface(display);
    }

    /**
     * @return the display surface, as a new object of its own
     * @throws SDLException when no mode is open
     */
    public static SDLSurface videoSurface() {
        return new SDLSurface(SDLGetVideoSurface());
    }

    /**
     * @return a new RGB surface
     * @throws SDLException when SDL cannot make it
     */
    public static SDLSurface createRGBSurface(int flags, int width, int height, int depth,
            int rmask, int gmask, int bmask, int amask) {
        return new SDLSurface(SDLCreateRGBSurface(flags, width, height, depth, rmask, gmask, bmask, amask));
    }

    /**
     * @return a new surface showing a copy of the given bytes
     * @throws SDLException when the array is too short or SDL cannot make it
     */
    public static SDLSurface createRGBSurfaceFrom(byte[] pixels, int width, int height, int depth, int pitch,
            int rmask, int gmask, int bmask, int amask) {
        int h = SDLCreateRGBSurfaceFrom(pixels, 0, width, height, depth, pitch, rmask, gmask, bmask, amask);
        if (h == 0) {
            throw new SDLException("pixel array too short for " + width + "x" + height + " at pitch " + pitch);
        }
        return new SDLSurface(h);
    }

    /**
     * @param format a pixel-format handle, or 0 for the display's
     * @return the available modes as {width, height} pairs, largest first; null when any size will
     *     do; an empty array when none is available
     */
    public static int[][] listModes(int format, int flags) {
        int[] probe = new int[1];
        int n = SDLGetListModes(format, flags, probe);
        if (n == 0) {
            return null;
        }
        if (n < 0) {
            return new int[0][];
        }
        int[] packed = new int[n + 1];
        n = Math.min(n, SDLGetListModes(format, flags, packed));
        int[][] modes = new int[Math.max(n, 0)][];
        for (int i = 0; i < modes.length; i++) {
            modes[i] = new int[] {packed[i] & 0xffff, packed[i] >>> 16};
        }
        return modes;
    }
}
