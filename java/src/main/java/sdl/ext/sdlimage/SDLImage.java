package sdl.ext.sdlimage;

import sdl.core.NativeLoader;
import sdl.video.SDLSurface;

/** Loads images of every format SDL_image reads (PNG, JPEG, GIF, BMP, TGA, ...). */
public final class SDLImage {
    static {
        NativeLoader.load();
    }

    private SDLImage() {}

    /**
     * @param path an image file
     * @return the handle of a new surface with the image's pixels
     * @throws RuntimeException "cannot load File" when the file cannot be read
     */
    public static native int CreateFromFile(String path);

    /**
     * @param path an image file
     * @return a new surface with the image's pixels
     * @throws RuntimeException "cannot load File" when the file cannot be read
     */
    public static SDLSurface load(String path) {
        return new SDLSurface(CreateFromFile(path));
    }
}
