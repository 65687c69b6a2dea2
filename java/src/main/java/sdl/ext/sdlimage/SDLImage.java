package sdl.ext.sdlimage;

import sdl.core.NativeLoader;
import sdl.core.SDLException;
import sdl.video.SDLSurface;

/**
 * Loads images of every format SDL_image reads (PNG, JPEG, GIF, BMP, TGA, ...).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLImage {
    static {
        NativeLoader.load();
    }

    private SDLImage() {}

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #load(String)}.
     *
     * @param path an image file
     * @return the handle of a new surface with the image's pixels
     * @throws RuntimeException "cannot load File" when the file cannot be read
     */
    public static native int CreateFromFile(String path);

    /**
     * Loads an image file of any format SDL_image reads.
     *
     * @param path an image file
     * @return a new surface with the image's pixels
     * @throws SDLException naming the file and SDL_image's reason when it cannot be read
     */
    public static SDLSurface load(String path) {
        int h = ImageCalls.load(path);
        if (h == 0) {
            throw SDLException.last("load image " + path);
        }
        return new SDLSurface(h);
    }

    /** @return the SDL_image version this library was compiled against: {major, minor, patch} */
    public static int[] compiledVersion() {
        int[] v = new int[6];
        ImageCalls.versions(v);
        return new int[] {v[0], v[1], v[2]};
    }

    /** @return the SDL_image version running in this process ({@code IMG_Linked_Version}) */
    public static int[] linkedVersion() {
        int[] v = new int[6];
        ImageCalls.versions(v);
        return new int[] {v[3], v[4], v[5]};
    }
}
