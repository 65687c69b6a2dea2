package sdl.window;

import sdl.core.NativeLoader;

/** The natives behind the window face; none prints anything. */
final class WindowCalls {
    static {
        NativeLoader.load();
    }

    private WindowCalls() {}

    /** @return the window title and the icon title, each null when SDL has none */
    static native String[] captions();

    /**
     * @param mask SDL's icon mask (one bit a pixel, rows of (w + 7) / 8 bytes), or null for the one
     *     SDL makes from the colour key
     * @return 0; -2 when the icon's native surface is gone (revoked); else -1; the reason is in
     *     SDL's error text
     */
    static native int setIcon(int surface, byte[] mask);
}
