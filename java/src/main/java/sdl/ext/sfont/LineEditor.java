package sdl.ext.sfont;

import java.io.ByteArrayOutputStream;
import java.util.Arrays;
import java.util.Objects;
import sdl.core.Main;
import sdl.event.SDLEvent;
import sdl.event.SDLKeyboardEvent;
import sdl.ext.ttf.TrueTypeFont;
import sdl.video.Color;
import sdl.video.SDLSurface;

/**
 * A one-line text field that never blocks: the program hands it its own events and draws it each
 * frame, so the game loop, the window's close button and everything else keep working while the
 * user types.
 *
 * <pre>{@code
 * SDLKeyboard.setUnicode(true);                 // key events carry the typed character
 * LineEditor name = new LineEditor(font, 10, 200, 300, "");
 * while (name.isEditing()) {
 *     while (events.poll()) {
 *         SDLEvent e = events.event();
 *         if (!name.handle(e) && e.getType() == SDLEvent.SDL_QUIT) { ... }
 *     }
 *     drawBackground();
 *     name.draw(screen);
 *     screen.flip();
 * }
 * String typed = name.isDone() ? name.text() : null;
 * }</pre>
 *
 * <p>With a bitmap {@link Font}, the keys and limits are those of {@link SFont#getInputString}: a
 * key whose character is 32 to 127 adds that character, Backspace (8) removes the last byte, a character that would make the
 * line wider than the width given is taken back, and the line holds at most {@link
 * SFont#INPUT_CAPACITY} bytes of its modified UTF-8 form (a longer initial line may only shrink).
 * Return (character 13) ends the editing with the line; Escape (key or character 27) ends it
 * without. The cursor, a {@code |} after the line, blinks every 500 ms. Use it from the thread
 * that runs the event loop.
 *
 * <p>With a {@link TrueTypeFont} ({@link #LineEditor(TrueTypeFont, int, int, int, String, Color)}),
 * any character the font has a glyph for is typed ("Zo&euml;", "&#x65e5;&#x672c;"), control characters
 * (below 32, and 127) are not, Backspace removes the last character, and the same width and
 * 4096-byte limits hold. SDL 1.2 gives key events characters of Unicode's Basic Multilingual Plane.
 */
public final class LineEditor {
    private static final int BACKSPACE = 8, RETURN = 13, ESCAPE = 27;
    private static final int BLINK_MILLIS = 500;

    private final Font font;
    private final TrueTypeFont ttf;
    private final Color color;
    /** The line, with a TrueType font. */
    private final StringBuilder chars = new StringBuilder();
    private final int x, y, width;
    private final long start;
    private byte[] line;
    private int length;
    private final int capacity;
    private int lineWidth;
    private boolean done, cancelled;

    /**
     * @param font the font the line is measured and drawn with
     * @param x the pen's start
     * @param y the glyphs' top row
     * @param width the widest the line may grow, in pixels
     * @param initial the line's initial content, shown and editable
     */
    public LineEditor(Font font, int x, int y, int width, String initial) {
        this.font = Objects.requireNonNull(font, "font");
        this.ttf = null;
        this.color = null;
        Objects.requireNonNull(initial, "initial");
        this.x = x;
        this.y = y;
        this.width = width;
        this.line = modifiedUtf8(initial);
        this.length = line.length;
        this.capacity = Math.max(SFont.INPUT_CAPACITY, length + 1);
        this.line = Arrays.copyOf(line, capacity);
        this.lineWidth = measure();
        this.start = Main.SDLGetTicks() & 0xFFFFFFFFL;
    }

