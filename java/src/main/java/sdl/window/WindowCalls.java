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
}
