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

    /**
     * @param px a column
     * @param py a row
     * @return whether the pixel (px, py) lies inside
     */
    public boolean contains(int px, int py) {
        return px >= x && py >= y && (long) px < (long) x + width && (long) py < (long) y + height;
    }

    /**
     * @param r another rectangle
     * @return whether every pixel of r lies inside this one (an empty r lies inside any rectangle)
     */
    public boolean contains(Rect r) {
        if (r.isEmpty()) {
            return true;
        }
        return !isEmpty() && r.x >= x && r.y >= y && (long) r.x + r.width <= (long) x + width
                && (long) r.y + r.height <= (long) y + height;
    }

    /**
     * @param r another rectangle
     * @return whether the two share a pixel (never for an empty one)
     */
    public boolean intersects(Rect r) {
        return !intersection(r).isEmpty();
    }

    /**
     * @param r another rectangle
     * @return the pixels both cover, {@link #EMPTY} when none
     */
    public Rect intersection(Rect r) {
        if (isEmpty() || r.isEmpty()) {
            return EMPTY;
        }
        long left = Math.max(x, r.x), top = Math.max(y, r.y);
        long right = Math.min((long) x + width, (long) r.x + r.width);
        long bottom = Math.min((long) y + height, (long) r.y + r.height);
        if (right <= left || bottom <= top) {
            return EMPTY;
        }
        return new Rect((int) left, (int) top, (int) (right - left), (int) (bottom - top));
    }

    /**
     * The smallest rectangle covering both, as for the area two updates touch; an empty rectangle
     * adds nothing.
     *
     * @param r another rectangle
     * @return the union's bounds
     * @throws ArithmeticException when the bounds do not fit an int
     */
    public Rect union(Rect r) {
        if (r.isEmpty()) {
            return isEmpty() ? EMPTY : this;
        }
        if (isEmpty()) {
            return r;
        }
        long left = Math.min(x, r.x), top = Math.min(y, r.y);
        long right = Math.max((long) x + width, (long) r.x + r.width);
        long bottom = Math.max((long) y + height, (long) r.y + r.height);
        return new Rect((int) left, (int) top, Math.toIntExact(right - left), Math.toIntExact(bottom - top));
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
