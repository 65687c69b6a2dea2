package sdl.video;

/**
 * A colour: red, green and blue, and an alpha from 0 (transparent) to 255 (opaque). The one colour
 * type of the face: {@link SDLSurface#fill(Color)}, palettes ({@link SDLSurface#setPalette(int,
 * Color[], int)}), {@code sdl.ext.gfx.Gfx}, {@code sdl.ext.ttf.TrueTypeFont} and {@code
 * sdl.ext.sfont.LineEditor} all take it, so a colour written once means the same everywhere.
 *
 * <pre>{@code
 * Color sky = Color.fromRgb(0x3070c0);          // 0xRRGGBB, opaque
 * Color glass = Color.fromRgba(0xffffff40);     // 0xRRGGBBAA
 * Color red = Color.rgb(255, 0, 0), half = red.withAlpha(128);
 * }</pre>
 *
 * <p>Each conversion says its convention in its name ({@link #fromRgb}, {@link #toRgba}, ...), and
 * a value that does not fit it is refused: {@code fromRgb(0xff0000ff)}, an {@code 0xRRGGBBAA} given
 * as {@code 0xRRGGBB}, throws {@link IllegalArgumentException} instead of drawing another colour.
 * Colours are immutable values: any thread may use them.
 */
public final class Color {
    /** Opaque black. */
    public static final Color BLACK = rgb(0, 0, 0);
    /** Opaque white. */
    public static final Color WHITE = rgb(255, 255, 255);
    /** Opaque red. */
    public static final Color RED = rgb(255, 0, 0);
    /** Opaque green. */
    public static final Color GREEN = rgb(0, 255, 0);
    /** Opaque blue. */
    public static final Color BLUE = rgb(0, 0, 255);
    /** Opaque yellow. */
    public static final Color YELLOW = rgb(255, 255, 0);
    /** Opaque cyan. */
    public static final Color CYAN = rgb(0, 255, 255);
    /** Opaque magenta, the key colour of the bitmap fonts. */
    public static final Color MAGENTA = rgb(255, 0, 255);
    /** Opaque mid grey. */
    public static final Color GRAY = rgb(128, 128, 128);
    /** Black with alpha 0: draws nothing where alpha blends. */
    public static final Color TRANSPARENT = rgba(0, 0, 0, 0);

    private final int rgba;

    private Color(int rgba) {
        this.rgba = rgba;
    }

    /**
     * @param red 0 to 255
     * @param green 0 to 255
     * @param blue 0 to 255
     * @return the opaque colour
     * @throws IllegalArgumentException for a component outside 0 to 255
     */
    public static Color rgb(int red, int green, int blue) {
        return rgba(red, green, blue, 255);
    }

    /**
     * @param red 0 to 255
     * @param green 0 to 255
     * @param blue 0 to 255
     * @param alpha 0 (transparent) to 255 (opaque)
     * @return the colour
     * @throws IllegalArgumentException for a component outside 0 to 255
     */
    public static Color rgba(int red, int green, int blue, int alpha) {
        component("red", red);
        component("green", green);
        component("blue", blue);
        component("alpha", alpha);
        return new Color(red << 24 | green << 16 | blue << 8 | alpha);
    }

    private static void component(String name, int value) {
        if (value < 0 || value > 255) {
            throw new IllegalArgumentException("colour " + name + " " + value + " is outside 0 to 255");
        }
    }

    /**
     * @param rgb {@code 0xRRGGBB}
     * @return the opaque colour
     * @throws IllegalArgumentException for a value above 0xFFFFFF (an {@code 0xRRGGBBAA} colour
     *     belongs to {@link #fromRgba})
     */
    public static Color fromRgb(int rgb) {
        if ((rgb & 0xFF000000) != 0) {
            throw new IllegalArgumentException(String.format(
                    "0x%08x is not an 0xRRGGBB colour (it has more than 24 bits); for 0xRRGGBBAA use Color.fromRgba",
                    rgb));
        }
        return new Color(rgb << 8 | 0xFF);
    }

    /**
     * Every int is some {@code 0xRRGGBBAA} colour: an {@code 0xRRGGBB} red given here, {@code
     * 0x00ff0000}, is a green with alpha 0. That is why the operations where alpha 0 draws nothing
     * refuse such a colour ({@link #visible}).
     *
     * @param rgba {@code 0xRRGGBBAA}
     * @return the colour
     */
    public static Color fromRgba(int rgba) {
        return new Color(rgba);
    }

    /** @return red, 0 to 255 */
    public int red() {
        return rgba >>> 24;
    }

    /** @return green, 0 to 255 */
    public int green() {
        return rgba >>> 16 & 0xFF;
    }

    /** @return blue, 0 to 255 */
    public int blue() {
        return rgba >>> 8 & 0xFF;
    }

    /** @return alpha, 0 (transparent) to 255 (opaque) */
    public int alpha() {
        return rgba & 0xFF;
    }

    /** @return whether alpha is 255 */
    public boolean isOpaque() {
        return alpha() == 255;
    }

    /**
     * @param alpha 0 to 255
     * @return this colour with another alpha
     */
    public Color withAlpha(int alpha) {
        return rgba(red(), green(), blue(), alpha);
    }

    /** @return {@code 0xRRGGBB}, alpha left out */
    public int toRgb() {
        return rgba >>> 8;
    }

    /** @return {@code 0xRRGGBBAA} */
    public int toRgba() {
        return rgba;
    }

    /** @return the palette entry SDL's {@code SDL_Color} array holds: {@code 0x00BBGGRR} */
    int toPaletteEntry() {
        return red() | green() << 8 | blue() << 16;
    }

    static Color fromPaletteEntry(int entry) {
        return rgb(entry & 0xFF, entry >>> 8 & 0xFF, entry >>> 16 & 0xFF);
    }

    /**
     * Refuses a colour that would draw nothing, for the operations that blend with alpha.
     *
     * @param operation what is drawn, for the message
     * @param color the colour
     * @return the colour
     * @throws IllegalArgumentException for alpha 0
     * @throws NullPointerException for null
     */
    public static Color visible(String operation, Color color) {
        if (color == null) {
            throw new NullPointerException(operation + ": colour is null");
        }
        if (color.alpha() == 0) {
            throw new IllegalArgumentException(operation + ": the colour " + color
                    + " has alpha 0 and would draw nothing (Color.fromRgb(0x" + String.format("%06x", color.toRgb())
                    + ") is the opaque one)");
        }
        return color;
    }

    @Override
    public boolean equals(Object o) {
        return o instanceof Color && ((Color) o).rgba == rgba;
    }

    @Override
    public int hashCode() {
        return rgba;
    }

    /** @return {@code #RRGGBB} for an opaque colour, else {@code #RRGGBBAA} */
    @Override
    public String toString() {
        return isOpaque() ? String.format("#%06X", toRgb()) : String.format("#%08X", rgba);
    }
}
