package sdl.video;

import sdl.core.NativeLoader;

/**
 * A read-only view of an SDL pixel format: bits and bytes per pixel, the channel masks, shifts and
 * losses, the colour key and the surface alpha.
 *
 * <p>Fill it with {@link #loadPixelFormat(int)} from a pixel-format handle, such as the one a
 * surface hands out. The handle stays valid while its surface lives; SDL owns the format, so there
 * is nothing to free. Fields keep the bits of SDL's unsigned members: the getters give the unsigned
 * values.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLPixelFormat {
    static {
        NativeLoader.load();
    }

    byte m_BitsPerPixel;
    byte m_BytesPerPixel;
    int m_RMask;
    int m_GMask;
    int m_BMask;
    int m_AMask;
    byte m_RShift;
    byte m_GShift;
    byte m_BShift;
    byte m_AShift;
    byte m_RLoss;
    byte m_GLoss;
    byte m_BLoss;
    byte m_ALoss;
    int m_ColorKey;
    byte m_Alpha;

    /** An empty view; call {@link #loadPixelFormat(int)} to fill it. */
    public SDLPixelFormat() {}

    /** Colours in the format's palette, 0 without palette (read by the face only). */
    private int paletteSize;

    /**
     * A view filled from a pixel-format handle, read in one quiet call.
     *
     * @param handle a pixel-format handle; 0 or a dead handle leaves every field 0
     * @return the filled view
     */
    public static SDLPixelFormat of(int handle) {
        SDLPixelFormat f = new SDLPixelFormat();
        int[] r = new int[DisplayCalls.FORMAT_LENGTH];
        if (DisplayCalls.readFormat(handle, 1, r) == 0) {
            f.fill(r, 0);
        }
        return f;
    }

    /** Sets every field from a format record of DisplayCalls, starting at from. */
    void fill(int[] r, int from) {
        m_BitsPerPixel = (byte) r[from];
        m_BytesPerPixel = (byte) r[from + 1];
        m_RMask = r[from + 2];
        m_GMask = r[from + 3];
        m_BMask = r[from + 4];
        m_AMask = r[from + 5];
        m_RShift = (byte) r[from + 6];
        m_GShift = (byte) r[from + 7];
        m_BShift = (byte) r[from + 8];
        m_AShift = (byte) r[from + 9];
        m_RLoss = (byte) r[from + 10];
        m_GLoss = (byte) r[from + 11];
        m_BLoss = (byte) r[from + 12];
        m_ALoss = (byte) r[from + 13];
        m_ColorKey = r[from + 14];
        m_Alpha = (byte) r[from + 15];
        paletteSize = r[from + 16];
    }

    /**
     * @return the number of colours in the format's palette when the view was read by the face
     *     ({@link #of}, {@code SDLSurface.pixelFormat()}), 0 without palette
     */
    public int getPaletteSize() {
        return paletteSize;
    }

    /**
     * Copies the format's members into this object's fields. A handle of 0, or one that names no
     * live pixel format, changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a pixel-format handle
     */
    public native void loadPixelFormat(int handle);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a pixel-format handle
     * @return the handle of the format's palette, valid while the format lives; 0 for a format
     *     without palette or a handle that names no live pixel format
     */
    public static native int getPaletteHandle(int handle);

    /**
     * Does nothing for the formats SDL owns, which are all the formats this library hands out: they
     * are released with their surface.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a pixel-format handle
     */
    public static native void freePixelFormat(int handle);

    /** @return bits per pixel (8, 15, 16, 24 or 32) */
    public int getBitsPerPixel() {
        return m_BitsPerPixel & 0xFF;
    }

    /** @return bytes per pixel (1 to 4) */
    public int getBytesPerPixel() {
        return m_BytesPerPixel & 0xFF;
    }

    /** @return the red mask (bit pattern) */
    public int getRMask() {
        return m_RMask;
    }

    /** @return the green mask (bit pattern) */
    public int getGMask() {
        return m_GMask;
    }

    /** @return the blue mask (bit pattern) */
    public int getBMask() {
        return m_BMask;
    }

    /** @return the alpha mask (bit pattern), 0 without per-pixel alpha */
    public int getAMask() {
        return m_AMask;
    }

    /** @return the red shift */
    public int getRShift() {
        return m_RShift & 0xFF;
    }

    /** @return the green shift */
    public int getGShift() {
        return m_GShift & 0xFF;
    }

    /** @return the blue shift */
    public int getBShift() {
        return m_BShift & 0xFF;
    }

    /** @return the alpha shift */
    public int getAShift() {
        return m_AShift & 0xFF;
    }

    /** @return bits lost from 8-bit red */
    public int getRLoss() {
        return m_RLoss & 0xFF;
    }

    /** @return bits lost from 8-bit green */
    public int getGLoss() {
        return m_GLoss & 0xFF;
    }

    /** @return bits lost from 8-bit blue */
    public int getBLoss() {
        return m_BLoss & 0xFF;
    }

    /** @return bits lost from 8-bit alpha */
    public int getALoss() {
        return m_ALoss & 0xFF;
    }

    /** @return the colour key (a pixel value, bit pattern) */
    public int getColorKey() {
        return m_ColorKey;
    }

    /** @return the surface alpha, 0 (transparent) to 255 (opaque) */
    public int getAlpha() {
        return m_Alpha & 0xFF;
    }
}
