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

    /**
     * @param surface the surface's handle
     * @param x the pixel's column
     * @param y the pixel's row
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int gfxPixel(int surface, int x, int y, int rgba);

    /**
     * @param surface the surface's handle
     * @param x1 the first column
     * @param x2 the last column
     * @param y the row
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int gfxHLine(int surface, int x1, int x2, int y, int rgba);

    /**
     * @param surface the surface's handle
     * @param x the column
     * @param y1 the first row
     * @param y2 the last row
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int gfxVLine(int surface, int x, int y1, int y2, int rgba);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param kind 0 plain, 1 antialiased
     * @param surface the surface's handle
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxLine(int surface, int kind, int x1, int y1, int x2, int y2, int rgba);

    /**
     * @param surface the surface's handle
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param width the line width in pixels, 1 to 255
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int gfxThickLine(int surface, int x1, int y1, int x2, int y2, int width, int rgba);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param kind 0 outline, 1 filled
     * @param radius corner radius, 0 for square corners
     * @param surface the surface's handle
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxRect(int surface, int kind, int x1, int y1, int x2, int y2, int radius, int rgba);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param kind 0 outline, 1 antialiased outline, 2 filled
     * @param surface the surface's handle
     * @param x the centre's column
     * @param y the centre's row
     * @param radius the radius in pixels
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxCircle(int surface, int kind, int x, int y, int radius, int rgba);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param kind 0 outline, 1 antialiased outline, 2 filled
     * @param surface the surface's handle
     * @param x the centre's column
     * @param y the centre's row
     * @param rx the horizontal radius
     * @param ry the vertical radius
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxEllipse(int surface, int kind, int x, int y, int rx, int ry, int rgba);

    /**
     * @param surface the surface's handle
     * @param x the centre's column
     * @param y the centre's row
     * @param radius the radius in pixels
     * @param start the start angle in degrees (0 points right; angles grow clockwise on the screen)
     * @param end the end angle in degrees
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int gfxArc(int surface, int x, int y, int radius, int start, int end, int rgba);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param kind 0 outline, 1 filled
     * @param surface the surface's handle
     * @param x the centre's column
     * @param y the centre's row
     * @param radius the radius in pixels
     * @param start the start angle in degrees (0 points right; angles grow clockwise on the screen)
     * @param end the end angle in degrees
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxPie(int surface, int kind, int x, int y, int radius, int start, int end, int rgba);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param kind 0 outline, 1 antialiased outline, 2 filled
     * @param surface the surface's handle
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param x3 the third point's column
     * @param y3 the third point's row
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxTrigon(int surface, int kind, int x1, int y1, int x2, int y2, int x3, int y3,
            int rgba);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param kind 0 outline, 1 antialiased outline, 2 filled
     * @param surface the surface's handle
     * @param xs the vertices' columns
     * @param ys the vertices' rows
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     */
    public static native int gfxPolygon(int surface, int kind, int[] xs, int[] ys, int rgba);

    /**
     * @param surface the surface's handle
     * @param xs the vertices' columns
     * @param ys the vertices' rows
     * @param texture the texture surface's handle
     * @param dx the texture's horizontal offset
     * @param dy the texture's vertical offset
     * @return 0, or -1 when SDL_gfx fails
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int gfxTexturedPolygon(int surface, int[] xs, int[] ys, int texture, int dx, int dy);

    /**
     * @param surface the surface's handle
     * @param xs the vertices' columns
     * @param ys the vertices' rows
     * @param steps interpolation steps, at least 2
     * @param rgba the colour as {@code 0xRRGGBBAA}
     * @return 0, or -1 when SDL_gfx fails
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int gfxBezier(int surface, int[] xs, int[] ys, int steps, int rgba);

    // ---- Face -------------------------------------------------------------------------------

    /** The native's {@code 0xRRGGBBAA}, refusing a colour of alpha 0 (SDL_gfx draws nothing then). */
    private static int rgba(String operation, Color color) {
        return Color.visible("Gfx." + operation, color).toRgba();
    }

    /** One primitive's native on the surface's handle and the colour's {@code 0xRRGGBBAA}. */
    @FunctionalInterface
    private interface Primitive {
        int draw(int surface, int rgba);
    }

    /**
     * Draws one primitive: the colour checked, the surface kept reachable until the native
     * returns (a temporary surface must not be freed under the call), SDL_gfx's failure thrown.
     */
    private static void draw(SDLSurface s, String operation, Color color, Primitive primitive) {
        int rgba = rgba(operation, color);
        try {
            check(primitive.draw(s.handle(), rgba), operation);
        } finally {
            java.lang.ref.Reference.reachabilityFence(s);
        }
    }

    private static void check(int result, String what) {
        if (result < 0) {
            throw SDLException.last(what);
        }
    }

    /**
     * Sets one pixel.
     *
     * @param s the surface drawn on
     * @param x the pixel's column
     * @param y the pixel's row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void pixel(SDLSurface s, int x, int y, Color color) {
        draw(s, "pixel", color, (h, c) -> gfxPixel(h, x, y, c));
    }

    /**
     * Draws a horizontal line from x1 to x2 (both included) on row y.
     *
     * @param s the surface drawn on
     * @param x1 the first column
     * @param x2 the last column
     * @param y the row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void hline(SDLSurface s, int x1, int x2, int y, Color color) {
        draw(s, "hline", color, (h, c) -> gfxHLine(h, x1, x2, y, c));
    }

    /**
     * Draws a vertical line from y1 to y2 (both included) in column x.
     *
     * @param s the surface drawn on
     * @param x the column
     * @param y1 the first row
     * @param y2 the last row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void vline(SDLSurface s, int x, int y1, int y2, Color color) {
        draw(s, "vline", color, (h, c) -> gfxVLine(h, x, y1, y2, c));
    }

    /**
     * Draws a line one pixel wide.
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void line(SDLSurface s, int x1, int y1, int x2, int y2, Color color) {
        draw(s, "line", color, (h, c) -> gfxLine(h, 0, x1, y1, x2, y2, c));
    }

    /**
     * Draws an antialiased line.
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void aaLine(SDLSurface s, int x1, int y1, int x2, int y2, Color color) {
        draw(s, "aaline", color, (h, c) -> gfxLine(h, 1, x1, y1, x2, y2, c));
    }

    /**
     * Draws a line {@code width} pixels wide (1 to 255).
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param width the line width in pixels, 1 to 255
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void thickLine(SDLSurface s, int x1, int y1, int x2, int y2, int width, Color color) {
        draw(s, "thick line", color, (h, c) -> gfxThickLine(h, x1, y1, x2, y2, width, c));
    }

    /**
     * Draws the outline of the rectangle with corners (x1, y1) and (x2, y2).
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void rectangle(SDLSurface s, int x1, int y1, int x2, int y2, Color color) {
        draw(s, "rectangle", color, (h, c) -> gfxRect(h, 0, x1, y1, x2, y2, 0, c));
    }

    /**
     * Draws the outline of a rectangle with rounded corners.
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param radius the radius in pixels
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void roundedRectangle(SDLSurface s, int x1, int y1, int x2, int y2, int radius, Color color) {
        draw(s, "rounded rectangle", color, (h, c) -> gfxRect(h, 0, x1, y1, x2, y2, radius, c));
    }

    /**
     * Fills the rectangle with corners (x1, y1) and (x2, y2).
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void box(SDLSurface s, int x1, int y1, int x2, int y2, Color color) {
        draw(s, "box", color, (h, c) -> gfxRect(h, 1, x1, y1, x2, y2, 0, c));
    }

    /**
     * Fills a rectangle with rounded corners.
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param radius the radius in pixels
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void roundedBox(SDLSurface s, int x1, int y1, int x2, int y2, int radius, Color color) {
        draw(s, "rounded box", color, (h, c) -> gfxRect(h, 1, x1, y1, x2, y2, radius, c));
    }

    /**
     * Draws a circle's outline.
     *
     * @param s the surface drawn on
     * @param x the centre's column
     * @param y the centre's row
     * @param radius the radius in pixels
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void circle(SDLSurface s, int x, int y, int radius, Color color) {
        draw(s, "circle", color, (h, c) -> gfxCircle(h, 0, x, y, radius, c));
    }

    /**
     * Draws an antialiased circle's outline.
     *
     * @param s the surface drawn on
     * @param x the centre's column
     * @param y the centre's row
     * @param radius the radius in pixels
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void aaCircle(SDLSurface s, int x, int y, int radius, Color color) {
        draw(s, "aacircle", color, (h, c) -> gfxCircle(h, 1, x, y, radius, c));
    }

    /**
     * Fills a circle.
     *
     * @param s the surface drawn on
     * @param x the centre's column
     * @param y the centre's row
     * @param radius the radius in pixels
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void filledCircle(SDLSurface s, int x, int y, int radius, Color color) {
        draw(s, "filled circle", color, (h, c) -> gfxCircle(h, 2, x, y, radius, c));
    }

    /**
     * Draws an arc of a circle from angle {@code start} to {@code end}, in degrees clockwise from +x.
     *
     * @param s the surface drawn on
     * @param x the centre's column
     * @param y the centre's row
     * @param radius the radius in pixels
     * @param start the start angle in degrees (0 points right; angles grow clockwise on the screen)
     * @param end the end angle in degrees
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void arc(SDLSurface s, int x, int y, int radius, int start, int end, Color color) {
        draw(s, "arc", color, (h, c) -> gfxArc(h, x, y, radius, start, end, c));
    }

    /**
     * Draws an ellipse's outline with radii rx and ry.
     *
     * @param s the surface drawn on
     * @param x the centre's column
     * @param y the centre's row
     * @param rx the horizontal radius
     * @param ry the vertical radius
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void ellipse(SDLSurface s, int x, int y, int rx, int ry, Color color) {
        draw(s, "ellipse", color, (h, c) -> gfxEllipse(h, 0, x, y, rx, ry, c));
    }

    /**
     * Draws an antialiased ellipse's outline.
     *
     * @param s the surface drawn on
     * @param x the centre's column
     * @param y the centre's row
     * @param rx the horizontal radius
     * @param ry the vertical radius
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void aaEllipse(SDLSurface s, int x, int y, int rx, int ry, Color color) {
        draw(s, "aaellipse", color, (h, c) -> gfxEllipse(h, 1, x, y, rx, ry, c));
    }

    /**
     * Fills an ellipse.
     *
     * @param s the surface drawn on
     * @param x the centre's column
     * @param y the centre's row
     * @param rx the horizontal radius
     * @param ry the vertical radius
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void filledEllipse(SDLSurface s, int x, int y, int rx, int ry, Color color) {
        draw(s, "filled ellipse", color, (h, c) -> gfxEllipse(h, 2, x, y, rx, ry, c));
    }

    /**
     * Draws the outline of a pie slice from angle {@code start} to {@code end} (degrees).
     *
     * @param s the surface drawn on
     * @param x the centre's column
     * @param y the centre's row
     * @param radius the radius in pixels
     * @param start the start angle in degrees (0 points right; angles grow clockwise on the screen)
     * @param end the end angle in degrees
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void pie(SDLSurface s, int x, int y, int radius, int start, int end, Color color) {
        draw(s, "pie", color, (h, c) -> gfxPie(h, 0, x, y, radius, start, end, c));
    }

    /**
     * Fills a pie slice.
     *
     * @param s the surface drawn on
     * @param x the centre's column
     * @param y the centre's row
     * @param radius the radius in pixels
     * @param start the start angle in degrees (0 points right; angles grow clockwise on the screen)
     * @param end the end angle in degrees
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void filledPie(SDLSurface s, int x, int y, int radius, int start, int end, Color color) {
        draw(s, "filled pie", color, (h, c) -> gfxPie(h, 1, x, y, radius, start, end, c));
    }

    /**
     * Draws a triangle's outline.
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param x3 the third point's column
     * @param y3 the third point's row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void trigon(SDLSurface s, int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
        draw(s, "trigon", color, (h, c) -> gfxTrigon(h, 0, x1, y1, x2, y2, x3, y3, c));
    }

    /**
     * Draws an antialiased triangle's outline.
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param x3 the third point's column
     * @param y3 the third point's row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void aaTrigon(SDLSurface s, int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
        draw(s, "aatrigon", color, (h, c) -> gfxTrigon(h, 1, x1, y1, x2, y2, x3, y3, c));
    }

    /**
     * Fills a triangle.
     *
     * @param s the surface drawn on
     * @param x1 the first point's column
     * @param y1 the first point's row
     * @param x2 the second point's column
     * @param y2 the second point's row
     * @param x3 the third point's column
     * @param y3 the third point's row
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void filledTrigon(SDLSurface s, int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
        draw(s, "filled trigon", color, (h, c) -> gfxTrigon(h, 2, x1, y1, x2, y2, x3, y3, c));
    }

    /**
     * Draws a closed polygon's outline through the points (xs[i], ys[i]).
     *
     * @param s the surface drawn on
     * @param xs the vertices' columns
     * @param ys the vertices' rows
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void polygon(SDLSurface s, int[] xs, int[] ys, Color color) {
        draw(s, "polygon", color, (h, c) -> gfxPolygon(h, 0, xs, ys, c));
    }

    /**
     * Draws an antialiased polygon's outline.
     *
     * @param s the surface drawn on
     * @param xs the vertices' columns
     * @param ys the vertices' rows
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void aaPolygon(SDLSurface s, int[] xs, int[] ys, Color color) {
        draw(s, "aapolygon", color, (h, c) -> gfxPolygon(h, 1, xs, ys, c));
    }

    /**
     * Fills a polygon (even-odd rule). Refused when the rows it spans times its vertices exceed 2^26.
     *
     * @param s the surface drawn on
     * @param xs the vertices' columns
     * @param ys the vertices' rows
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void filledPolygon(SDLSurface s, int[] xs, int[] ys, Color color) {
        draw(s, "filled polygon", color, (h, c) -> gfxPolygon(h, 2, xs, ys, c));
    }

    /**
     * Fills a polygon with a texture, tiled from the offset (dx, dy).
     *
     * @param texture the surface whose pixels fill the polygon
     * @param s the surface drawn on
     * @param xs the vertices' columns
     * @param ys the vertices' rows
     * @param dx the texture's horizontal offset
     * @param dy the texture's vertical offset
     */
    public static void texturedPolygon(SDLSurface s, int[] xs, int[] ys, SDLSurface texture, int dx, int dy) {
        try {
            check(gfxTexturedPolygon(s.handle(), xs, ys, texture.handle(), dx, dy), "textured polygon");
        } finally {
            java.lang.ref.Reference.reachabilityFence(s);
            java.lang.ref.Reference.reachabilityFence(texture);
        }
    }

    /**
     * Draws a B&eacute;zier curve through control points (xs[i], ys[i]) with {@code steps}
     * interpolation steps (at least 2; control points times steps at most 2^22, and control points
     * cubed times steps at most 2^25, since SDL_gfx's work grows with that: 32 points take up to 1024
     * steps, 64 points 128).
     *
     * @param s the surface drawn on
     * @param xs the vertices' columns
     * @param ys the vertices' rows
     * @param steps interpolation steps, at least 2
     * @param color the colour (alpha below 255 blends; alpha 0 is refused)
     */
    public static void bezier(SDLSurface s, int[] xs, int[] ys, int steps, Color color) {
        draw(s, "bezier", color, (h, c) -> gfxBezier(h, xs, ys, steps, c));
    }
}
