package sdl.ext.sfont;

import java.util.Objects;
import sdl.core.Main;
import sdl.core.NativeLoader;
import sdl.core.NativeResource;
import sdl.core.SDLException;
import sdl.video.SDLSurface;

/**
 * A bitmap font of its own: draws, centres and measures single lines of text, with the same layout
 * rules as {@link SFont} (see there for the font image format), but without the process-wide font.
 *
 * <pre>{@code
 * try (Font font = Font.load("assets/fonts/sans24.bmp")) {
 *     font.drawCentred(screen, "Hello", 100);
 *     int w = font.width("Hello");
 * }
 * }</pre>
 *
 * <p>A font keeps a copy of its image, so the surface it was made from may be changed or closed
 * afterwards. It never changes once made: one font may draw from several threads at once (SDL's
 * rules for the target surfaces still hold). {@link #width} is computed in Java from the advances
 * read when the font was made, without a native call.
 */
public final class Font extends NativeResource {
    static {
        NativeLoader.load();
    }

    // Results of the drawing natives.
    private static final int NO_FONT = -1, NO_TARGET = -2, NO_TEXT = -3, NO_MEMORY = -4;

    private final int[] advances = new int[256];
    private final int height;

    private Font(int handle) {
        super(handle, Font::freeFont);
        int h = fontAdvances(handle, advances);
        if (h < 0) {
            close();
            throw new SDLException("Font: the new font has no advances");
        }
        height = h;
    }

    /**
     * Loads a font image file (any format SDL_image reads; BMP for the shipped fonts). A font
     * image is one strip of glyphs: one larger than 16383 pixels wide, 1024 high or 2^22 pixels in
     * all is refused.
     *
     * @param path the image file
     * @return the font
     * @throws SDLException naming the file and SDL_image's reason when it cannot be read, or the
     *     size when it is larger than a glyph strip
     */
    public static Font load(String path) {
        Objects.requireNonNull(path, "path");
        int handle = fontLoad(path);
        if (handle == 0) {
            throw new SDLException("Font.load: cannot load " + path, Main.SDLGetError());
        }
        return new Font(handle);
    }

    /** The shipped sans-serif font, 24 points, in white (DejaVu Sans), for {@link #loadShipped}. */
    public static final String SANS_24 = "sans24";
    /** The shipped serif font, 18 points, in gold (DejaVu Serif), for {@link #loadShipped}. */
    public static final String SERIF_18 = "serif18";
    /** The shipped monospaced font, 14 points, in green (DejaVu Sans Mono), for {@link #loadShipped}. */
    public static final String MONO_14 = "mono14";

    /**
     * Loads one of the fonts shipped in the jar (a class-path resource beside this class, {@code
     * sdl/ext/sfont/NAME.bmp}), so a program needs no font file of its own:
     * {@code Font.loadShipped(Font.SANS_24)}. The fonts are made from DejaVu (its licence is
     * {@code sdl/ext/sfont/LICENSE-DejaVu.txt} in the jar).
     *
     * @param name {@link #SANS_24}, {@link #SERIF_18} or {@link #MONO_14}
     * @return the font
     * @throws IllegalArgumentException for a name the jar holds no font of
     * @throws SDLException when the image cannot be read
     */
    public static Font loadShipped(String name) {
        Objects.requireNonNull(name, "name");
        if (!name.matches("[a-z]+[0-9]+")) {
            throw new IllegalArgumentException("no shipped font " + name);
        }
        java.nio.file.Path file = null;
        try (java.io.InputStream in = Font.class.getResourceAsStream(name + ".bmp")) {
            if (in == null) {
                throw new IllegalArgumentException("no shipped font " + name + " (there are " + SANS_24 + ", "
                        + SERIF_18 + " and " + MONO_14 + ")");
            }
            // SDL_image reads files: the image goes through a private temporary copy.
            file = java.nio.file.Files.createTempFile("zuvi-font-" + name, ".bmp");
            java.nio.file.Files.copy(in, file, java.nio.file.StandardCopyOption.REPLACE_EXISTING);
            return load(file.toString());
        } catch (java.io.IOException e) {
            throw new SDLException("Font.loadShipped: cannot read the font " + name, e.toString());
        } finally {
            if (file != null) {
                try {
                    java.nio.file.Files.deleteIfExists(file);
                } catch (java.io.IOException ignored) {
                    // a temporary file left behind is all that happens
                }
            }
        }
    }

