// needs: sdl.core.Main sdl.video.Video sdl.video.SDLSurface sdl.ext.sfont.SFont
package zuvi.bench;

import java.io.File;
import sdl.core.Main;
import sdl.ext.sfont.SFont;
import sdl.video.SDLSurface;

/** The sprite scene through the binding: 500 colour-keyed sprites and a line of text per frame. */
public final class Scene {
    private Scene() {}

    public static void run() throws Exception {
        run(true);
    }

    /** The frames drawn and, when present is true, shown; without, only drawn into the display surface. */
    static void run(boolean present) throws Exception {
        int frames = Integer.parseInt(Bench.option("frames", "2000"));
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        int screen = sdl.video.Video.SDLSetVideoMode(640, 480, 32, 0);
        int raw = SDLSurface.loadFromBitmap(new File(Bench.option("fixtures", "."), "sprite.bmp").getPath());
        int sprite = SDLSurface.SDLDisplayFormat(raw);
        SDLSurface.freeSurface(raw);
        int key = SDLSurface.SDLMapRGB(SDLSurface.getPixelFormatHandle(sprite), (byte) 255, (byte) 0, (byte) 255);
        SDLSurface.SDLSetColorKey(sprite, Blits.SDL_SRCCOLORKEY | Blits.SDL_RLEACCEL, key);
        Text.initFont();
        int bg = SDLSurface.SDLMapRGB(SDLSurface.getPixelFormatHandle(screen), (byte) 16, (byte) 24, (byte) 48);

        int warm = 60;
        long t0 = 0;
        for (int f = 0; f < warm + frames; f++) {
            if (f == warm) {
                t0 = System.nanoTime();
            }
            SDLSurface.SDLFillRect(screen, 0, 0, 640, 480, bg);
            for (int k = 0; k < 500; k++) {
                SDLSurface.blitSurface(sprite, 0, 0, 32, 32, screen, (k * 53 + f * 3) % 608, (k * 97 + f * 2) % 448, 32, 32);
            }
            SFont.putString(screen, 10, 10, Java2d.TEXT);
            if (present) {
                SDLSurface.SDLFlip(screen);
            }
        }
        double secs = (System.nanoTime() - t0) / 1e9;
        Bench.report("scene.fps", frames / secs, "fps");
        SDLSurface.freeSurface(sprite);
        Main.SDLQuit();
    }
}
