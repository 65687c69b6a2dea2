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
    protected int m_Flags;
    protected int m_Width;
    protected int m_Height;
    protected short m_Pitch;

    /**
     * Takes ownership of a surface handle and reads its size.
     *
     * @param handle a surface handle from one of the creating calls
     * @throws SDLException when the handle is 0 or -1, or names no surface (the handle is then freed)
     */
    public SDLSurface(int handle) {
        super(handle, SDLSurface::freeSurface);
        try {
            loadSurface(handle);
        } catch (RuntimeException e) {
            close();
            throw new SDLException("no surface: " + e.getMessage());
        }
    }

    // ---- Lifecycle -----------------------------------------------------------

    /**
     * @param path a BMP file
     * @return the handle of a new surface with the file's pixels
     * @throws RuntimeException "cannot load bmp" when the file cannot be read
     */
    public static native int loadFromBitmap(String path);

    /**
     * @param surface a surface handle
     * @param path the BMP file to write
     * @return 0 on success, -1 when the file cannot be written
     * @throws RuntimeException "Surface handle is NULL." for a handle that names no surface
     */
    public static native int SDLSaveBMP(int surface, String path);

    /**
     * Reads the surface's flags, width, height and pitch into this object's fields.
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
     * @return 0
     */
    public static native int loadSurfacePixels(int surface, byte[] pixels);

    /** Copies an array into the surface's pixel memory; at most pitch &times; height bytes. */
    public static native void updateRawPixels(int surface, byte[] pixels);

    /** As {@link #updateRawPixels}, then brings the whole surface to the screen. */
    public static native void updateRawPixelsAndAllArea(int surface, byte[] pixels);

    /**
     * @return the handle of the surface's pixel format, valid while the surface lives
     * @throws RuntimeException "Surface handle is NULL!" or "Surface handle from ZuviSurface is NULL"
     */
    public static native int getPixelFormatHandle(int surface);

    /** Not available: always throws RuntimeException "Implement me!". */
    public static native int getClipRectHandle();

    /**
     * Releases a surface handle and everything it owns; the handle is dead afterwards. Handles of
     * the display may each be freed; the display stays open.
     */
    public static native void freeSurface(int surface);

    // ---- Drawing -------------------------------------------------------------

    /** @return 0 on success, -1 on failure */
    public static native int SDLFlip(int surface);

    /**
     * Sets palette colours of an 8-bit surface.
     *
     * @param colors colours as 0x00BBGGRR, at least {@code number} of them
     * @param first the first palette index to set
     * @param number how many colours to set
     * @return 1 when every colour was set, 0 when not (also when the array holds fewer than {@code
     *     number} colours: nothing is then changed)
     */
    public static native int SDLSetColor(int surface, int[] colors, int first, int number);

    /** @return the handle of a copy of the surface in the display's format */
    public static native int SDLDisplayFormat(int surface);

    /** @return the handle of a copy of the surface in the display's format with an alpha channel */
    public static native int SDLDisplayFormatAlpha(int surface);

    /**
     * @param format a pixel-format handle
     * @return the handle of a converted copy, or 0 when the format handle names no format
     */
    public static native int SDLConvertSurface(int surface, int format, int flags);

    /** @return 0 on success, -1 on failure */
    public static native int SDLSetAlpha(int surface, int flags, byte alpha);

    /** @return 0 on success, -1 on failure */
    public static native int SDLSetColorKey(int surface, int flags, int key);

    /**
     * @param format a pixel-format handle
     * @return the pixel value of the colour in that format
     * @throws RuntimeException "Pixel format handle is NULL!" when the handle names no format
     */
    public static native int SDLMapRGB(int format, byte red, byte green, byte blue);

    /** @return 0 on success, -1 on error, -2 when video memory was lost */
    public static native int blitSurface(int source, int sx, int sy, int sw, int sh,
            int destination, int dx, int dy, int dw, int dh);

    /** @return 0 on success, -1 on failure */
    public static native int SDLFillRect(int surface, int x, int y, int width, int height, int color);

    /** Brings a rectangle of the display to the screen; all zeros mean the whole surface. */
    public static native void updateRect(int surface, int x, int y, int width, int height);

    /** Sets the rectangle that drawing onto the surface is clipped to. */
    public static native void SDLSetClipRect(int surface, int x, int y, int width, int height);

    /** Not available: always throws RuntimeException "Not implemented!". */
    public static native int SDLGetClipRect();

    // ---- Object face ---------------------------------------------------------

    /**
     * @param path a BMP file
     * @return a new surface owning the file's pixels
     * @throws RuntimeException "cannot load bmp" when the file cannot be read
     */
    public static SDLSurface fromBitmap(String path) {
        return new SDLSurface(loadFromBitmap(path));
    }

    @Override
    protected void release(int handle) {
        freeSurface(handle);
    }

    /** Reads flags, width, height and pitch again (they change when the display changes). */
    public SDLSurface refresh() {
        loadSurface(handle());
        return this;
    }

    /** @return the surface's SDL flags */
    public int flags() {
        return m_Flags;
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

    /** @return a copy of the pixel memory, pitch &times; height bytes */
    public byte[] pixels() {
        byte[] b = new byte[pitch() * height()];
        loadSurfacePixels(handle(), b);
        return b;
    }

    /** Replaces the pixel memory with up to pitch &times; height bytes. */
    public void setPixels(byte[] pixels) {
        updateRawPixels(handle(), pixels);
    }

    /** @return the handle of this surface's pixel format */
    public int formatHandle() {
        return getPixelFormatHandle(handle());
    }

    /** @return the pixel value of an RGB colour (components 0-255) in this surface's format */
    public int mapRGB(int red, int green, int blue) {
        return SDLMapRGB(formatHandle(), (byte) red, (byte) green, (byte) blue);
    }

    /**
     * Fills a rectangle.
     *
     * @param pixel a pixel value in this surface's format (see {@link #mapRGB})
     * @throws SDLException when SDL refuses
     */
    public void fill(int x, int y, int width, int height, int pixel) {
        check(SDLFillRect(handle(), x, y, width, height, pixel), "fill");
    }

    /** Fills the whole surface. */
    public void fill(int pixel) {
        fill(0, 0, width(), height(), pixel);
    }

    /** Copies this whole surface onto another at (x, y). */
    public void blit(SDLSurface destination, int x, int y) {
        blit(0, 0, width(), height(), destination, x, y);
    }

    /** Copies a rectangle of this surface onto another at (x, y). */
    public void blit(int sx, int sy, int sw, int sh, SDLSurface destination, int x, int y) {
        check(blitSurface(handle(), sx, sy, sw, sh, destination.handle(), x, y, sw, sh), "blit");
    }

    /** Swaps buffers of a double-buffered display, or updates the whole screen. */
    public void flip() {
        check(SDLFlip(handle()), "flip");
    }

    /** Brings a rectangle of the display to the screen. */
    public void update(int x, int y, int width, int height) {
        updateRect(handle(), x, y, width, height);
    }

    /** Sets the rectangle that drawing onto this surface is clipped to. */
    public void setClip(int x, int y, int width, int height) {
        SDLSetClipRect(handle(), x, y, width, height);
    }

    /** Makes pixels of the given value transparent in blits (with SDL_SRCCOLORKEY). */
    public void setColorKey(int flags, int key) {
        check(SDLSetColorKey(handle(), flags, key), "colour key");
    }

    /** Sets per-surface alpha (0-255) and the SDL_SRCALPHA / SDL_RLEACCEL flags. */
    public void setAlpha(int flags, int alpha) {
        check(SDLSetAlpha(handle(), flags, (byte) alpha), "alpha");
    }

    /** @return true when every colour was set */
    public boolean setColors(int[] colors, int first) {
        return SDLSetColor(handle(), colors, first, colors.length) == 1;
    }

    /** @return a new surface converted to the display's format */
    public SDLSurface toDisplayFormat() {
        return new SDLSurface(SDLDisplayFormat(handle()));
    }

    /** @return a new surface converted to the display's format with an alpha channel */
    public SDLSurface toDisplayFormatAlpha() {
        return new SDLSurface(SDLDisplayFormatAlpha(handle()));
    }

    /** Writes the surface as a BMP file. */
    public void saveBMP(String path) {
        if (SDLSaveBMP(handle(), path) != 0) {
            throw new SDLException("cannot write " + path);
        }
    }

    /**
     * Writes the surface as an image file; the format is PNG (whatever the name's extension).
     *
     * @param path the file to write
     * @throws SDLException naming the file and the reason when it cannot be written
     */
    public void saveImage(String path) {
        sdl.ext.png.PNG.save(this, path);
    }

    /**
     * Writes the surface as a PNG file.
     *
     * @param path the file to write
     * @throws SDLException naming the file and the reason when it cannot be written
     */
    public void savePNG(String path) {
        sdl.ext.png.PNG.save(this, path);
    }

    /** @return a colour as the palette int of {@link #SDLSetColor}: 0x00BBGGRR */
    public static int color(int red, int green, int blue) {
        return (red & 0xff) | (green & 0xff) << 8 | (blue & 0xff) << 16;
    }

    private static void check(int result, String what) {
        if (result < 0) {
            throw new SDLException(what + " failed (" + result + ")");
        }
    }

    // ---- YUV overlays --------------------------------------------------------

    /**
     * Creates a YUV overlay shown on the given display surface.
     *
     * @param format the overlay's YUV format code (SDLOverlay's constants)
     * @return the overlay handle for {@link SDLOverlay}, 0 when SDL cannot create it
     * @throws RuntimeException "Surface handle is NULL!" for a handle that names no surface
     */
    public static native int SDLCreateYUVOverlay(int surface, int width, int height, int format);
}
