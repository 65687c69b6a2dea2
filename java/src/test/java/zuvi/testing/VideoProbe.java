package zuvi.testing;

/** The video face's SDL calls made straight from C, on the surfaces behind handles. */
public final class VideoProbe {
    static {
        TestLib.load();
    }

    private VideoProbe() {}

    /** SDL_UpperBlit; rect receives the clipped destination rectangle. */
    public static native int upperBlit(int src, int sx, int sy, int sw, int sh, int dst, int dx, int dy, int[] rect);

    public static native long mapRGBA(int surface, int r, int g, int b, int a);

    /** Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31. */
    public static native long getRGBA(int surface, int pixel);

    public static native int setPalette(int surface, int flags, int[] colors, int first, int n);

    public static native int[] linkedVersion();

    public static native int fillRect(int surface, int x, int y, int w, int h, int color);
}
