// needs: sdl.video.SpriteBatch sdl.video.Video sdl.video.SDLSurface
package zuvi.bench;

/** The X11 part of {@link Videoface}: UpdateRects on Xvfb. */
public final class Videofacex11 {
    private Videofacex11() {}

    public static void run() throws Exception {
        Videoface.runX11();
    }
}