    /**
     * A line editor drawing with a TrueType font: any character the font has can be typed.
     *
     * @param font the font the line is measured and drawn with
     * @param x the pen's start
     * @param y the text's top row
     * @param width the widest the line may grow, in pixels
     * @param initial the line's initial content, shown and editable
     * @param color the text's colour (opaque, as {@link TrueTypeFont#draw} takes it)
     * @throws IllegalArgumentException for a colour that is not opaque
     */
    public LineEditor(TrueTypeFont font, int x, int y, int width, String initial, Color color) {
        this.font = null;
        this.ttf = Objects.requireNonNull(font, "font");
        this.color = Objects.requireNonNull(color, "color");
        if (!color.isOpaque()) {
            throw new IllegalArgumentException("LineEditor: the colour " + color + " is not opaque;"
                    + " SDL_ttf draws text opaque");
        }
        Objects.requireNonNull(initial, "initial");
        this.x = x;
        this.y = y;
        this.width = width;
        this.chars.append(initial);
        this.line = null;
        this.length = modifiedUtf8(initial).length;
        this.capacity = Math.max(SFont.INPUT_CAPACITY, length + 1);
        this.lineWidth = measure();
        this.start = Main.SDLGetTicks() & 0xFFFFFFFFL;
    }

    /**
     * Takes a key press; other events are left to the program.
     *
     * @param event an event the program polled, or null
     * @return true when the event was a key press that this editor took (every key press while
     *     editing, none after the end)
     */
    public boolean handle(SDLEvent event) {
        if (!(event instanceof SDLKeyboardEvent) || event.getType() != SDLEvent.SDL_KEYDOWN || !isEditing()) {
            return false;
        }
        SDLKeyboardEvent key = (SDLKeyboardEvent) event;
        key(key.getUnicode(), key.getKey());
        return true;
    }

    /**
     * Takes a key press given by its character and key code, as {@link #handle} does.
     *
     * @param unicode the character the key typed (0 when none)
     * @param keyCode SDL's key code
     */
    public void key(int unicode, int keyCode) {
        if (!isEditing()) {
            return;
        }
        if (unicode == RETURN) {
            done = true;
            return;
        }
        if (unicode == ESCAPE || keyCode == ESCAPE) {
            cancelled = true;
            return;
        }
        if (ttf != null) {
            typeTrueType(unicode);
            return;
        }
        if (unicode != BACKSPACE && (unicode < 32 || unicode > 127)) {
            return;
        }
        if (unicode == BACKSPACE) {
            if (length > 0) {
                length--;
            }
        } else if (length + 1 < capacity) {
            line[length++] = (byte) unicode;
        } else {
            return;  // full: the key is not taken
        }
        lineWidth = measure();
        if (lineWidth > width && length > 0) {
            length--;
            lineWidth = measure();
        }
    }

    private void typeTrueType(int unicode) {
        if (unicode == BACKSPACE) {
            if (chars.length() > 0) {
                int cut = chars.length() - Character.charCount(chars.codePointBefore(chars.length()));
                length -= modifiedUtf8(chars.substring(cut)).length;
                chars.setLength(cut);
                lineWidth = measure();
            }
            return;
        }
        if (unicode < 32 || unicode == 127 || unicode > 0xFFFF || Character.isSurrogate((char) unicode)
                || !ttf.hasGlyph((char) unicode)) {
            return;
        }
        int bytes = modifiedUtf8(String.valueOf((char) unicode)).length;
        if (length + bytes >= capacity) {
            return;  // full: the key is not taken
        }
        chars.append((char) unicode);
        int w = measure();
        if (w > width) {
            chars.setLength(chars.length() - 1);  // too wide: taken back
            return;
        }
        length += bytes;
        lineWidth = w;
    }

    private int measure() {
        if (ttf != null) {
            return chars.length() == 0 ? 0 : ttf.width(chars.toString());
        }
        int w = 0;
        for (int i = 0; i < length; i++) {
            w += font.advance(line[i]);
        }
        return w;
    }

    /**
     * Draws the line, and the cursor when it is in its visible half-second, at SDL's current time.
     * Draw the background under it first: the editor draws only the glyphs.
     *
     * @param target the surface drawn on
     */
    public void draw(SDLSurface target) {
        draw(target, Main.SDLGetTicks() & 0xFFFFFFFFL);
    }

