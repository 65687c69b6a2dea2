package sdl.video;

import sdl.core.NativeLoader;

/**
 * The natives behind the face's reads of SDL structures (one native per structure, filling an
 * array), gamma, versions and modes. None prints anything and none raises: each returns its failure
 * value with SDL's error text set.
 */
final class DisplayCalls {
    static {
        NativeLoader.load();
    }

    /** Length of a pixel-format record. */
    static final int FORMAT_LENGTH = 17;
    /**
     * Length of a video-information record: 12 values, whether the display format can be read, then
     * the display format's record.
     */
    static final int INFO_LENGTH = 13 + FORMAT_LENGTH;
    /** Length of an overlay record. */
    static final int OVERLAY_LENGTH = 8;

    private DisplayCalls() {}

    static native int readFormat(int handle, int kind, int[] out);

    static native int readPalette(int handle, boolean isPalette, int[] colors);

    static native int readVideoInfo(int[] out);

    static native int videoFormatHandle();

    static native int listModes(int format, int flags, int[] modes);

    static native int setGamma(float red, float green, float blue);

    static native int gammaRamp(short[] red, short[] green, short[] blue, boolean set);

    static native int versions(int[] out);

    static native int cursorBitmap(int cursor, boolean mask, byte[] out);

    static native int readOverlay(int overlay, int[] out);

    static native int overlayPlane(int overlay, int plane, byte[] bytes, boolean toJava);
}
