package sdl.video;

/**
 * An immutable rectangle in SDL's terms: x and y as SDL's signed 16-bit members, width and height as
 * its unsigned ones. Clip rectangles and the rectangles blits drew are given as {@code Rect}s.
 */
public final class Rect {
    /** The empty rectangle at (0, 0): what a blit that drew nothing reports. */
    public static final Rect EMPTY = new Rect(0, 0, 0, 0);

    private final int x;
    private final int y;
    private final int width;
    private final int height;

    /**
     * @param x left edge
     * @param y top edge
     * @param width width, 0 or more
     * @param height height, 0 or more
     */
    public Rect(int x, int y, int width, int height) {
        this.x = x;
        this.y = y;
        this.width = width;
        this.height = height;
    }

    /** @return the left edge */
    public int x() {
        return x;
    }

    /** @return the top edge */
    public int y() {
        return y;
    }

    /** @return the width */
    public int width() {
        return width;
    }

    /** @return the height */
    public int height() {
        return height;
    }

    /** @return true when the rectangle covers no pixel */
    public boolean isEmpty() {
        return width <= 0 || height <= 0;
    }

    @Override
    public boolean equals(Object o) {
        if (!(o instanceof Rect)) {
            return false;
        }
        Rect r = (Rect) o;
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }

    @Override
    public int hashCode() {
        return ((x * 31 + y) * 31 + width) * 31 + height;
    }

    @Override
    public String toString() {
        return "Rect(" + x + ", " + y + ", " + width + "x" + height + ")";
    }
}
