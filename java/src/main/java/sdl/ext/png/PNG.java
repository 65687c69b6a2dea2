package sdl.ext.png;

import sdl.core.NativeLoader;
import sdl.video.SDLSurface;

/**
 * Writes surfaces as PNG files (through libpng). Every pixel format a surface can have is written:
 * 8-bit palette surfaces as palette images, formats with an alpha mask as RGBA, the others as RGB.
 * Reading the file back with {@code sdl.ext.sdlimage.SDLImage} gives the same colours.
 *
 * <p>The file is written under a short temporary name in the target's directory and renamed into
 * place, so a failed save never leaves a partial file and never damages a file of the same name.
 * What a save does with the name it is given:
 *
 * <ul>
 *   <li>a new file gets mode 0666 less the process's umask, as any file the program makes (the
 *       umask itself is never changed, so files other threads make meanwhile are not affected);
 *   <li>an existing regular file is replaced by one with its permission bits (and, where the
 *       process may give them, its owner and group); one the process could not write in place (a
 *       read-only file, for a user other than root) is not replaced: the save fails;
 *   <li>a symbolic link is neither followed nor replaced: the save fails, and the link and its
 *       target stay as they were (save to {@code Path.toRealPath()} to write where it points);
 *       anything else that is not a regular file (a directory, a FIFO, a device) fails the same way;
 *   <li>names of up to 255 bytes (the file system's limit) work.
 * </ul>
 *
 * <p>Any thread may save; saves of one surface on several threads each write their own file.
 *
 * <pre>{@code
 * PNG.save(screen, "shot.png");     // or screen.savePNG("shot.png")
 * }</pre>
 */
public final class PNG {
    static {
        NativeLoader.load();
    }

    /** The compression level {@link #save(SDLSurface, String)} uses: zlib's fast end. */
    public static final int DEFAULT_LEVEL = 3;

    private PNG() {}

    /**
     * Writes a surface as a PNG file.
     *
     * <p><b>Native under the face</b>, on int handles; the face's methods of this class take
     * objects.
     *
     * @param surface a surface handle
     * @param path the file to write (replaced when it exists)
     * @param level zlib compression level, 0 (none) to 9 (smallest)
     * @throws IllegalStateException when the handle names no surface
     * @throws IllegalArgumentException when the level is outside 0 to 9
     * @throws NullPointerException when path is null
     * @throws sdl.core.SDLException naming the file and the reason when it cannot be written
     */
    public static native void savePNG(int surface, String path, int level);

    /**
     * Writes a surface as a PNG file at {@link #DEFAULT_LEVEL}.
     *
     * @param surface the surface
     * @param path the file to write
     * @throws sdl.core.SDLException naming the file and the reason when it cannot be written
     */
    public static void save(SDLSurface surface, String path) {
        savePNG(surface.handle(), path, DEFAULT_LEVEL);
    }

    /**
     * Writes a surface as a PNG file.
     *
     * @param surface the surface
     * @param path the file to write
     * @param level zlib compression level, 0 to 9
     * @throws sdl.core.SDLException naming the file and the reason when it cannot be written
     */
    public static void save(SDLSurface surface, String path, int level) {
        savePNG(surface.handle(), path, level);
    }
}
