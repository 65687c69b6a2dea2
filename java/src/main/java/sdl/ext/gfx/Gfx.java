package sdl.ext.gfx;

import sdl.core.NativeLoader;
import sdl.core.SDLException;
import sdl.video.Color;
import sdl.video.SDLSurface;

/**
 * Drawing primitives on surfaces, by SDL_gfx: pixels, lines (plain, antialiased, thick), rectangles
 * and boxes (square or rounded), circles, arcs, ellipses, pies, triangles, polygons (outlined,
 * antialiased, filled, textured) and B&eacute;zier curves. Colours are {@link Color}s; an alpha
 * below 255 blends the colour with what is there, and a colour of alpha 0, which would draw
 * nothing, is refused ({@link IllegalArgumentException}). The natives take {@code 0xRRGGBBAA} ints.
 *
 * <pre>{@code
 * Gfx.filledCircle(screen, 100, 100, 30, Color.rgb(255, 200, 0));
 * Gfx.aaLine(screen, 0, 0, 639, 479, Color.WHITE);
 * Gfx.box(screen, 10, 10, 90, 40, Color.fromRgba(0x00000080));   // half-transparent black
 * }</pre>
 *
 * <p>Coordinates are SDL's 16-bit values: each must lie in -32768 to 32767, radii in 0 to 32767
 * (pies: 0 to 4096), line widths in 1 to 255; polygons take two arrays of the same length, at
 * least 3 and at most 65536 vertices. Anything else throws {@link IllegalArgumentException} before
 * SDL_gfx sees it. Drawing is clipped to the surface's clip rectangle. A closed surface throws
 * {@link IllegalStateException}, a surface of fewer than 8 bits a pixel {@link
 * IllegalArgumentException}; a failure inside SDL_gfx throws {@link SDLException}. Any thread may
 * draw, each on its own surface.
 */
public final class Gfx {
    static {
        NativeLoader.load();
    }

    private Gfx() {}

    // ---- Natives: each returns SDL_gfx's result, 0 on success and -1 on failure ----------------

    /** @return 0, or -1 when SDL_gfx fails */
    public static native int gfxPixel(int surface, int x, int y, int rgba);

    /** @return 0, or -1 when SDL_gfx fails */
    public static native int gfxHLine(int surface, int x1, int x2, int y, int rgba);

    /** @return 0, or -1 when SDL_gfx fails */
    public static native int gfxVLine(int surface, int x, int y1, int y2, int rgba);

    /**
     * @param kind 0 plain, 1 antialiased
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxLine(int surface, int kind, int x1, int y1, int x2, int y2, int rgba);

    /** @return 0, or -1 when SDL_gfx fails */
    public static native int gfxThickLine(int surface, int x1, int y1, int x2, int y2, int width, int rgba);

    /**
     * @param kind 0 outline, 1 filled
     * @param radius corner radius, 0 for square corners
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxRect(int surface, int kind, int x1, int y1, int x2, int y2, int radius, int rgba);

    /**
     * @param kind 0 outline, 1 antialiased outline, 2 filled
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxCircle(int surface, int kind, int x, int y, int radius, int rgba);

    /**
     * @param kind 0 outline, 1 antialiased outline, 2 filled
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxEllipse(int surface, int kind, int x, int y, int rx, int ry, int rgba);

    /** @return 0, or -1 when SDL_gfx fails */
    public static native int gfxArc(int surface, int x, int y, int radius, int start, int end, int rgba);

    /**
     * @param kind 0 outline, 1 filled
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxPie(int surface, int kind, int x, int y, int radius, int start, int end, int rgba);

    /**
     * @param kind 0 outline, 1 antialiased outline, 2 filled
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxTrigon(int surface, int kind, int x1, int y1, int x2, int y2, int x3, int y3,
            int rgba);

    /**
     * @param kind 0 outline, 1 antialiased outline, 2 filled
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxPolygon(int surface, int kind, int[] xs, int[] ys, int rgba);

    /** @return 0, or -1 when SDL_gfx fails */
    public static native int gfxTexturedPolygon(int surface, int[] xs, int[] ys, int texture, int dx, int dy);

