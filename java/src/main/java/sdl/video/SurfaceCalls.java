package sdl.video;

import sdl.core.NativeLoader;

/**
 * The natives behind the surface face ({@link SDLSurface}, {@link Video}, {@link SpriteBatch}). None
 * prints anything and none raises: each returns its failure value (0, -1 or -1L) with SDL's error
 * text set, which the face turns into an {@link sdl.core.SDLException}.
 */
final class SurfaceCalls {
    static {
        NativeLoader.load();
    }

    /** Length of the record {@link #info} fills. */
    static final int INFO_LENGTH = 12;
    /** Ints per sprite in a batch: sx, sy, sw, sh, dx, dy. */
    static final int SPRITE_STRIDE = 6;
    /** Ints per blit result in a batch: result, x, y, w, h. */
    static final int RESULT_STRIDE = 5;

    private SurfaceCalls() {}

    static native int loadBMP(String path);

    static native int saveBMP(int surface, String path);

    static native int createRGB(int flags, int width, int height, int depth, int rmask, int gmask, int bmask,
            int amask);

    static native int createRGBFrom(byte[] pixels, int width, int height, int depth, int pitch, int rmask,
            int gmask, int bmask, int amask);

    static native int setVideoMode(int width, int height, int bpp, int flags);

    static native int videoSurface();

    static native int isDisplay(int surface);

    static native int displayFormat(int surface, int kind);

    static native int convertLike(int surface, int like, int flags);

    static native int createOverlay(int surface, int width, int height, int format);

    static native int info(int surface, int[] out);

    static native long flags(int surface);

    static native int exchange(int surface, byte[] pixels, boolean toJava);

    static native long getPixel(int surface, int x, int y);

    static native int setPixel(int surface, int x, int y, int pixel);

    static native int lock(int surface);

    static native int unlock(int surface);

    static native long mapRGBA(int surface, int r, int g, int b, int a);

    static native long getRGBA(int surface, int pixel);

    static native int setPalette(int surface, int flags, int[] colors, int first, int count);

    static native int setColorKey(int surface, int flags, int key);

    static native int setAlpha(int surface, int flags, int alpha);

    static native int setClip(int surface, int x, int y, int w, int h, boolean whole);

    static native int fill(int surface, int x, int y, int w, int h, int color, boolean whole);

    static native long blit(int source, int sx, int sy, int sw, int sh, int destination, int dx, int dy);

    static native int blitBatch(int source, int destination, int[] sprites, int count, int[] results);

    static native int updateRects(int surface, int[] rects, int count);

    static native int updateAll(int surface);

    static native int flip(int surface);

    /**
     * Writes the surface as a PNG file through the PNG unit ({@code sdl.ext.png.PNG.savePNG}'s
     * native), raising as it does.
     */
    static native void savePng(int surface, String path, int level);
}
