// needs: sdl.core.Main sdl.video.Video sdl.video.SDLSurface sdl.ext.sfont.SFont
package zuvi.bench;

/** The sprite scene drawn on the dummy driver's display surface without presenting it. */
public final class SceneOffscreen {
    private SceneOffscreen() {}

    public static void run() throws Exception {
        Scene.run(false);
    }
}