    /**
     * Makes a font from a surface holding a font image; the font copies the pixels.
     *
     * @param image the font image
     * @return the font
     * @throws IllegalStateException when the surface is closed
     * @throws SDLException when the surface has no pixels (a display after video stopped), has fewer
     *     than 8 bits a pixel, is larger than a glyph strip (as for {@link #load}) or memory runs out
     */
    public static Font fromSurface(SDLSurface image) {
        try {
            return make(image.handle(), "Font.fromSurface");
        } finally {
            java.lang.ref.Reference.reachabilityFence(image);
        }
    }

    private static Font make(int surface, String what) {
        int handle = fontFromSurface(surface);
        if (handle == 0) {
            throw new SDLException(what + ": cannot make a font of the image", Main.SDLGetError());
        }
        return new Font(handle);
    }

    /**
     * Draws text on a surface with the pen starting at {@code x} and the glyphs' tops at {@code y}.
     * Draws into the surface only: update the screen afterwards.
     *
     * The arguments come in the order of {@code TrueTypeFont.draw}: target, text, position.
     *
     * @param target the surface drawn on
     * @param text the line; a character without a glyph draws nothing and takes no room
     * @param x the pen's start
     * @param y the glyphs' top row
     * @throws IllegalStateException when this font or the surface is closed
     * @throws SDLException when the surface has no pixels any more (a display after video stopped)
     */
    public void draw(SDLSurface target, String text, int x, int y) {
        try {
            Objects.requireNonNull(text, "text");
            check(drawFont(handle(), target.handle(), x, y, text), "Font.draw");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
            java.lang.ref.Reference.reachabilityFence(target);
        }
    }

    /**
     * Draws text centred horizontally on the surface, glyph tops at {@code y}.
     *
     * @param target the surface drawn on
     * @param text the line
     * @param y the glyphs' top row
     * @throws IllegalStateException when this font or the surface is closed
     * @throws SDLException when the surface has no pixels any more
     */
    public void drawCentred(SDLSurface target, String text, int y) {
        try {
            Objects.requireNonNull(text, "text");
            check(drawFontCentred(handle(), target.handle(), y, text), "Font.drawCentred");
        } finally {
            java.lang.ref.Reference.reachabilityFence(this);
            java.lang.ref.Reference.reachabilityFence(target);
        }
    }

    private void check(int result, String what) {
        switch (result) {
            case NO_FONT:
                throw new IllegalStateException("Font is closed");
            case NO_TARGET:
                throw new SDLException(what + ": the target surface is closed or has no pixels");
            case NO_TEXT:
                throw new NullPointerException("text");
            case NO_MEMORY:
                throw new SDLException(what + ": out of memory");
            default:
                break;
        }
    }

    /**
     * The width of text in pixels: how far drawing it moves the pen. Each character counts as the
     * bytes of its modified UTF-8 form, as drawing does.
     *
     * @param text the line
     * @return the width
     */
    public int width(String text) {
        final int[] a = advances;
        int w = 0;
        for (int i = 0, n = text.length(); i < n; i++) {
            char c = text.charAt(i);
            if (c != 0 && c < 0x80) {
                w += a[c];
            } else if (c < 0x800) {
                w += a[0xC0 | c >> 6] + a[0x80 | c & 0x3F];
            } else {
                w += a[0xE0 | c >> 12] + a[0x80 | c >> 6 & 0x3F] + a[0x80 | c & 0x3F];
            }
        }
        return w;
    }

    /**
     * How far one byte of text moves the pen.
     *
     * @param b the byte, 0 to 255
     * @return its advance in pixels, 0 for a byte without a glyph
     */
    public int advance(int b) {
        return advances[b & 0xFF];
    }

    /** @return the height of the font image in pixels, its marker row included */
    public int height() {
        return height;
    }

    // ---- Natives ---------------------------------------------------------------

    /**
     * @return the handle of a new font made from a copy of the surface's image, or 0 (SDL's error
     *     text says why)
     */
    static native int fontFromSurface(int surface);

    /** @return the handle of a new font loaded from an image file, or 0 (SDL's error text says why) */
    static native int fontLoad(String path);

    /** @return the font image's height after copying the 256 advances into {@code out}, or -1 */
    static native int fontAdvances(int font, int[] out);

    /** @return 0, or -1 (no font), -2 (no target), -3 (null text), -4 (out of memory) */
    static native int drawFont(int font, int target, int x, int y, String text);

    /** @return as {@link #drawFont} */
    static native int drawFontCentred(int font, int target, int y, String text);

    /** @return how many pixel formats the font has made a copy of its image for, or -1 */
    static native int fontCopies(int font);

    /** Frees the font; a handle of no font is ignored. */
    static native void freeFont(int font);
}