    /**
     * Draws the line as it is at {@code millis} on SDL's clock.
     *
     * @param target the surface drawn on
     * @param millis a time from {@link Main#SDLGetTicks()}
     */
    public void draw(SDLSurface target, long millis) {
        boolean cursor = isEditing() && cursorVisible(millis);
        if (ttf != null) {
            if (chars.length() > 0) {
                ttf.draw(target, chars.toString(), x, y, color);
            }
            if (cursor) {
                ttf.draw(target, "|", x + lineWidth, y, color);
            }
            return;
        }
        font.draw(target, text(), x, y);
        if (cursor) {
            font.draw(target, "|", x + lineWidth, y);
        }
    }

    /**
     * @param millis a time from {@link Main#SDLGetTicks()}
     * @return whether the cursor shows at that time: for the first 500 ms, then every other 500 ms
     */
    public boolean cursorVisible(long millis) {
        long t = millis - start;
        return t < 0 || (t / BLINK_MILLIS) % 2 == 0;
    }

    /** @return the line's width in pixels, as drawing it moves the pen */
    public int lineWidth() {
        return lineWidth;
    }

    /** @return true until Return or Escape */
    public boolean isEditing() {
        return !done && !cancelled;
    }

    /** @return true once Return ended the editing */
    public boolean isDone() {
        return done;
    }

    /** @return true once Escape ended the editing */
    public boolean isCancelled() {
        return cancelled;
    }

    /**
     * The line as typed so far, of whole characters only: a character whose bytes Backspace cut
     * short is left out, as {@link SFont#getInputString} leaves it out.
     *
     * @return the line
     */
    public String text() {
        if (ttf != null) {
            return chars.toString();
        }
        StringBuilder out = new StringBuilder(length);
        int i = 0;
        while (i < length) {
            int b = line[i] & 0xFF;
            int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
            boolean whole = n > 0;
            for (int k = 1; whole && k < n; k++) {
                whole = i + k < length && continuation(line[i + k]);
            }
            if (!whole) {
                i++;
                while (i < length && continuation(line[i])) {
                    i++;
                }
                continue;
            }
            boolean leading = n == 3 && b == 0xED && (line[i + 1] & 0xF0) == 0xA0;
            boolean paired = leading && i + 5 < length
                    && (line[i + 3] & 0xFF) == 0xED && (line[i + 4] & 0xF0) == 0xB0 && continuation(line[i + 5]);
            if (leading && !paired) {
                i += 3;
                continue;
            }
            int take = leading ? 6 : n;
            for (int end = i + take; i < end; ) {
                int c = line[i] & 0xFF;
                if (c < 0x80) {
                    out.append((char) c);
                    i++;
                } else if ((c & 0xE0) == 0xC0) {
                    out.append((char) ((c & 0x1F) << 6 | line[i + 1] & 0x3F));
                    i += 2;
                } else {
                    out.append((char) ((c & 0x0F) << 12 | (line[i + 1] & 0x3F) << 6 | line[i + 2] & 0x3F));
                    i += 3;
                }
            }
        }
        return out.toString();
    }

    private static boolean continuation(byte b) {
        return (b & 0xC0) == 0x80;
    }

    /** The bytes the engine sees for a Java string (JNI's modified UTF-8). */
    private static byte[] modifiedUtf8(String s) {
        ByteArrayOutputStream out = new ByteArrayOutputStream(s.length());
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c != 0 && c < 0x80) {
                out.write(c);
            } else if (c < 0x800) {
                out.write(0xC0 | c >> 6);
                out.write(0x80 | c & 0x3F);
            } else {
                out.write(0xE0 | c >> 12);
                out.write(0x80 | c >> 6 & 0x3F);
                out.write(0x80 | c & 0x3F);
            }
        }
        return out.toByteArray();
    }
}
