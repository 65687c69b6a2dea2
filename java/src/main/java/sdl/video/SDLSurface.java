package sdl.video;

import sdl.core.NativeLoader;
import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * An SDL surface: a block of pixels in some pixel format, either an image in memory or the display.
 *
 * <p>The static natives take the surface handle that the creating calls return ({@link
 * #loadFromBitmap}, {@link Video#SDLSetVideoMode}, {@link Video#SDLCreateRGBSurface}, ...). A handle
 * must be released exactly once with {@link #freeSurface}. The object face does that for you: an
 * {@code SDLSurface} owns one handle and frees it on {@link #close()}.
 *
 * <pre>{@code
 * try (SDLSurface screen = Video.setVideoMode(640, 480, 32, SDLSurface.SDL_SWSURFACE);
 *      SDLSurface sprite = SDLSurface.fromBitmap("sprite.bmp")) {
 *     sprite.blit(screen, 10, 10);
 *     screen.flip();
 * }
 * }</pre>
 *
 * <p>Colours given as {@code int[]} palettes carry red in bits 0-7, green in 8-15, blue in 16-23.
 * Rectangles are cut to SDL's 16-bit members: x and y as signed, width and height as unsigned
 * values.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLSurface extends NativeResource {
    static {
        NativeLoader.load();
    }

    /** Surface in system memory. */
    public static final int SDL_SWSURFACE = 0x00000000;
    /** Surface in video memory. */
    public static final int SDL_HWSURFACE = 0x00000001;
    /** Use asynchronous blits if possible. */
    public static final int SDL_ASYNCBLIT = 0x00000004;
    /** Allow any video depth or pixel format. */
    public static final int SDL_ANYFORMAT = 0x10000000;
    /** The surface has an exclusive palette. */
    public static final int SDL_HWPALETTE = 0x20000000;
    /** Double-buffered display. */
    public static final int SDL_DOUBLEBUF = 0x40000000;
    /** Full-screen display. */
    public static final int SDL_FULLSCREEN = 0x80000000;
    /** OpenGL rendering context. */
    public static final int SDL_OPENGL = 0x00000002;
    /** Resizable window. */
    public static final int SDL_RESIZABLE = 0x00000010;
    /** Window without title bar or frame. */
    public static final int SDL_NOFRAME = 0x00000020;
    /** Blits use hardware acceleration. */
    public static final int SDL_HWACCEL = 0x00000100;
    /** Blits use the colour key. */
    public static final int SDL_SRCCOLORKEY = 0x00001000;
    /** Colour-keyed blits use run-length encoding. */
    public static final int SDL_RLEACCEL = 0x00004000;
    /** Blits use alpha blending. */
    public static final int SDL_SRCALPHA = 0x00010000;
    /** The surface uses preallocated memory. */
    public static final int SDL_PREALLOC = 0x01000000;
    /** Opaque alpha value. */
    public static final int SDL_ALPHA_OPAQUE = 255;
    /** Transparent alpha value. */
    public static final int SDL_ALPHA_TRANSPARENT = 0;
    /** Palette flag of {@code SDL_SetPalette}: the logical palette. */
    public static final int SDL_LOGPAL = 0x01;
    /** Palette flag of {@code SDL_SetPalette}: the physical palette. */
    public static final int SDL_PHYSPAL = 0x02;

    // Field mirror, written by loadSurface.
    /** SDL's surface flags, as {@link #loadSurface} read them. */
    protected int m_Flags;
    /** The width in pixels, as {@link #loadSurface} read it. */
    protected int m_Width;
    /** The height in pixels, as {@link #loadSurface} read it. */
    protected int m_Height;
    /** Bytes a row, as {@link #loadSurface} read them. */
    protected short m_Pitch;

    /** The clip rectangle and bits per pixel read with the size. */
    private Rect clip;
    private int bitsPerPixel;

    /**
     * Takes ownership of a surface handle and reads its size.
     *
     * @param handle a surface handle from one of the creating calls
     * @throws SDLException when the handle is 0 or -1, or names no surface (the handle is then freed);
     *     the message ends in SDL's reason when SDL made no surface
     */
    public SDLSurface(int handle) {
        super(handle, SDLSurface::freeSurface);
        if (!read(handle)) {
            SDLException e = new SDLException("no surface", sdl.core.Main.SDLGetError());
            try {
                close();
            } catch (RuntimeException stale) {
                // a handle that names no record at all: nothing to free
            }
            throw e;
        }
    }

    /** Fills the fields from one record read; false when the handle names no surface. */
    private boolean read(int handle) {
        int[] r = new int[SurfaceCalls.INFO_LENGTH];
        if (SurfaceCalls.info(handle, r) != 0) {
            return false;
        }
        m_Flags = r[0];
        m_Width = r[1];
        m_Height = r[2];
        m_Pitch = (short) r[3];
        clip = new Rect(r[4], r[5], r[6], r[7]);
        bitsPerPixel = r[8];
        return true;
    }

    // ---- Lifecycle -----------------------------------------------------------

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #fromBitmap(String)}.
     *
     * @param path a BMP file
     * @return the handle of a new surface with the file's pixels
     * @throws RuntimeException "cannot load bmp" when the file cannot be read
     */
    public static native int loadFromBitmap(String path);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #saveBMP}.
     *
     * @param surface a surface handle
     * @param path the BMP file to write
     * @return 0 on success, -1 when the file cannot be written
     * @throws RuntimeException "Surface handle is NULL." for a handle that names no surface
     */
    public static native int SDLSaveBMP(int surface, String path);

    /**
     * Reads the surface's flags, width, height and pitch into this object's fields.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param surface a surface handle
     * @return 0
     * @throws RuntimeException "Surface handle is NULL!" for a handle that names no surface
     */
    public native int loadSurface(int surface);

    /**
     * Copies the surface's pixel memory (rows of pitch bytes, top row first) into an array; at most
     * pitch &times; height bytes are copied.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #pixels()}.
     *
     * @param surface the surface's handle
     * @param pixels the pixel bytes, pitch &times; height of them
     * @return 0
     */
    public static native int loadSurfacePixels(int surface, byte[] pixels);

    /**
     * Copies an array into the surface's pixel memory; at most pitch &times; height bytes.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setPixels(byte[])}.
     *
     * @param surface the surface's handle
     * @param pixels the pixel bytes, pitch &times; height of them
     */
    public static native void updateRawPixels(int surface, byte[] pixels);

    /**
     * As {@link #updateRawPixels}, then brings the whole surface to the screen.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param surface the surface's handle
     * @param pixels the pixel bytes, pitch &times; height of them
     */
    public static native void updateRawPixelsAndAllArea(int surface, byte[] pixels);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param surface the surface's handle
     * @return the handle of the surface's pixel format, valid while the surface lives
     * @throws RuntimeException "Surface handle is NULL!" or "Surface handle from ZuviSurface is NULL"
     */
    public static native int getPixelFormatHandle(int surface);

    /**
     * Not available: always throws RuntimeException "Implement me!".
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     * @return never: it throws
     */
    public static native int getClipRectHandle();

    /**
     * Releases a surface handle and everything it owns; the handle is dead afterwards. Handles of
     * the display may each be freed; the display stays open.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #close()}.
     *
     * @param surface the surface's handle
     */
    public static native void freeSurface(int surface);

    // ---- Drawing -------------------------------------------------------------

    /**
     * @param surface the surface's handle
     * @return 0 on success, -1 on failure
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #flip}.
     */
    public static native int SDLFlip(int surface);

    /**
     * Sets palette colours of an 8-bit surface.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setColors(Color[],
     * int)}.
     *
     * @param colors colours as 0x00BBGGRR, at least {@code number} of them
     * @param first the first palette index to set
     * @param number how many colours to set
     * @param surface the surface's handle
     * @return 1 when every colour was set, 0 when not (also when the array holds fewer than {@code
     *     number} colours: nothing is then changed)
     */
    public static native int SDLSetColor(int surface, int[] colors, int first, int number);

    /**
     * @param surface the surface's handle
     * @return the handle of a copy of the surface in the display's format
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #toDisplayFormat()}.
     */
    public static native int SDLDisplayFormat(int surface);

    /**
     * @param surface the surface's handle
     * @return the handle of a copy of the surface in the display's format with an alpha channel
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * #toDisplayFormatAlpha()}.
     */
    public static native int SDLDisplayFormatAlpha(int surface);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param format a pixel-format handle
     * @param surface the surface's handle
     * @param flags SDL's flags for the call
     * @return the handle of a converted copy, or 0 when the format handle names no format
     */
    public static native int SDLConvertSurface(int surface, int format, int flags);

    /**
     * @param surface the surface's handle
     * @param flags SDL's flags for the call
     * @param alpha alpha, 0 to 255
     * @return 0 on success, -1 on failure
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setAlpha}.
     */
    public static native int SDLSetAlpha(int surface, int flags, byte alpha);

    /**
     * @param surface the surface's handle
     * @param flags SDL's flags for the call
     * @param key the colour key, a pixel value
     * @return 0 on success, -1 on failure
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setColorKey}.
     */
    public static native int SDLSetColorKey(int surface, int flags, int key);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #mapRGB}.
     *
     * @param format a pixel-format handle
     * @param red red, 0 to 255
     * @param green green, 0 to 255
     * @param blue blue, 0 to 255
     * @return the pixel value of the colour in that format
     * @throws RuntimeException "Pixel format handle is NULL!" when the handle names no format
     */
    public static native int SDLMapRGB(int format, byte red, byte green, byte blue);

    /**
     * @param source the source surface's handle
     * @param sx the source rectangle's left column
     * @param sy the source rectangle's top row
     * @param sw the source rectangle's width
     * @param sh the source rectangle's height
     * @param destination the destination surface's handle
     * @param dx the destination's column
     * @param dy the destination's row
     * @param dw the destination rectangle's width
     * @param dh the destination rectangle's height
     * @return 0 on success, -1 on error, -2 when video memory was lost
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #blit(SDLSurface, int,
     * int)}.
     */
    public static native int blitSurface(int source, int sx, int sy, int sw, int sh,
            int destination, int dx, int dy, int dw, int dh);

    /**
     * @param surface the surface's handle
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @param height the height in pixels
     * @param color the colour
     * @return 0 on success, -1 on failure
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #fill(int, int, int,
     * int, Color)}.
     */
    public static native int SDLFillRect(int surface, int x, int y, int width, int height, int color);

    /**
     * Brings a rectangle of the display to the screen; all zeros mean the whole surface.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #update(int, int, int,
     * int)}.
     *
     * @param surface the surface's handle
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @param height the height in pixels
     */
    public static native void updateRect(int surface, int x, int y, int width, int height);

    /**
     * Sets the rectangle that drawing onto the surface is clipped to.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setClip(int, int, int,
     * int)}.
     *
     * @param surface the surface's handle
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @param height the height in pixels
     */
    public static native void SDLSetClipRect(int surface, int x, int y, int width, int height);

    /**
     * Not available: always throws RuntimeException "Not implemented!".
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #clipRect}.
     * @return never: it throws
     */
    public static native int SDLGetClipRect();

    // ---- Object face ---------------------------------------------------------
    //
    // Everything below works through natives that print nothing, and every failure throws
    // SDLException naming the operation (and the file, where there is one) with SDL's reason.

    /**
     * A 32-bit software surface with an alpha channel, its pixel bytes red, green, blue, alpha in
     * memory on any byte order, and per-pixel alpha blending on in blits ({@link #SDL_SRCALPHA}):
     * what sprites with soft edges, {@code Gfx} drawing with alpha and TrueType text want. The
     * pixels start transparent black.
     *
     * @param width width in pixels
     * @param height height in pixels
     * @return the new surface
     * @throws SDLException when SDL refuses the size or memory runs out
     */
    public static SDLSurface createRGBA(int width, int height) {
        boolean little = java.nio.ByteOrder.nativeOrder() == java.nio.ByteOrder.LITTLE_ENDIAN;
        return Video.createRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, width, height, 32,
                little ? 0x000000FF : 0xFF000000, little ? 0x0000FF00 : 0x00FF0000,
                little ? 0x00FF0000 : 0x0000FF00, little ? 0xFF000000 : 0x000000FF);
    }

    /**
     * Loads a BMP file.
     *
     * @param path a BMP file
     * @return a new surface owning the file's pixels
     * @throws SDLException naming the file and SDL's reason when it cannot be read
     */
    public static SDLSurface fromBitmap(String path) {
        return made(SurfaceCalls.loadBMP(path), "load BMP " + path);
    }

    /**
     * A new surface for a handle that a face native returned, or the failure of what.
     *
     * @param handle the new handle, 0 when the native failed
     * @param what the operation, for the message
     * @return the new surface
     */
    static SDLSurface made(int handle, String what) {
        if (handle == 0) {
            throw Failures.last(what);
        }
        return new SDLSurface(handle);
    }

    /** Throws the failure of what when result is negative. */
    static int check(int result, String what) {
        if (result < 0) {
            throw Failures.last(what);
        }
        return result;
    }

    private static long check(long result, String what) {
        if (result < 0) {
            throw Failures.last(what);
        }
        return result;
    }

    /**
     * Reads width, height, pitch, clip rectangle and depth again (they change only when SDL replaces
     * the display's memory).
     *
     * @return this surface
     * @throws SDLException when the surface is gone (the display closed or replaced)
     */
    public SDLSurface refresh() {
        try {
            if (!read(handle())) {
                throw Failures.last("read surface");
            }
            return this;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * SDL's flags as they are now: read from SDL on every call, so {@code SDL_RLEACCEL} and the
     * other flags SDL changes by itself (for example on the first colour-keyed blit) are seen.
     *
     * @return the surface's SDL flags
     * @throws SDLException when the surface is gone
     */
    public int flags() {
        try {
            long f = check(SurfaceCalls.flags(handle()), "read surface flags");
            m_Flags = (int) f;
            return (int) f;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /** @return width in pixels */
    public int width() {
        return m_Width;
    }

    /** @return height in pixels */
    public int height() {
        return m_Height;
    }

    /** @return bytes per row, 0 to 65535 */
    public int pitch() {
        return m_Pitch & 0xffff;
    }

    /** @return bits per pixel of the surface's format */
    public int bitsPerPixel() {
        return bitsPerPixel;
    }

    /**
     * @return true when this surface is SDL's current display surface
     */
    public boolean isDisplay() {
        try {
            return SurfaceCalls.isDisplay(handle()) == 1;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * The rectangle drawing onto this surface is clipped to ({@code SDL_GetClipRect}).
     *
     * @return the clip rectangle
     * @throws SDLException when the surface is gone
     */
    public Rect clipRect() {
        refresh();
        return clip;
    }

    /**
     * Sets the rectangle drawing onto this surface is clipped to; SDL cuts it to the surface.
     *
     * @param x left edge
     * @param y top edge
     * @param width width
     * @param height height
     * @return true when some of the rectangle lies on the surface (SDL's result)
     */
    public boolean setClip(int x, int y, int width, int height) {
        try {
            return check(SurfaceCalls.setClip(handle(), x, y, width, height, false), "set clip rectangle") == 1;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /** Clips drawing onto this surface to the whole surface again ({@code SDL_SetClipRect(NULL)}). */
    public void clearClip() {
        try {
            check(SurfaceCalls.setClip(handle(), 0, 0, 0, 0, true), "clear clip rectangle");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    // ---- Pixels ----

    /**
     * A copy of the pixel memory: rows of {@link #pitch()} bytes, top row first.
     *
     * @return pitch &times; height bytes
     */
    public byte[] pixels() {
        byte[] b = new byte[pitch() * height()];
        readPixels(b);
        return b;
    }

    /**
     * Copies the pixel memory into an array, at memcpy speed.
     *
     * @param into the destination; at most pitch &times; height bytes are copied
     * @return the number of bytes copied
     * @throws SDLException when the surface is gone or cannot be locked
     */
    public int readPixels(byte[] into) {
        try {
            return check(SurfaceCalls.exchange(handle(), into, true), "read pixels");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Replaces the pixel memory with up to pitch &times; height bytes, at memcpy speed.
     *
     * @param pixels the new pixels, rows of pitch bytes
     * @return the number of bytes copied
     * @throws SDLException when the surface is gone or cannot be locked
     */
    public int setPixels(byte[] pixels) {
        try {
            return check(SurfaceCalls.exchange(handle(), pixels, false), "write pixels");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Reads one pixel value ({@code x, y} inside the surface; locks the surface for the read when SDL
     * needs it).
     *
     * @param x column
     * @param y row
     * @return the pixel value in this surface's format
     * @throws SDLException for a point outside the surface, or a format below 8 bits per pixel
     */
    public int getPixel(int x, int y) {
        try {
            return (int) check(SurfaceCalls.getPixel(handle(), x, y), "get pixel");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Writes one pixel value.
     *
     * @param x column
     * @param y row
     * @param pixel the value, in this surface's format (see {@link #mapRGBA})
     * @throws SDLException for a point outside the surface, or a format below 8 bits per pixel
     */
    public void setPixel(int x, int y, int pixel) {
        try {
            check(SurfaceCalls.setPixel(handle(), x, y, pixel), "set pixel");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * {@code SDL_LockSurface}: locks nest; each lock needs one {@link #unlock()}. Blits refuse a
     * locked surface, as in SDL.
     *
     * @throws SDLException when SDL cannot lock the surface
     */
    public void lock() {
        try {
            check(SurfaceCalls.lock(handle()), "lock surface");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /** {@code SDL_UnlockSurface}: undoes one {@link #lock()}; does nothing on an unlocked surface. */
    public void unlock() {
        try {
            check(SurfaceCalls.unlock(handle()), "unlock surface");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * @return the number of locks held now ({@code surface->locked})
     */
    public int lockCount() {
        try {
            int[] r = new int[SurfaceCalls.INFO_LENGTH];
            check(SurfaceCalls.info(handle(), r), "read surface");
            return r[9];
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    // ---- Colours ----

    /** @return the handle of this surface's pixel format */
    public int formatHandle() {
        try {
            return getPixelFormatHandle(handle());
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * @return a view of this surface's pixel format, read in one call
     * @throws SDLException when the surface is gone
     */
    public SDLPixelFormat pixelFormat() {
        try {
            int[] r = new int[DisplayCalls.FORMAT_LENGTH];
            check(DisplayCalls.readFormat(handle(), 0, r), "read pixel format");
            SDLPixelFormat f = new SDLPixelFormat();
            f.fill(r, 0);
            return f;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * The palette's colours.
     *
     * @return the colours, an empty array for a surface without palette
     */
    public Color[] palette() {
        int[] bgr = paletteBgr();
        Color[] c = new Color[bgr.length];
        for (int i = 0; i < bgr.length; i++) {
            c[i] = Color.fromPaletteEntry(bgr[i]);
        }
        return c;
    }

    /**
     * The palette's colours as {@code 0x00BBGGRR} ints (SDL's unused byte on top).
     *
     * @return the colours, an empty array for a surface without palette
     */
    public int[] paletteBgr() {
        try {
            int[] c = new int[256];
            int n = check(DisplayCalls.readPalette(handle(), false, c), "read palette");
            if (n > c.length) {
                c = new int[n];
                n = check(DisplayCalls.readPalette(handle(), false, c), "read palette");
            }
            return java.util.Arrays.copyOf(c, Math.min(n, c.length));
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * @param red 0-255
     * @param green 0-255
     * @param blue 0-255
     * @return the pixel value of an opaque RGB colour in this surface's format
     */
    public int mapRGB(int red, int green, int blue) {
        return mapRGBA(red, green, blue, SDL_ALPHA_OPAQUE);
    }

    /**
     * {@code SDL_MapRGBA}: the pixel value of a colour in this surface's format (the nearest palette
     * entry on palettised surfaces; alpha dropped without an alpha channel).
     *
     * @param red 0-255
     * @param green 0-255
     * @param blue 0-255
     * @param alpha 0-255
     * @return the pixel value
     */
    public int mapRGBA(int red, int green, int blue, int alpha) {
        try {
            return (int) check(SurfaceCalls.mapRGBA(handle(), red, green, blue, alpha), "map RGBA");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * {@code SDL_MapRGBA} of a colour: its pixel value in this surface's format.
     *
     * @param color the colour
     * @return the pixel value
     */
    public int map(Color color) {
        return mapRGBA(color.red(), color.green(), color.blue(), color.alpha());
    }

    /**
     * {@code SDL_GetRGBA}: splits a pixel value of this surface's format.
     *
     * @param pixel a pixel value
     * @return {red, green, blue, alpha}, each 0-255 (alpha 255 without an alpha channel)
     */
    public int[] getRGBA(int pixel) {
        try {
            long c = check(SurfaceCalls.getRGBA(handle(), pixel), "get RGBA");
            return new int[] {(int) (c & 0xff), (int) (c >>> 8 & 0xff), (int) (c >>> 16 & 0xff), (int) (c >>> 24 & 0xff)};
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * {@code SDL_SetPalette}: sets colours of the logical palette ({@link #SDL_LOGPAL}, what blits
     * and {@link #mapRGB} use), the physical one ({@link #SDL_PHYSPAL}, what the screen shows), or
     * both.
     *
     * @param flags {@link #SDL_LOGPAL}, {@link #SDL_PHYSPAL} or both
     * @param colors the colours (their alpha is not kept: SDL's palettes have none)
     * @param first the first palette index to set; all of {@code colors} must fit in the palette
     * @return true when SDL set every colour as asked (SDL's result)
     * @throws SDLException for a surface without palette, other flags, or a range outside the palette
     */
    public boolean setPalette(int flags, Color[] colors, int first) {
        return setPaletteBgr(flags, paletteEntries(colors), first);
    }

    private static int[] paletteEntries(Color[] colors) {
        if (colors == null) {
            return null;
        }
        int[] bgr = new int[colors.length];
        for (int i = 0; i < colors.length; i++) {
            bgr[i] = java.util.Objects.requireNonNull(colors[i], "colour " + i).toPaletteEntry();
        }
        return bgr;
    }

    /**
     * {@link #setPalette(int, Color[], int)} with the colours as SDL's {@code SDL_Color} ints.
     *
     * @param flags {@link #SDL_LOGPAL}, {@link #SDL_PHYSPAL} or both
     * @param bgr colours as {@code 0x00BBGGRR} (see {@link #bgr})
     * @param first the first palette index to set; all of {@code bgr} must fit in the palette
     * @return true when SDL set every colour as asked (SDL's result)
     * @throws SDLException for a surface without palette, other flags, or a range outside the palette
     */
    public boolean setPaletteBgr(int flags, int[] bgr, int first) {
        try {
            int[] colors = bgr;
            int n = colors == null ? 0 : colors.length;
            return check(SurfaceCalls.setPalette(handle(), flags, colors, first, n), "set palette") == 1;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * {@code SDL_SetColors}: sets colours of both palettes.
     *
     * @param colors the colours
     * @param first the first palette index to set
     * @return true when every colour was set
     * @throws SDLException as {@link #setPalette}
     */
    public boolean setColors(Color[] colors, int first) {
        return setPalette(SDL_LOGPAL | SDL_PHYSPAL, colors, first);
    }

    /**
     * {@code SDL_SetColors} with the colours as {@code 0x00BBGGRR} ints.
     *
     * @param bgr colours as {@code 0x00BBGGRR}
     * @param first the first palette index to set
     * @return true when every colour was set
     * @throws SDLException as {@link #setPalette}
     */
    public boolean setColorsBgr(int[] bgr, int first) {
        return setPaletteBgr(SDL_LOGPAL | SDL_PHYSPAL, bgr, first);
    }

    /**
     * Makes pixels of the given value transparent in blits (with SDL_SRCCOLORKEY).
     *
     * @param flags {@link #SDL_SRCCOLORKEY}, optionally with {@link #SDL_RLEACCEL}; 0 to turn it off
     * @param key the pixel value
     */
    public void setColorKey(int flags, int key) {
        try {
            check(SurfaceCalls.setColorKey(handle(), flags, key), "set colour key");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Sets per-surface alpha and the SDL_SRCALPHA / SDL_RLEACCEL flags.
     *
     * @param flags {@link #SDL_SRCALPHA}, optionally with {@link #SDL_RLEACCEL}; 0 to turn it off
     * @param alpha 0-255
     */
    public void setAlpha(int flags, int alpha) {
        try {
            check(SurfaceCalls.setAlpha(handle(), flags, alpha), "set alpha");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Writes the surface as an image file; the format is PNG (whatever the name's extension).
     *
     * @param path the file to write
     * @throws SDLException naming the file and the reason when it cannot be written
     */
    public void saveImage(String path) {
        savePNG(path);
    }

    /**
     * Writes the surface as a PNG file.
     *
     * @param path the file to write
     * @throws SDLException naming the file and the reason when it cannot be written
     */
    public void savePNG(String path) {
        try {
            SurfaceCalls.savePng(handle(), path, PNG_LEVEL);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /** zlib's level for {@link #savePNG}: {@code sdl.ext.png.PNG.DEFAULT_LEVEL}. */
    private static final int PNG_LEVEL = 3;

    /**
     * @param red 0-255
     * @param green 0-255
     * @param blue 0-255
     * @return a colour as the palette int of {@link #SDLSetColor} and {@link #setPaletteBgr}:
     *     {@code 0x00BBGGRR}
     */
    public static int bgr(int red, int green, int blue) {
        return (red & 0xff) | (green & 0xff) << 8 | (blue & 0xff) << 16;
    }

    // ---- Drawing ----

    /**
     * Fills a rectangle (cut to the clip rectangle by SDL) with a colour, mapped to this surface's
     * format as {@link #map} maps it (the nearest entry on a palette surface).
     *
     * @param x the rectangle's left column
     * @param y the rectangle's top row
     * @param width its width
     * @param height its height
     * @param color the colour
     * @throws SDLException when SDL refuses
     */
    public void fill(int x, int y, int width, int height, Color color) {
        fillPixel(x, y, width, height, map(color));
    }

    /**
     * Fills the whole surface (within the clip rectangle) with a colour.
     *
     * @param color the colour
     */
    public void fill(Color color) {
        fillPixel(map(color));
    }

    /**
     * Fills a rectangle (cut to the clip rectangle by SDL) with a pixel value.
     *
     * @param x the rectangle's left column
     * @param y the rectangle's top row
     * @param width its width
     * @param height its height
     * @param pixel a pixel value in this surface's format (see {@link #map})
     * @throws SDLException when SDL refuses
     */
    public void fillPixel(int x, int y, int width, int height, int pixel) {
        try {
            check(SurfaceCalls.fill(handle(), x, y, width, height, pixel, false), "fill");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Fills the whole surface (within the clip rectangle) with a pixel value.
     *
     * @param pixel a pixel value in this surface's format (see {@link #map})
     */
    public void fillPixel(int pixel) {
        try {
            check(SurfaceCalls.fill(handle(), 0, 0, 0, 0, pixel, true), "fill");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Copies this whole surface onto another at (x, y).
     *
     * @param destination the surface drawn on
     * @param x the column
     * @param y the row
     * @return the rectangle of the destination that SDL drew, after clipping (empty when nothing)
     * @throws SDLException when SDL refuses the blit (a locked surface, lost video memory)
     */
    public Rect blit(SDLSurface destination, int x, int y) {
        return blit(0, 0, width(), height(), destination, x, y);
    }

    /**
     * Copies a rectangle of this surface onto another at (x, y).
     *
     * @param sx the source rectangle's left column
     * @param sy the source rectangle's top row
     * @param sw the source rectangle's width
     * @param sh the source rectangle's height
     * @param destination the surface drawn on
     * @param x the column
     * @param y the row
     * @return the rectangle of the destination that SDL drew, after clipping (empty when nothing)
     * @throws SDLException when SDL refuses the blit (a locked surface, lost video memory)
     */
    public Rect blit(int sx, int sy, int sw, int sh, SDLSurface destination, int x, int y) {
        try {
            long r = SurfaceCalls.blit(handle(), sx, sy, sw, sh, destination.handle(), x, y);
            int w = (int) (r >>> 32) & 0xffff;
            int h = (int) (r >>> 48) & 0xffff;
            if (w == 0 && h != 0) {
                throw Failures.last("blit (" + -h + ")");
            }
            return new Rect((short) r, (short) (r >>> 16), w, h);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
            java.lang.ref.Reference.reachabilityFence(destination);
        }
    }

    /**
     * Draws a whole sprite at many positions in one call, each blit exactly as {@link #blit}.
     *
     * @param sprite the source surface
     * @param positions x, y pairs of destination positions
     * @return the number of blits that drew without error
     * @throws SDLException when a blit fails (after all have been tried)
     */
    public int blitAll(SDLSurface sprite, int[] positions) {
        SpriteBatch b = new SpriteBatch(positions.length / 2);
        for (int i = 0; i + 1 < positions.length; i += 2) {
            b.add(positions[i], positions[i + 1], sprite.width(), sprite.height());
        }
        return b.draw(sprite, this);
    }

    /**
     * {@code SDL_Flip}: swaps buffers of a double-buffered display, or updates the whole screen.
     *
     * @throws SDLException when SDL refuses
     */
    public void flip() {
        try {
            check(SurfaceCalls.flip(handle()), "flip");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Brings a rectangle of the display to the screen. A width or height of 0 updates nothing (the
     * fixed {@link #updateRect} reads 0 as the whole width or height, as SDL does); use {@link
     * #updateAll()} for the whole screen.
     *
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @param height the height in pixels
     * @throws SDLException when the surface is gone or video is not running
     */
    public void update(int x, int y, int width, int height) {
        updateRects(new int[] {x, y, width, height}, 1);
    }

    /** Brings the whole display to the screen ({@code SDL_UpdateRect(screen, 0, 0, 0, 0)}). */
    public void updateAll() {
        try {
            check(SurfaceCalls.updateAll(handle()), "update screen");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * {@code SDL_UpdateRects}: brings many rectangles of the display to the screen in one call (one
     * round trip to an X server). Each is cut to the surface; empty ones are skipped.
     *
     * @param rects x, y, width, height of each rectangle
     * @param count how many rectangles; at most {@code rects.length / 4}
     * @throws SDLException when count does not fit the array, or video is not running
     */
    public void updateRects(int[] rects, int count) {
        try {
            check(SurfaceCalls.updateRects(handle(), rects, count), "update rectangles");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    // ---- Conversions ----

    /** @return a new surface converted to the display's format */
    public SDLSurface toDisplayFormat() {
        try {
            return made(SurfaceCalls.displayFormat(handle(), 0), "convert to display format");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /** @return a new surface converted to the display's format with an alpha channel */
    public SDLSurface toDisplayFormatAlpha() {
        try {
            return made(SurfaceCalls.displayFormat(handle(), 1), "convert to display format with alpha");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * {@code SDL_ConvertSurface} to another surface's pixel format.
     *
     * @param like the surface whose format the copy takes
     * @param flags SDL_SWSURFACE, SDL_SRCCOLORKEY, SDL_SRCALPHA...
     * @return a new converted surface
     */
    public SDLSurface convertTo(SDLSurface like, int flags) {
        try {
            return made(SurfaceCalls.convertLike(handle(), like.handle(), flags), "convert surface");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
            java.lang.ref.Reference.reachabilityFence(like);
        }
    }

    /**
     * Writes the surface as a BMP file.
     *
     * @param path the file to write
     * @throws SDLException naming the file and SDL's reason when it cannot be written
     */
    public void saveBMP(String path) {
        try {
            check(SurfaceCalls.saveBMP(handle(), path), "save BMP " + path);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Creates a YUV overlay shown on this display surface.
     *
     * @param width overlay width
     * @param height overlay height
     * @param format one of SDLOverlay's format constants
     * @return the overlay
     * @throws SDLException when SDL cannot make it, or its size is more than SDL can address
     */
    public SDLOverlay createOverlay(int width, int height, int format) {
        try {
            int h = SurfaceCalls.createOverlay(handle(), width, height, format);
            if (h == 0) {
                throw Failures.last("create overlay " + width + "x" + height);
            }
            return new SDLOverlay(h);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    // ---- YUV overlays --------------------------------------------------------

    /**
     * Creates a YUV overlay shown on the given display surface.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param format the overlay's YUV format code (SDLOverlay's constants)
     * @param surface the surface's handle
     * @param width the width in pixels
     * @param height the height in pixels
     * @return the overlay handle for {@link SDLOverlay}, 0 when SDL cannot create it
     * @throws RuntimeException "Surface handle is NULL!" for a handle that names no surface
     */
    public static native int SDLCreateYUVOverlay(int surface, int width, int height, int format);
}
