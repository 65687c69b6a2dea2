package sdl.ext.gfx;

import sdl.core.NativeLoader;
import sdl.video.SDLSurface;

/**
 * Rotated, zoomed, shrunk and quarter-turned copies of surfaces, by SDL_gfx. Each result is a new
 * {@link SDLSurface} that the caller owns and closes. 8-bit and 32-bit surfaces keep their format;
 * other formats come back as 32-bit RGBA.
 *
 * <pre>{@code
 * try (SDLSurface turned = Rotozoom.rotozoom(sprite, 30, 1.5, true)) {
 *     turned.blit(screen, x - turned.width() / 2, y - turned.height() / 2);
 * }
 * }</pre>
 *
 * <p>There is no form that writes into a surface the caller keeps from frame to frame: SDL_gfx 1.2
 * has no such call. It allocates every result itself (and a 32-bit copy of a source of another
 * format first), so a method filling a given target would still pay that allocation and add a copy
 * of the whole result; it would be slower than blitting the new surface and closing it, as above.
 * Closing returns the memory at once, and the allocation is a small part of the call (under 1 % of
 * a smooth 256 &times; 256 rotozoom; the copy would add 1 to 2 %).
 *
 * <p>Zoom factors must be finite and at most 16384 in size (negative ones mirror), angles finite (in
 * degrees, counter-clockwise); a result larger than 16384 pixels a side or 2^24 pixels in all is
 * refused with {@link IllegalArgumentException} before anything is allocated, as are surfaces of
 * fewer than 8 bits a pixel (convert them first). Any thread may call.
 */
public final class Rotozoom {
    static {
        NativeLoader.load();
    }

    private Rotozoom() {}

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param smooth 1 for bilinear interpolation (32-bit surfaces), 0 for nearest pixels
     * @param surface the source surface's handle
     * @param angle the angle in degrees, counter-clockwise
     * @param zoomx the horizontal zoom (negative mirrors)
     * @param zoomy the vertical zoom (negative mirrors)
     * @return the handle of a new surface
     * @throws sdl.core.SDLException when SDL_gfx fails
     */
    public static native int rotozoom(int surface, double angle, double zoomx, double zoomy, int smooth);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param smooth 1 for interpolation, 0 for nearest pixels
     * @param surface the source surface's handle
     * @param zoomx the horizontal zoom (negative mirrors)
     * @param zoomy the vertical zoom (negative mirrors)
     * @return the handle of a new surface
     */
    public static native int zoom(int surface, double zoomx, double zoomy, int smooth);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param surface the source surface's handle
     * @param factorx columns averaged into one, at least 1
     * @param factory rows averaged into one, at least 1
     * @return the handle of a new surface, each pixel the average of a factorx &times; factory block
     */
    public static native int shrink(int surface, int factorx, int factory);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param turns quarter turns clockwise (negative: counter-clockwise)
     * @param surface the source surface's handle
     * @return the handle of a new surface
     */
    public static native int rotate90(int surface, int turns);

    /**
     * Writes the width and height {@link #rotozoom(int, double, double, double, int)} would give.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param width the source's width
     * @param height the source's height
     * @param angle the angle in degrees, counter-clockwise
     * @param zoomx the horizontal zoom (negative mirrors)
     * @param zoomy the vertical zoom (negative mirrors)
     * @param out receives {width, height}
     */
    public static native void rotozoomSize(int width, int height, double angle, double zoomx, double zoomy,
            int[] out);

    /**
     * Writes the width and height {@link #zoom(int, double, double, int)} would give.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param width the source's width
     * @param height the source's height
     * @param zoomx the horizontal zoom (negative mirrors)
     * @param zoomy the vertical zoom (negative mirrors)
     * @param out receives {width, height}
     */
    public static native void zoomSize(int width, int height, double zoomx, double zoomy, int[] out);

