package zuvi.testing;

/**
 * Makes native SDL structures of the test's own and registers them with the library's registry,
 * so that the mirrors that read structures no library call hands out can be checked.
 */
public final class Structs {
    static {
        TestLib.load();
    }

    private Structs() {}

    /** A registered SDL_Rect; the values are cut to its 16-bit members. */
    public static native int newRect(int x, int y, int w, int h);

    /** A registered SDL_Color. */
    public static native int newColor(int r, int g, int b, int unused);

    /**
     * Writes the bytes of one plane of a live overlay (under SDL's overlay lock); false when the
     * handle is dead, the plane out of range or the length not the plane's size.
     */
    public static native boolean fillOverlayPlane(int overlay, int plane, byte[] bytes);

    /** Revokes a handle made here and frees its memory. */
    public static native void dispose(int handle, int kind);
}
