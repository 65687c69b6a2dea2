package sdl.ext.ttf;

import sdl.core.NativeLoader;
import sdl.core.NativeResource;
import sdl.core.SDLException;
import sdl.video.Color;
import sdl.video.SDLSurface;

/**
 * A TrueType (or OpenType) font at one point size, by SDL_ttf: metrics, text rendered to new
 * surfaces (solid, shaded or blended), and text drawn straight onto a surface.
 *
 * <pre>{@code
 * try (TrueTypeFont font = TrueTypeFont.open("DejaVuSans.ttf", 24)) {
 *     font.draw(screen, "Score: " + score, 10, 10, Color.WHITE);   // every frame, no new surface
 *     try (SDLSurface title = font.renderBlended("Zuvi", 0xffcc00)) {
 *         title.blit(screen, 100, 200);
 *     }
 * }
 * }</pre>
 *
 * <p>Text is any Java string in Unicode's Basic Multilingual Plane; U+0000, U+FFFE and surrogate
 * characters are refused with {@link IllegalArgumentException}, and U+FEFF draws nothing. Colours
 * are {@code 0xRRGGBB} ints. {@link #draw} leaves exactly the pixels that blitting {@link
 * #renderBlended} at the same place leaves, without making a surface per call (glyphs are kept
 * after their first use); text wider than 16383 pixels is refused. The font may be used from any
 * thread; calls on fonts take one lock.
 */
public final class TrueTypeFont extends NativeResource {
    static {
        NativeLoader.load();
    }

    /** Plain style. */
    public static final int STYLE_NORMAL = 0x00;
    /** Bold style (emboldened by SDL_ttf unless the face is bold). */
    public static final int STYLE_BOLD = 0x01;
    /** Italic style (slanted by SDL_ttf unless the face is italic). */
    public static final int STYLE_ITALIC = 0x02;
    /** Underlined text. */
    public static final int STYLE_UNDERLINE = 0x04;
    /** Struck-through text. */
    public static final int STYLE_STRIKETHROUGH = 0x08;

    /** FreeType's normal hinting. */
    public static final int HINTING_NORMAL = 0;
    /** Light hinting. */
    public static final int HINTING_LIGHT = 1;
    /** Hinting for monochrome output. */
    public static final int HINTING_MONO = 2;
    /** No hinting. */
    public static final int HINTING_NONE = 3;

    // ---- Natives ----------------------------------------------------------------------------

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param ptsize 1 to 1024
     * @param index the face in a file of several, from 0
     * @param path the file
     * @return the handle of a new font
     * @throws SDLException naming the file and SDL_ttf's reason when it cannot be opened
     */
    public static native int openFont(String path, int ptsize, long index);

    /**
     * Closes a font handle; a handle that names no font is ignored.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param font the font's handle
     */
    public static native void freeFont(int font);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param what 0 style, 1 outline, 2 hinting, 3 kerning
     * @param font the font's handle
     * @return the setting's value
     */
    public static native int getSetting(int font, int what);

    /**
     * @param what 0 style, 1 outline (0 to 64), 2 hinting (0 to 3), 3 kerning (0 or 1)
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     * @param font the font's handle
     * @param value the new value
     */
    public static native void setSetting(int font, int what, int value);

    /**
     * Writes height, ascent, descent, line skip, fixed width (1 or 0) and face count.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param font the font's handle
     * @param out receives the values
     */
    public static native void fontMetrics(int font, int[] out);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param which 0 family name, 1 style name
     * @param font the font's handle
     * @return the name, or null when the font has none
     */
    public static native String faceName(int font, int which);

    /**
     * @param font the font's handle
     * @param ch the character
     * @return 1 when the font has a glyph for the character, else 0
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     */
    public static native int glyphProvided(int font, int ch);

    /**
     * Writes minx, maxx, miny, maxy and advance of a character's glyph.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param font the font's handle
     * @param ch the character
     * @param out receives the values
     */
    public static native void glyphMetrics(int font, int ch, int[] out);