    /**
     * A rotated and zoomed copy.
     *
     * @param angle degrees counter-clockwise
     * @param zoom scale factor for both axes
     * @param smooth bilinear interpolation (32-bit sources)
     * @param s the source surface
     * @return the new surface
     */
    public static SDLSurface rotozoom(SDLSurface s, double angle, double zoom, boolean smooth) {
        try {
            return new SDLSurface(rotozoom(s.handle(), angle, zoom, zoom, smooth ? 1 : 0));
        } finally {
            java.lang.ref.Reference.reachabilityFence(s);
        }
    }

    /**
     * A rotated copy zoomed by separate factors for x and y.
     *
     * @param s the source surface
     * @param angle the angle in degrees, counter-clockwise
     * @param zoomx the horizontal zoom (negative mirrors)
     * @param zoomy the vertical zoom (negative mirrors)
     * @param smooth true (1) for interpolation (32-bit surfaces), false (0) for nearest pixels
     * @return the new surface; close it when done
     */
    public static SDLSurface rotozoom(SDLSurface s, double angle, double zoomx, double zoomy, boolean smooth) {
        try {
            return new SDLSurface(rotozoom(s.handle(), angle, zoomx, zoomy, smooth ? 1 : 0));
        } finally {
            java.lang.ref.Reference.reachabilityFence(s);
        }
    }

    /**
     * A copy zoomed by zoomx and zoomy (negative factors mirror).
     *
     * @param s the source surface
     * @param zoomx the horizontal zoom (negative mirrors)
     * @param zoomy the vertical zoom (negative mirrors)
     * @param smooth true (1) for interpolation (32-bit surfaces), false (0) for nearest pixels
     * @return the new surface; close it when done
     */
    public static SDLSurface zoom(SDLSurface s, double zoomx, double zoomy, boolean smooth) {
        try {
            return new SDLSurface(zoom(s.handle(), zoomx, zoomy, smooth ? 1 : 0));
        } finally {
            java.lang.ref.Reference.reachabilityFence(s);
        }
    }

    /**
     * A copy shrunk by whole factors, each pixel the average of its block.
     *
     * @param s the source surface
     * @param factorx columns averaged into one, at least 1
     * @param factory rows averaged into one, at least 1
     * @return the new surface; close it when done
     */
    public static SDLSurface shrink(SDLSurface s, int factorx, int factory) {
        try {
            return new SDLSurface(shrink(s.handle(), factorx, factory));
        } finally {
            java.lang.ref.Reference.reachabilityFence(s);
        }
    }

    /**
     * A copy turned by quarter turns clockwise.
     *
     * @param s the source surface
     * @param turns quarter turns clockwise (negative: counter-clockwise)
     * @return the new surface; close it when done
     */
    public static SDLSurface rotate90(SDLSurface s, int turns) {
        try {
            return new SDLSurface(rotate90(s.handle(), turns));
        } finally {
            java.lang.ref.Reference.reachabilityFence(s);
        }
    }

    /**
     * @param width the source's width
     * @param height the source's height
     * @param angle the angle in degrees, counter-clockwise
     * @param zoomx the horizontal zoom (negative mirrors)
     * @param zoomy the vertical zoom (negative mirrors)
     * @return {width, height} of {@link #rotozoom(SDLSurface, double, double, double, boolean)}
     */
    public static int[] rotozoomSize(int width, int height, double angle, double zoomx, double zoomy) {
        int[] out = new int[2];
        rotozoomSize(width, height, angle, zoomx, zoomy, out);
        return out;
    }

    /**
     * @param width the source's width
     * @param height the source's height
     * @param zoomx the horizontal zoom (negative mirrors)
     * @param zoomy the vertical zoom (negative mirrors)
     * @return {width, height} of {@link #zoom(SDLSurface, double, double, boolean)}
     */
    public static int[] zoomSize(int width, int height, double zoomx, double zoomy) {
        int[] out = new int[2];
        zoomSize(width, height, zoomx, zoomy, out);
        return out;
    }
}
