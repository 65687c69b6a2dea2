package sdl.ext.sdlimage;

import sdl.core.NativeLoader;

/** The natives behind the image face; none prints anything and none raises. */
final class ImageCalls {
    static {
        NativeLoader.load();
    }

    private ImageCalls() {}

    /** @return the handle of a new surface, or 0 with SDL_image's error text set */
    static native int load(String path);

    /** Fills SDL_image's compiled and linked versions (major, minor, patch twice); 0, or -1. */
    static native int versions(int[] out);
}