    /** @return 0, or -1 when SDL_gfx fails */
    public static native int gfxBezier(int surface, int[] xs, int[] ys, int steps, int rgba);

    // ---- Face -------------------------------------------------------------------------------

    /** The native's {@code 0xRRGGBBAA}, refusing a colour of alpha 0 (SDL_gfx draws nothing then). */
    private static int rgba(String operation, Color color) {
        return Color.visible("Gfx." + operation, color).toRgba();
    }

    private static void check(int result, String what) {
        if (result < 0) {
            throw SDLException.last(what);
        }
    }

    /** Sets one pixel. */
    public static void pixel(SDLSurface s, int x, int y, Color color) {
        check(gfxPixel(s.handle(), x, y, rgba("pixel", color)), "pixel");
    }

    /** Draws a horizontal line from x1 to x2 (both included) on row y. */
    public static void hline(SDLSurface s, int x1, int x2, int y, Color color) {
        check(gfxHLine(s.handle(), x1, x2, y, rgba("hline", color)), "hline");
    }

    /** Draws a vertical line from y1 to y2 (both included) in column x. */
    public static void vline(SDLSurface s, int x, int y1, int y2, Color color) {
        check(gfxVLine(s.handle(), x, y1, y2, rgba("vline", color)), "vline");
    }

    /** Draws a line one pixel wide. */
    public static void line(SDLSurface s, int x1, int y1, int x2, int y2, Color color) {
        check(gfxLine(s.handle(), 0, x1, y1, x2, y2, rgba("line", color)), "line");
    }

    /** Draws an antialiased line. */
    public static void aaLine(SDLSurface s, int x1, int y1, int x2, int y2, Color color) {
        check(gfxLine(s.handle(), 1, x1, y1, x2, y2, rgba("aaline", color)), "aaline");
    }

    /** Draws a line {@code width} pixels wide (1 to 255). */
    public static void thickLine(SDLSurface s, int x1, int y1, int x2, int y2, int width, Color color) {
        check(gfxThickLine(s.handle(), x1, y1, x2, y2, width, rgba("thick line", color)), "thick line");
    }

    /** Draws the outline of the rectangle with corners (x1, y1) and (x2, y2). */
    public static void rectangle(SDLSurface s, int x1, int y1, int x2, int y2, Color color) {
        check(gfxRect(s.handle(), 0, x1, y1, x2, y2, 0, rgba("rectangle", color)), "rectangle");
    }

    /** Draws the outline of a rectangle with rounded corners. */
    public static void roundedRectangle(SDLSurface s, int x1, int y1, int x2, int y2, int radius, Color color) {
        check(gfxRect(s.handle(), 0, x1, y1, x2, y2, radius, rgba("rounded rectangle", color)), "rounded rectangle");
    }

    /** Fills the rectangle with corners (x1, y1) and (x2, y2). */
    public static void box(SDLSurface s, int x1, int y1, int x2, int y2, Color color) {
        check(gfxRect(s.handle(), 1, x1, y1, x2, y2, 0, rgba("box", color)), "box");
    }

    /** Fills a rectangle with rounded corners. */
    public static void roundedBox(SDLSurface s, int x1, int y1, int x2, int y2, int radius, Color color) {
        check(gfxRect(s.handle(), 1, x1, y1, x2, y2, radius, rgba("rounded box", color)), "rounded box");
    }

    /** Draws a circle's outline. */
    public static void circle(SDLSurface s, int x, int y, int radius, Color color) {
        check(gfxCircle(s.handle(), 0, x, y, radius, rgba("circle", color)), "circle");
    }

    /** Draws an antialiased circle's outline. */
    public static void aaCircle(SDLSurface s, int x, int y, int radius, Color color) {
        check(gfxCircle(s.handle(), 1, x, y, radius, rgba("aacircle", color)), "aacircle");
    }

    /** Fills a circle. */
    public static void filledCircle(SDLSurface s, int x, int y, int radius, Color color) {
        check(gfxCircle(s.handle(), 2, x, y, radius, rgba("filled circle", color)), "filled circle");
    }

