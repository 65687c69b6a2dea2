package sdl.video;

import sdl.core.Main;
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
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class Video {
    static {
        NativeLoader.load();
    }

    private Video() {}

    /**
     * Opens a video mode.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setVideoMode}.
     *
     * @param flags SDLSurface.SDL_* flags
     * @param width the width in pixels
     * @param height the height in pixels
     * @param bitsPerPixel bits a pixel
     * @return the handle of the display surface; when SDL cannot open the mode, a handle that names
     *     no surface (its use raises "Surface handle is NULL!", free it all the same)
     */
    public static native int SDLSetVideoMode(int width, int height, int bitsPerPixel, int flags);

    /**
     * @return a new handle of the display surface (naming no surface when no mode is open)
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #videoSurface}.
     */
    public static native int SDLGetVideoSurface();

    /**
     * @return the handle of SDL's video information, 0 when there is none
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #videoInfo}.
     */
    public static native int SDLGetVideoInfo();

    /**
     * @return the name of the video driver, or null when video is not initialised
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #driverName()}.
     */
    public static native String SDLGetVideoDriverName();

    /**
     * Lists the available full-screen modes.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #listModes}.
     *
     * @param format a pixel-format handle, or 0 / -1 for the display's
     * @param modes receives one mode per element, width in bits 0-15, height in bits 16-31, at most
     *     {@code modes.length - 1} of them, in SDL's order (largest first)
     * @param flags SDL's flags for the call
     * @return the number of modes, 0 when any size will do, -1 when none is available
     */
    public static native int SDLGetListModes(int format, int flags, int[] modes);

    /**
     * @param width the width in pixels
     * @param height the height in pixels
     * @param bitsPerPixel bits a pixel
     * @param flags SDL's flags for the call
     * @return 0 when the mode is not available, else the bits per pixel SDL would use
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int SDLVideoModeOk(int width, int height, int bitsPerPixel, int flags);

    /**
     * Reads the display's gamma ramps into three arrays of 256 entries.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #getGammaRamp}.
     *
     * @param red red, 0 to 255
     * @param green green, 0 to 255
     * @param blue blue, 0 to 255
     * @return 0 on success, -1 when gamma cannot be read or an array is not of 256 entries
     */
    public static native int SDLGetGammaRamp(short[] red, short[] green, short[] blue);

    /**
     * Sets the display's gamma ramps from three arrays of 256 entries.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setGammaRamp}.
     *
     * @param red red, 0 to 255
     * @param green green, 0 to 255
     * @param blue blue, 0 to 255
     * @return 0 on success, -1 when SDL refuses or an array is not of 256 entries
     */
    public static native int SDLSetGammaRamp(short[] red, short[] green, short[] blue);

    /**
     * Splits a pixel value into red, green, blue (0-255, read as signed bytes).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param rgb an array of exactly 3; any other length is left alone
     * @param pixel a pixel value in the format
     * @param format the pixel format's handle
     * @throws RuntimeException "Pixel format handle is NULL!" when the format names no format
     */
    public static native void SDLGetRGB(int pixel, int format, byte[] rgb);

    /**
     * As {@link #SDLGetRGB} with alpha, into an array of exactly 4.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param pixel a pixel value in the format
     * @param format the pixel format's handle
     * @param rgba the colour as {@code 0xRRGGBBAA}
     */
    public static native void SDLGetRGBA(int pixel, int format, byte[] rgba);

    /**
     * @param flags SDL's flags for the call
     * @param width the width in pixels
     * @param height the height in pixels
     * @param depth bits a pixel
     * @param rmask the red channel's bit mask
     * @param gmask the green channel's bit mask
     * @param bmask the blue channel's bit mask
     * @param amask the alpha channel's bit mask (0 for none)
     * @return the handle of a new surface (naming no surface when SDL cannot make it)
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #createRGBSurface}.
     */
    public static native int SDLCreateRGBSurface(int flags, int width, int height, int depth,
            int rmask, int gmask, int bmask, int amask);

    /**
     * Makes a surface over a native copy of the given pixel bytes; later changes to the array do
     * not reach it.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #createRGBSurfaceFrom}.
     *
     * @param pixels at least pitch &times; height bytes
     * @param ignored not used
     * @param width the width in pixels
     * @param height the height in pixels
     * @param depth bits a pixel
     * @param pitch bytes a row
     * @param rmask the red channel's bit mask
     * @param gmask the green channel's bit mask
     * @param bmask the blue channel's bit mask
     * @param amask the alpha channel's bit mask (0 for none)
     * @return the handle of the new surface, or 0 when the array is too short for the size given
     */
    public static native int SDLCreateRGBSurfaceFrom(byte[] pixels, int ignored, int width, int height,
            int depth, int pitch, int rmask, int gmask, int bmask, int amask);

    /**
     * Releases the library's copy of the last gamma ramps.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native void SDLFreeVideo();

    // ---- Cursor and mouse ------------------------------------------------------

    /**
     * Makes a cursor from two bitmaps of w / 8 &times; h bytes (w a multiple of 8).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #createCursor}.
     *
     * @param data the cursor bitmap, one bit a pixel
     * @param mask the mask bitmap, one bit a pixel
     * @param w the width in pixels
     * @param h the height in pixels
     * @param hotX the hot spot's column
     * @param hotY the hot spot's row
     * @return the cursor handle for {@link SDLCursor}, 0 when SDL refuses or a bitmap is too short
     */
    public static native int SDLCreateCursor(byte[] data, byte[] mask, int w, int h, int hotX, int hotY);

    /**
     * @return the handle of the cursor in use, 0 when there is none
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #currentCursor()}.
     */
    public static native int SDLGetCursor();

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #showCursor}.
     *
     * @param toggle 1 to show, 0 to hide, -1 to ask
     * @return 1 when the cursor was shown before the call, 0 when not
     */
    public static native int SDLShowCursor(int toggle);

    /**
     * Moves the mouse pointer to (x, y) of the display; each value taken as unsigned 16 bits.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #warpMouse}.
     *
     * @param x the column
     * @param y the row
     */
    public static native void SDLWarpMouse(short x, short y);

    // ---- Object face ---------------------------------------------------------
    //
    // Quiet on standard output; every failure throws SDLException naming the operation with SDL's
    // reason.

    /**
     * Shows or hides the mouse pointer over the window ({@code SDL_ShowCursor}).
     *
     * @param shown true to show it
     * @return whether it was shown before
     */
    public static boolean showCursor(boolean shown) {
        return SDLShowCursor(shown ? 1 : 0) == 1;
    }

    /** @return whether the mouse pointer shows over the window */
    public static boolean isCursorShown() {
        return SDLShowCursor(-1) == 1;
    }

    /**
     * Moves the mouse pointer to (x, y) of the window ({@code SDL_WarpMouse}); SDL queues the mouse
     * motion event this makes. Without video it does nothing.
     *
     * @param x 0 to 65535
     * @param y 0 to 65535
     * @throws IllegalArgumentException for a position SDL's 16-bit coordinates cannot hold
     */
    public static void warpMouse(int x, int y) {
        if (x < 0 || x > 0xFFFF || y < 0 || y > 0xFFFF) {
            throw new IllegalArgumentException("warpMouse(" + x + ", " + y + "): positions are 0 to 65535");
        }
        SDLWarpMouse((short) x, (short) y);
    }

    /**
     * The cursor in use ({@code SDL_GetCursor}): SDL's own until {@link SDLCursor#show()} sets
     * another. Closing the object never frees the cursor in use or SDL's own.
     *
     * @return the cursor
     * @throws SDLException without video (SDL has no cursor then)
     */
    public static SDLCursor currentCursor() {
        int h = SDLGetCursor();
        if (h == 0) {
            throw new SDLException("SDL_GetCursor", "there is no cursor (video is not running)");
        }
        return new SDLCursor(h);
    }

    /** The display object the face hands out, while it names SDL's current display. */
    private static SDLSurface display;

    /**
     * Opens a video mode.
     *
     * @param width width in pixels
     * @param height height in pixels
     * @param bitsPerPixel depth, 0 for the display's
     * @param flags SDLSurface.SDL_* flags
     * @return the display surface; {@link #videoSurface()} gives this same object while it stays open
     * @throws SDLException when SDL cannot open the mode, with SDL's reason, or would draw as text in
     *     the terminal without being asked to (see {@link sdl.core.VideoDrivers})
     */
    public static synchronized SDLSurface setVideoMode(int width, int height, int bitsPerPixel, int flags) {
        // SDL starts video itself when it is not running: not on an unasked text-mode driver.
        sdl.core.VideoDrivers.beforeVideoStarts("Video.setVideoMode");
        int h = SurfaceCalls.setVideoMode(width, height, bitsPerPixel, flags);
        try {
            sdl.core.VideoDrivers.afterVideoStarted("Video.setVideoMode");
        } catch (SDLException refused) {
            if (h != 0 && h != -1) {
                SDLSurface.freeSurface(h);
            }
            throw refused;
        }
        display = SDLSurface.made(h, "set video mode " + width + "x" + height + "x" + bitsPerPixel);
        return display;
    }

    /**
     * The display surface: the object {@link #setVideoMode} returned (or an earlier call of this
     * method made) as long as it is open and SDL's display is still that one, so that {@code
     * Video.videoSurface() == screen} holds for the screen a program keeps. Closing it frees only
     * the handle; the display stays open.
     *
     * @return the display surface
     * @throws SDLException when no mode is open
     */
    public static synchronized SDLSurface videoSurface() {
        SDLSurface d = display;
        if (d != null && !d.isClosed()) {
            try {
                if (SurfaceCalls.isDisplay(d.handle()) == 1) {
                    return d;
                }
            } catch (IllegalStateException closedMeanwhile) {
                // made anew below
            }
        }
        display = SDLSurface.made(SurfaceCalls.videoSurface(), "get video surface");
        return display;
    }

    /**
     * @param flags SDL's flags for the call
     * @param width the width in pixels
     * @param height the height in pixels
     * @param depth bits a pixel
     * @param rmask the red channel's bit mask
     * @param gmask the green channel's bit mask
     * @param bmask the blue channel's bit mask
     * @param amask the alpha channel's bit mask (0 for none)
     * @return a new RGB surface
     * @throws SDLException when SDL cannot make it, or its rows are wider than SDL's 16-bit pitch
     */
    public static SDLSurface createRGBSurface(int flags, int width, int height, int depth,
            int rmask, int gmask, int bmask, int amask) {
        return SDLSurface.made(SurfaceCalls.createRGB(flags, width, height, depth, rmask, gmask, bmask, amask),
                "create RGB surface " + width + "x" + height + "x" + depth);
    }

    /**
     * @param pixels at least pitch &times; height bytes; the surface shows a copy of them
     * @param pitch bytes per row, at most 65535
     * @param width the width in pixels
     * @param height the height in pixels
     * @param depth bits a pixel
     * @param rmask the red channel's bit mask
     * @param gmask the green channel's bit mask
     * @param bmask the blue channel's bit mask
     * @param amask the alpha channel's bit mask (0 for none)
     * @return a new surface showing a copy of the given bytes
     * @throws SDLException when the array is too short, the pitch too large, or SDL cannot make it
     */
    public static SDLSurface createRGBSurfaceFrom(byte[] pixels, int width, int height, int depth, int pitch,
            int rmask, int gmask, int bmask, int amask) {
        return SDLSurface.made(SurfaceCalls.createRGBFrom(pixels, width, height, depth, pitch, rmask, gmask,
                bmask, amask), "create RGB surface " + width + "x" + height + "x" + depth + " from pixels");
    }

    /**
     * @param format a pixel-format handle, or 0 for the display's
     * @param flags SDLSurface.SDL_* flags
     * @return the available modes as {width, height} pairs, largest first; null when any size will
     *     do; an empty array when none is available
     */
    public static int[][] listModes(int format, int flags) {
        int[] packed = new int[64];
        int n = DisplayCalls.listModes(format, flags, packed);
        if (n == 0) {
            return null;
        }
        if (n < 0) {
            return new int[0][];
        }
        if (n > packed.length) {
            packed = new int[n];
            n = Math.min(n, Math.max(DisplayCalls.listModes(format, flags, packed), 0));
        }
        int[][] modes = new int[n][];
        for (int i = 0; i < n; i++) {
            modes[i] = new int[] {packed[i] & 0xffff, packed[i] >>> 16};
        }
        return modes;
    }

    /**
     * What SDL knows of the video hardware and the display's format, read in one call.
     *
     * @return the information
     * @throws SDLException when video is not running
     */
    public static SDLVideoInfo videoInfo() {
        int[] r = new int[DisplayCalls.INFO_LENGTH];
        SDLSurface.check(DisplayCalls.readVideoInfo(r), "read video info");
        return new SDLVideoInfo(r);
    }

    /**
     * {@code SDL_SetGamma}: one gamma value per channel (1.0 leaves the channel as it is).
     *
     * @param red red, 0 to 255
     * @param green green, 0 to 255
     * @param blue blue, 0 to 255
     * @throws SDLException when the driver cannot change gamma (SDL's reason), or a value is NaN
     */
    public static void setGamma(float red, float green, float blue) {
        SDLSurface.check(DisplayCalls.setGamma(red, green, blue), "set gamma");
    }

    /**
     * {@code SDL_GetGammaRamp}: reads the gamma ramps of the channels asked for.
     *
     * @param red 256 entries, or null to skip red
     * @param green 256 entries, or null to skip green
     * @param blue 256 entries, or null to skip blue
     * @throws SDLException when gamma cannot be read, or an array is not of 256 entries
     */
    public static void getGammaRamp(short[] red, short[] green, short[] blue) {
        SDLSurface.check(DisplayCalls.gammaRamp(red, green, blue, false), "get gamma ramp");
    }

    /**
     * {@code SDL_SetGammaRamp}: sets the gamma ramps of the channels given; a null channel stays as
     * it is (NULL in C). SDL remembers the new ramps even where the driver refuses them.
     *
     * @param red 256 entries, or null to leave red unchanged
     * @param green 256 entries, or null to leave green unchanged
     * @param blue 256 entries, or null to leave blue unchanged
     * @throws SDLException when the driver refuses (SDL's reason), or an array is not of 256 entries
     */
    public static void setGammaRamp(short[] red, short[] green, short[] blue) {
        SDLSurface.check(DisplayCalls.gammaRamp(red, green, blue, true), "set gamma ramp");
    }

    /** @return the SDL version this library was compiled against: {major, minor, patch} */
    public static int[] compiledVersion() {
        return version(0);
    }

    /** @return the SDL version running in this process ({@code SDL_Linked_Version}) */
    public static int[] linkedVersion() {
        return version(3);
    }

    private static int[] version(int from) {
        int[] v = new int[6];
        DisplayCalls.versions(v);
        return new int[] {v[from], v[from + 1], v[from + 2]};
    }

    /** @return the name of the video driver, or null when video is not running */
    public static String driverName() {
        return SDLGetVideoDriverName();
    }

    /**
     * Makes a cursor.
     *
     * @param data the data bitmap, (width / 8) &times; height bytes, one bit a pixel
     * @param mask the mask bitmap, the same size
     * @param width a multiple of 8
     * @param height height
     * @param hotX hot spot x
     * @param hotY hot spot y
     * @return the cursor
     * @throws SDLException when SDL refuses, video is not running, or a bitmap is too short
     */
    public static SDLCursor createCursor(byte[] data, byte[] mask, int width, int height, int hotX, int hotY) {
        int h = SDLCreateCursor(data, mask, width, height, hotX, hotY);
        if (h == 0) {
            throw new SDLException("create cursor " + width + "x" + height + " failed"
                    + " (bitmaps of (width + 7) / 8 * height bytes each, with video running)", Main.SDLGetError());
        }
        return new SDLCursor(h);
    }
}
