// needs: sdl.core.Main sdl.video.SDLSurface sdl.ext.sdlimage.SDLImage
package zuvi.bench;

import java.io.File;
import sdl.core.Main;
import sdl.ext.sdlimage.SDLImage;
import sdl.video.SDLSurface;

/** CreateFromFile of a 1024 x 1024 PNG, freed after each load. */
public final class Loadpng {
    private Loadpng() {}

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        String png = new File(Bench.option("fixtures", "."), "noise-1024.png").getPath();
        Bench.time("load.png1024", n -> {
            for (int i = 0; i < n; i++) {
                SDLSurface.freeSurface(SDLImage.CreateFromFile(png));
            }
        });
        Main.SDLQuit();
    }
}
