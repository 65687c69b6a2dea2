package sdl.video;

import java.util.Arrays;
import sdl.core.SDLException;

/**
 * Many blits of one source surface drawn in one native call. Each entry is a source rectangle and a
 * destination position; {@link #draw} blits them in order, each exactly as {@link
 * SDLSurface#blit(int, int, int, int, SDLSurface, int, int)} would (same clipping, same fast paths,
 * same result), and keeps every blit's result and the rectangle SDL drew.
 *
 * <pre>{@code
 * SpriteBatch batch = new SpriteBatch(500);
 * for (Ball b : balls) {
 *     batch.add(b.x, b.y, 32, 32);
 * }
 * batch.draw(sprite, screen);
 * batch.clear();
 * }</pre>
 *
 * <p>A batch is a plain reusable buffer: it allocates only when it grows. It is not thread-safe.
 */
public final class SpriteBatch {
    private int[] sprites;
    private int[] results;
    private int count;

    /** The most entries a batch holds: its records must fit in one Java array. */
    public static final int MAX_ENTRIES = (Integer.MAX_VALUE - 8) / SurfaceCalls.SPRITE_STRIDE;

    /**
     * @param capacity the number of entries to make room for (it grows as needed)
     * @throws IllegalArgumentException when capacity is negative or above {@link #MAX_ENTRIES}
     */
    public SpriteBatch(int capacity) {
        if (capacity < 0 || capacity > MAX_ENTRIES) {
            throw new IllegalArgumentException("sprite batch capacity " + capacity + " outside 0 to " + MAX_ENTRIES);
        }
        int c = Math.max(capacity, 1);
        sprites = new int[c * SurfaceCalls.SPRITE_STRIDE];
        results = new int[c * SurfaceCalls.RESULT_STRIDE];
    }

    /** @return the number of entries */
    public int size() {
        return count;
    }

    /** Removes every entry; the room stays. */
    public void clear() {
        count = 0;
    }

    /**
     * Adds the source rectangle (0, 0, width, height) drawn at (x, y).
     *
     * @param x the column
     * @param y the row
     * @param width the width in pixels
     * @param height the height in pixels
     * @return this batch
     */
    public SpriteBatch add(int x, int y, int width, int height) {
        return add(0, 0, width, height, x, y);
    }

    /**
     * Adds a source rectangle drawn at (x, y).
     *
     * @param sx the source rectangle's left column
     * @param sy the source rectangle's top row
     * @param sw the source rectangle's width
     * @param sh the source rectangle's height
     * @param x the column
     * @param y the row
     * @return this batch
     */
    public SpriteBatch add(int sx, int sy, int sw, int sh, int x, int y) {
        if ((count + 1) * SurfaceCalls.SPRITE_STRIDE > sprites.length) {
            if (count >= MAX_ENTRIES) {
                throw new IllegalStateException("sprite batch full: " + MAX_ENTRIES + " entries");
            }
            int c = (int) Math.min(Math.max(count * 2L, 16), MAX_ENTRIES);
            sprites = Arrays.copyOf(sprites, c * SurfaceCalls.SPRITE_STRIDE);
            results = Arrays.copyOf(results, c * SurfaceCalls.RESULT_STRIDE);
        }
        int k = count * SurfaceCalls.SPRITE_STRIDE;
        sprites[k] = sx;
        sprites[k + 1] = sy;
        sprites[k + 2] = sw;
        sprites[k + 3] = sh;
        sprites[k + 4] = x;
        sprites[k + 5] = y;
        count++;
        return this;
    }

    /**
     * Draws every entry from source onto destination, in order.
     *
     * @param source the surface the rectangles are taken from
     * @param destination the surface drawn on
     * @return the number of blits that drew without error
     * @throws SDLException when a blit failed (after every entry was tried; see {@link #result})
     */
    public int draw(SDLSurface source, SDLSurface destination) {
        int drawn = SurfaceCalls.blitBatch(source.handle(), destination.handle(), sprites, count, results);
        if (drawn < 0) {
            throw Failures.last("draw sprite batch");
        }
        if (drawn < count) {
            throw Failures.last("draw sprite batch (" + (count - drawn) + " of " + count + " blits)");
        }
        return drawn;
    }

    /**
     * SDL's result of an entry's blit in the last {@link #draw}: 0, -1 for an error, -2 when video
     * memory was lost.
     *
     * @param index the entry
     * @return the result
     */
    public int result(int index) {
        checkIndex(index);
        return results[index * SurfaceCalls.RESULT_STRIDE];
    }

    /**
     * The rectangle of the destination that an entry's blit drew in the last {@link #draw}, after
     * SDL's clipping.
     *
     * @param index the entry
     * @return the rectangle, empty when nothing was drawn
     */
    public Rect drawn(int index) {
        checkIndex(index);
        int k = index * SurfaceCalls.RESULT_STRIDE;
        return new Rect(results[k + 1], results[k + 2], results[k + 3], results[k + 4]);
    }

    private void checkIndex(int index) {
        if (index < 0 || index >= count) {
            throw new IndexOutOfBoundsException("entry " + index + " of " + count);
        }
    }
}
