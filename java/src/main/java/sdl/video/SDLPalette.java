package sdl.video;

import sdl.core.NativeLoader;

/**
 * Reads the colours of an SDL palette, named by a palette handle from
 * {@link SDLPixelFormat#getPaletteHandle(int)}. The handle is valid while its pixel format lives.
 *
 * <p>Colours are packed one per {@code int}: red in bits 0 to 7, green 8 to 15, blue 16 to 23 and
 * SDL's unused byte in 24 to 31, the packing that {@code SDLSetColor} takes.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLPalette {
    static {
        NativeLoader.load();
    }

    private SDLPalette() {}

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a palette handle
     * @return the number of colours, or -1 (after printing "palette is null") for 0 or a handle that
     *     names no live palette
     */
    public static native int getNbColors(int handle);

    /**
     * Copies the palette's colours into {@code colors} when its length equals the number of colours;
     * otherwise, or for a dead handle, leaves the array as it was.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a palette handle
     * @param colors an array of {@link #getNbColors(int)} elements
     * @return 0
     */
    public static native int getColorsHandle(int handle, int[] colors);

    /**
     * Does nothing for palettes SDL owns, which are all the palettes this library hands out.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a palette handle
     */
    public static native void freePalette(int handle);

    /**
     * The palette's colours, packed as described above, read in one quiet call.
     *
     * @param handle a palette handle
     * @return the colours, or an empty array for a dead handle
     */
    public static int[] colors(int handle) {
        int[] c = new int[256];
        int n = DisplayCalls.readPalette(handle, true, c);
        if (n > c.length) {
            c = new int[n];
            n = DisplayCalls.readPalette(handle, true, c);
        }
        return java.util.Arrays.copyOf(c, Math.max(0, Math.min(n, c.length)));
    }

    /**
     * @param packed colours as {@code 0x00BBGGRR} ints
     * @return the red component of a packed colour, 0 to 255
     */
    public static int red(int packed) {
        return packed & 0xFF;
    }

    /**
     * @param packed colours as {@code 0x00BBGGRR} ints
     * @return the green component of a packed colour, 0 to 255
     */
    public static int green(int packed) {
        return (packed >>> 8) & 0xFF;
    }

    /**
     * @param packed colours as {@code 0x00BBGGRR} ints
     * @return the blue component of a packed colour, 0 to 255
     */
    public static int blue(int packed) {
        return (packed >>> 16) & 0xFF;
    }

    /**
     * @param red 0 to 255
     * @param green 0 to 255
     * @param blue 0 to 255
     * @return the packed colour, fourth byte 0
     */
    public static int pack(int red, int green, int blue) {
        return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
    }
}
