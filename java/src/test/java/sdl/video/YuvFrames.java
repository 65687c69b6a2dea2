package sdl.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.function.IntBinaryOperator;

/** YUV test frames (top half red, bottom half blue) and checks of the RGB pixels they become. */
final class YuvFrames {
    // Y, U, V of pure red and pure blue in SDL's conversion (full-range BT.601).
    static final int[] RED = {76, 85, 255};
    static final int[] BLUE = {29, 255, 107};

    private YuvFrames() {}

    static int[] colourOfRow(int row, int h) {
        return row < h / 2 ? RED : BLUE;
    }

    /** The three planes of a planar frame, in the overlay's plane order. */
    static byte[][] planar(int format, int w, int h) {
        byte[] y = new byte[w * h];
        byte[] u = new byte[(w / 2) * (h / 2)];
        byte[] v = new byte[(w / 2) * (h / 2)];
        for (int r = 0; r < h; r++) {
            int[] c = colourOfRow(r, h);
            for (int x = 0; x < w; x++) {
                y[r * w + x] = (byte) c[0];
            }
        }
        for (int r = 0; r < h / 2; r++) {
            int[] c = colourOfRow(r * 2, h);
            for (int x = 0; x < w / 2; x++) {
                u[r * (w / 2) + x] = (byte) c[1];
                v[r * (w / 2) + x] = (byte) c[2];
            }
        }
        return format == SDLOverlay.SDL_YV12_OVERLAY ? new byte[][] {y, v, u} : new byte[][] {y, u, v};
    }

    /** A packed YUY2 frame (Y0 U Y1 V), pitch w * 2. */
    static byte[] yuy2(int w, int h) {
        byte[] f = new byte[w * 2 * h];
        for (int r = 0; r < h; r++) {
            int[] c = colourOfRow(r, h);
            for (int x = 0; x < w; x += 2) {
                int i = r * w * 2 + x * 2;
                f[i] = (byte) c[0];
                f[i + 1] = (byte) c[1];
                f[i + 2] = (byte) c[0];
                f[i + 3] = (byte) c[2];
            }
        }
        return f;
    }

    /**
     * Checks a frame shown in the rectangle (x, y, w, h): red in its top half, blue in its bottom
     * half, and the background colour just outside each edge. rgbAt gives 0xRRGGBB at a display
     * position.
     */
    static void assertShown(IntBinaryOperator rgbAt, int x, int y, int w, int h, int background) {
        int right = x + w - 1;
        int bottom = y + h - 1;
        int half = y + h / 2;
        assertColour("top left", true, rgbAt.applyAsInt(x, y));
        assertColour("top right", true, rgbAt.applyAsInt(right, y));
        assertColour("last red row", true, rgbAt.applyAsInt(x + w / 3, half - 2));
        assertColour("first blue row", false, rgbAt.applyAsInt(x + w / 3, half + 1));
        assertColour("bottom left", false, rgbAt.applyAsInt(x, bottom));
        assertColour("bottom right", false, rgbAt.applyAsInt(right, bottom));
        int[][] outside = {{x - 1, y}, {right + 1, y}, {x, y - 1}, {x, bottom + 1}, {right + 1, bottom}};
        for (int[] p : outside) {
            assertEquals(background, rgbAt.applyAsInt(p[0], p[1]), "outside the rectangle at " + p[0] + "," + p[1]);
        }
    }

    /** Asserts that an 0xRRGGBB pixel is clearly red (or blue). */
    static void assertColour(String where, boolean red, int rgb) {
        int r = (rgb >> 16) & 0xFF;
        int g = (rgb >> 8) & 0xFF;
        int b = rgb & 0xFF;
        boolean ok = red ? r > 200 && g < 60 && b < 60 : b > 200 && r < 60 && g < 60;
        assertTrue(ok, where + ": expected " + (red ? "red" : "blue") + ", got " + Integer.toHexString(rgb));
    }
}
