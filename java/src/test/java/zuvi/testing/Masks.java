package zuvi.testing;

/** Colour masks of the surface formats tests make most (32-bit and 24-bit, RGB order, no alpha). */
public final class Masks {
    private Masks() {}

    /** Red, green and blue of a 32-bit 0x00RRGGBB surface (the dummy driver's display). */
    public static final int R = 0x00FF0000, G = 0x0000FF00, B = 0x000000FF;

    /** Alpha of a 32-bit 0xAARRGGBB surface. */
    public static final int A = 0xFF000000;
}