    /**
     * Writes the width and height of the text as rendered.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param font the font's handle
     * @param text the text
     * @param out receives the values
     */
    public static native void sizeText(int font, String text, int[] out);

    /**
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param mode 0 solid, 1 shaded (on bg), 2 blended
     * @param font the font's handle
     * @param text the text
     * @param fg the text's colour as {@code 0xRRGGBB}
     * @param bg the background's colour as {@code 0xRRGGBB}
     * @return the handle of a new surface holding the text
     */
    public static native int renderText(int font, String text, int mode, int fg, int bg);

    /**
     * Draws the text blended at (x, y) onto a surface.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param font the font's handle
     * @param surface the surface's handle
     * @param text the text
     * @param x the column
     * @param y the row
     * @param fg the text's colour as {@code 0xRRGGBB}
     */
    public static native void drawText(int font, int surface, String text, int x, int y, int fg);

    // ---- Face -------------------------------------------------------------------------------

    private TrueTypeFont(int handle) {
        super(handle, TrueTypeFont::freeFont);
    }

    /**
     * Opens the first face of a font file.
     *
     * @param path a TrueType or OpenType file
     * @param ptsize point size, 1 to 1024 (pixels at 72 dpi)
     * @return the font; close it when done
     * @throws SDLException naming the file and SDL_ttf's reason when it cannot be opened
     */
    public static TrueTypeFont open(String path, int ptsize) {
        return new TrueTypeFont(openFont(path, ptsize, 0));
    }

    /**
     * Opens one face of a font file that holds several.
     *
     * @param index the face, from 0 (see {@link #faces()})
     * @param path the file
     * @param ptsize the point size, 1 to 1024
     * @return the font
     */
    public static TrueTypeFont open(String path, int ptsize, int index) {
        return new TrueTypeFont(openFont(path, ptsize, index));
    }

