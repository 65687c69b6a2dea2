package sdl.ext.sfont;

import sdl.core.NativeLoader;
import sdl.video.SDLSurface;

/**
 * Bitmap fonts stored as images: draw, measure and centre single lines of text on surfaces, and let
 * the user type a line.
 *
 * <p>A font image has magenta (255, 0, 255) marker runs along its top row between the glyphs of the
 * characters {@code !} (33) to {@code ~} (126); the pixel in its bottom-left corner is the transparent
 * colour. {@code zuvi-mkfont FONT.ttf SIZE OUT.bmp} makes one from any TrueType font, and
 * {@code assets/fonts/} holds a few. Load the image as an ordinary surface and make it the font:
 *
 * <pre>{@code
 * SDLSurface image = SDLSurface.fromBitmap("assets/fonts/sans24.bmp");
 * SFont.initFont(image);
 * SFont.xCenteredString(screen, 100, "Hello");
 * int w = SFont.textWidth("Hello");
 * String name = new SFont().readLine(screen, 10, 200, 300, "");
 * }</pre>
 *
 * <p>The font is one for the whole process: every {@code SFont} object draws with the image given to
 * the most recent {@link #initFont(int)}. Keep that surface alive while text is drawn; if it is freed,
 * drawing draws nothing and widths are 0 until the next {@code initFont}.
 *
 * <p>Text is drawn one byte of its modified UTF-8 form per glyph. The space moves the pen as far as
 * {@code !}; a byte without a glyph (control characters, characters beyond {@code ~}, every byte of a
 * non-ASCII character) draws nothing and does not move the pen.
 *
 * <p>Another thread's {@code initFont} never changes the font under a draw: each call draws with the
 * font that was set when it started. Draw on one surface from one thread at a time, as SDL's video
 * functions are used. {@link Font} objects are fonts of their own, without the process-wide font.
 */
public class SFont {
    static {
        NativeLoader.load();
    }

    /** Bytes the typed line may hold, its end included; a longer initial text may only shrink. */
    public static final int INPUT_CAPACITY = 4096;

    /** The line that the last {@link #getInputString} of this object returned; written natively. */
    private String m_InputString;

    /** Creates a handle on the process-wide font; it holds no native resource. */
    public SFont() {}

    /**
     * Makes the surface's image the font of the process (and gives the surface a colour key).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link Font#load(String)}.
     *
     * @param surface surface handle of the font image
     * @throws RuntimeException "Surface handle is NULL!" for 0 or a handle of no live surface
     */
    public static native void initFont(int surface);

    /**
     * Draws text on a surface with the pen starting at {@code x} and the glyphs' tops at {@code y}.
     * Draws into the surface only: update the screen afterwards.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * Font#draw(sdl.video.SDLSurface, String, int, int)}.
     *
     * @param surface the surface's handle
     * @param x the column
     * @param y the row
     * @param text the text
     * @throws RuntimeException "Surface handle is NULL!" for 0 or a handle of no live surface;
     *     "Text is NULL!" for a null text
     */
    public static native void putString(int surface, int x, int y, String text);

    /**
     * The width of text in pixels: how far drawing it moves the pen.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #textWidth}.
     *
     * @param text the text
     * @return the width; 0 before any font is set
     * @throws RuntimeException "Text is NULL!" for a null text
     */
    public static native int TextWidth(String text);

    /**
     * Draws text centred horizontally on the surface, glyph tops at {@code y}.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * Font#drawCentred(sdl.video.SDLSurface, String, int)}.
     *
     * @param surface the surface's handle
     * @param y the row
     * @param text the text
     * @throws RuntimeException "Surface handle is NULL!" for 0 or a handle of no live surface;
     *     "Text is NULL!" for a null text
     */
    public static native void xCenteredString(int surface, int y, String text);

    /**
     * Lets the user edit a line at ({@code x}, {@code y}) on the surface, no wider than {@code width}
     * pixels, with a blinking cursor, until Return is pressed; Backspace removes the last character.
     * Blocks the calling thread and consumes every SDL event that arrives meanwhile: the window's
     * close button and every other key are swallowed, and it waits for keys for as long as it
     * takes. When another thread stops video or sets a new video mode, it ends with the line typed
     * so far. The result is stored in this object: read it with {@link #inputString()}. {@link
     * LineEditor} is the same input fed by the program's own events, without blocking.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link LineEditor}.
     *
     * @param initial the line's initial content, shown and editable
     * @param surface the surface's handle
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @throws RuntimeException "Surface handle is NULL!" for 0 or a handle of no live surface;
     *     "Text is NULL!" for a null initial text; "Video is not initialised!" when SDL's video
     *     subsystem is not running (no key could ever arrive)
     */
    public native void getInputString(int surface, int x, int y, int width, String initial);

    // ---- The same with surface objects ---------------------------------------

    /**
     * {@link #initFont(int)} with the surface's handle; keep the surface open while text is drawn.
     *
     * @param image the image
     */
    public static void initFont(SDLSurface image) {
        initFont(image.handle());
    }

    /**
     * {@link #putString(int, int, int, String)} onto the surface.
     *
     * @param target the surface drawn on
     * @param x the column
     * @param y the row
     * @param text the text
     */
    public static void putString(SDLSurface target, int x, int y, String text) {
        putString(target.handle(), x, y, text);
    }

    /**
     * {@link #xCenteredString(int, int, String)} onto the surface.
     *
     * @param target the surface drawn on
     * @param y the row
     * @param text the text
     */
    public static void xCenteredString(SDLSurface target, int y, String text) {
        xCenteredString(target.handle(), y, text);
    }

    /**
     * Same as {@link #TextWidth(String)}.
     *
     * @param text the text
     * @return its width in pixels
     */
    public static int textWidth(String text) {
        return TextWidth(text);
    }

    /**
     * {@link #readLine(int, int, int, int, String)} on the surface.
     *
     * @param target the surface drawn on
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @param initial the line shown at the start
     * @return the line typed
     */
    public String readLine(SDLSurface target, int x, int y, int width, String initial) {
        return readLine(target.handle(), x, y, width, initial);
    }

    /**
     * Runs {@link #getInputString} and returns the line typed.
     *
     * @param surface the surface's handle
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @param initial the line shown at the start
     * @return the line, without the Return
     */
    public String readLine(int surface, int x, int y, int width, String initial) {
        getInputString(surface, x, y, width, initial);
        return m_InputString;
    }

    /**
     * The line from this object's last {@link #getInputString}.
     *
     * @return the line, or null before the first input
     */
    public String inputString() {
        return m_InputString;
    }
}