    /** Draws an arc of a circle from angle {@code start} to {@code end}, in degrees clockwise from +x. */
    public static void arc(SDLSurface s, int x, int y, int radius, int start, int end, Color color) {
        check(gfxArc(s.handle(), x, y, radius, start, end, rgba("arc", color)), "arc");
    }

    /** Draws an ellipse's outline with radii rx and ry. */
    public static void ellipse(SDLSurface s, int x, int y, int rx, int ry, Color color) {
        check(gfxEllipse(s.handle(), 0, x, y, rx, ry, rgba("ellipse", color)), "ellipse");
    }

    /** Draws an antialiased ellipse's outline. */
    public static void aaEllipse(SDLSurface s, int x, int y, int rx, int ry, Color color) {
        check(gfxEllipse(s.handle(), 1, x, y, rx, ry, rgba("aaellipse", color)), "aaellipse");
    }

    /** Fills an ellipse. */
    public static void filledEllipse(SDLSurface s, int x, int y, int rx, int ry, Color color) {
        check(gfxEllipse(s.handle(), 2, x, y, rx, ry, rgba("filled ellipse", color)), "filled ellipse");
    }

    /** Draws the outline of a pie slice from angle {@code start} to {@code end} (degrees). */
    public static void pie(SDLSurface s, int x, int y, int radius, int start, int end, Color color) {
        check(gfxPie(s.handle(), 0, x, y, radius, start, end, rgba("pie", color)), "pie");
    }

    /** Fills a pie slice. */
    public static void filledPie(SDLSurface s, int x, int y, int radius, int start, int end, Color color) {
        check(gfxPie(s.handle(), 1, x, y, radius, start, end, rgba("filled pie", color)), "filled pie");
    }

    /** Draws a triangle's outline. */
    public static void trigon(SDLSurface s, int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
        check(gfxTrigon(s.handle(), 0, x1, y1, x2, y2, x3, y3, rgba("trigon", color)), "trigon");
    }

    /** Draws an antialiased triangle's outline. */
    public static void aaTrigon(SDLSurface s, int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
        check(gfxTrigon(s.handle(), 1, x1, y1, x2, y2, x3, y3, rgba("aatrigon", color)), "aatrigon");
    }

    /** Fills a triangle. */
    public static void filledTrigon(SDLSurface s, int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
        check(gfxTrigon(s.handle(), 2, x1, y1, x2, y2, x3, y3, rgba("filled trigon", color)), "filled trigon");
    }

    /** Draws a closed polygon's outline through the points (xs[i], ys[i]). */
    public static void polygon(SDLSurface s, int[] xs, int[] ys, Color color) {
        check(gfxPolygon(s.handle(), 0, xs, ys, rgba("polygon", color)), "polygon");
    }

    /** Draws an antialiased polygon's outline. */
    public static void aaPolygon(SDLSurface s, int[] xs, int[] ys, Color color) {
        check(gfxPolygon(s.handle(), 1, xs, ys, rgba("aapolygon", color)), "aapolygon");
    }

    /**
     * Fills a polygon (even-odd rule). Refused when the rows it spans times its vertices exceed 2^26.
     */
    public static void filledPolygon(SDLSurface s, int[] xs, int[] ys, Color color) {
        check(gfxPolygon(s.handle(), 2, xs, ys, rgba("filled polygon", color)), "filled polygon");
    }

    /**
     * Fills a polygon with a texture, tiled from the offset (dx, dy).
     *
     * @param texture the surface whose pixels fill the polygon
     */
    public static void texturedPolygon(SDLSurface s, int[] xs, int[] ys, SDLSurface texture, int dx, int dy) {
        check(gfxTexturedPolygon(s.handle(), xs, ys, texture.handle(), dx, dy), "textured polygon");
    }

    /**
     * Draws a B&eacute;zier curve through control points (xs[i], ys[i]) with {@code steps}
     * interpolation steps (at least 2; control points times steps at most 2^22, and control points
     * cubed times steps at most 2^25, since SDL_gfx's work grows with that: 32 points take up to 1024
     * steps, 64 points 128).
     */
    public static void bezier(SDLSurface s, int[] xs, int[] ys, int steps, Color color) {
        check(gfxBezier(s.handle(), xs, ys, steps, rgba("bezier", color)), "bezier");
    }
}