    /** @return the style bits ({@link #STYLE_BOLD}, ...) */
    public int style() {
        try {
            return getSetting(handle(), 0);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Sets the style bits; {@link #STYLE_NORMAL} for none.
     *
     * @param style {@code STYLE_*} bits
     */
    public void setStyle(int style) {
        try {
            setSetting(handle(), 0, style);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /** @return the outline width in pixels, 0 for none */
    public int outline() {
        try {
            return getSetting(handle(), 1);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Draws glyph outlines this many pixels wide (0 to 64) instead of filled glyphs.
     *
     * @param pixels the pixel bytes, pitch &times; height of them
     */
    public void setOutline(int pixels) {
        try {
            setSetting(handle(), 1, pixels);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /** @return the hinting ({@link #HINTING_NORMAL}, ...) */
    public int hinting() {
        try {
            return getSetting(handle(), 2);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Sets FreeType's hinting.
     *
     * @param hinting a {@code HINTING_*} value
     */
    public void setHinting(int hinting) {
        try {
            setSetting(handle(), 2, hinting);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /** @return whether kerning pairs are applied */
    public boolean kerning() {
        try {
            return getSetting(handle(), 3) == 1;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Turns kerning on or off.
     *
     * @param on true to switch it on
     */
    public void setKerning(boolean on) {
        try {
            setSetting(handle(), 3, on ? 1 : 0);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    private int metric(int i) {
        int[] m = new int[6];
        fontMetrics(handle(), m);
        return m[i];
    }

    /** @return the maximum height of a glyph in pixels */
    public int height() {
        return metric(0);
    }

    /** @return pixels from the baseline to the top of the tallest glyph */
    public int ascent() {
        return metric(1);
    }

    /** @return pixels from the baseline to the bottom of the lowest glyph (0 or negative) */
    public int descent() {
        return metric(2);
    }

    /** @return the recommended distance between baselines */
    public int lineSkip() {
        return metric(3);
    }

    /** @return whether every glyph has the same advance */
    public boolean isFixedWidth() {
        return metric(4) == 1;
    }

    /** @return the number of faces in the font's file */
    public int faces() {
        return metric(5);
    }

    /** @return the family name ("DejaVu Sans"), or null */
    public String familyName() {
        try {
            return faceName(handle(), 0);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /** @return the style name ("Book", "Bold"), or null */
    public String styleName() {
        try {
            return faceName(handle(), 1);
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * @param ch the character
     * @return whether the font has a glyph for the character
     */
    public boolean hasGlyph(char ch) {
        try {
            return glyphProvided(handle(), ch) == 1;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * A glyph's box and advance, in pixels relative to the pen on the baseline.
     *
     * @param ch the character
     * @return {minx, maxx, miny, maxy, advance}
     * @throws SDLException when SDL_ttf cannot load the glyph
     */
    public int[] glyphMetrics(char ch) {
        try {
            int[] m = new int[5];
            glyphMetrics(handle(), ch, m);
            return m;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * @param text the text
     * @return {width, height} of the text as rendered
     * @throws SDLException when SDL_ttf cannot lay the text out
     */
    public int[] size(String text) {
        try {
            int[] wh = new int[2];
            sizeText(handle(), text, wh);
            return wh;
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * @param text the text
     * @return the width in pixels of the text as rendered
     */
    public int width(String text) {
        return size(text)[0];
    }

    /**
     * Text in one colour on a transparent background, without antialiasing (an 8-bit surface with a
     * colour key).
     *
     * @param text the text
     * @param color the text's colour (opaque)
     * @return a new surface; empty text throws {@link SDLException} ("Text has zero width")
     * @throws IllegalArgumentException for a colour that is not opaque
     */
    public SDLSurface renderSolid(String text, Color color) {
        try {
            return new SDLSurface(renderText(handle(), text, 0, rgb("renderSolid", color), 0));
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Antialiased text on an opaque background colour (an 8-bit surface).
     *
     * @param text the text
     * @param color the text's colour (opaque)
     * @param background the background's colour (opaque)
     * @return a new surface
     * @throws IllegalArgumentException for a colour that is not opaque
     */
    public SDLSurface renderShaded(String text, Color color, Color background) {
        try {
            return new SDLSurface(renderText(handle(), text, 1, rgb("renderShaded", color),
                    rgb("renderShaded", background)));
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * Antialiased text with per-pixel alpha (a 32-bit ARGB surface), for blitting onto anything.
     *
     * @param text the text
     * @param color the text's colour (opaque)
     * @return a new surface
     * @throws IllegalArgumentException for a colour that is not opaque
     */
    public SDLSurface renderBlended(String text, Color color) {
        try {
            return new SDLSurface(renderText(handle(), text, 2, rgb("renderBlended", color), 0));
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
        }
    }

    /**
     * The natives' {@code 0xRRGGBB}. SDL_ttf draws text opaque whatever the colour's alpha, so a
     * colour that is not opaque (an {@code 0xRRGGBBAA} mix-up, or a wish to blend) is refused
     * rather than drawn otherwise than asked.
     */
    private static int rgb(String operation, Color color) {
        if (color == null) {
            throw new NullPointerException("TrueTypeFont." + operation + ": colour is null");
        }
        if (!color.isOpaque()) {
            throw new IllegalArgumentException("TrueTypeFont." + operation + ": the colour " + color + " has alpha "
                    + color.alpha() + ", but SDL_ttf draws text opaque (give an opaque colour; blend a rendered"
                    + " surface with setAlpha)");
        }
        return color.toRgb();
    }

    /**
     * Draws antialiased text at (x, y), the top left of the text, exactly as blitting {@link
     * #renderBlended} there would, without making a surface. Empty text draws nothing.
     *
     * @param target the surface drawn on
     * @param text the text
     * @param x -32768 to 32767
     * @param y -32768 to 32767
     * @param color the text's colour (opaque)
     * @throws SDLException when SDL_ttf cannot render a glyph
     * @throws IllegalArgumentException for a colour that is not opaque
     */
    public void draw(SDLSurface target, String text, int x, int y, Color color) {
        try {
            drawText(handle(), target.handle(), text, x, y, rgb("draw", color));
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
            java.lang.ref.Reference.reachabilityFence(target);
        }
    }
}
