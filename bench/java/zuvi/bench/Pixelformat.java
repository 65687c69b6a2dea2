// needs: sdl.core.Main sdl.video.Video sdl.video.SDLSurface sdl.video.SDLPixelFormat
package zuvi.bench;

import sdl.core.Main;
import sdl.video.SDLPixelFormat;
import sdl.video.SDLSurface;

/** The pixel-format mirror of the display against the same field writes with cached field IDs. */
public final class Pixelformat {
    private Pixelformat() {}

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        int screen = sdl.video.Video.SDLSetVideoMode(640, 480, 32, 0);
        int format = SDLSurface.getPixelFormatHandle(screen);
        SDLPixelFormat pf = new SDLPixelFormat();
        Bench.time("mirror.pixelformat", n -> {
            for (int i = 0; i < n; i++) {
                pf.loadPixelFormat(format);
            }
        });
        CachedPixelFormatMirror cached = new CachedPixelFormatMirror();
        Bench.time("mirror.pixelformat.cached", n -> {
            for (int i = 0; i < n; i++) {
                cached.load();
            }
        });
        if (cached.m_RMask != 0x00ff0000) {
            throw new IllegalStateException("unexpected display format");
        }
        SDLSurface.freeSurface(screen);
        Main.SDLQuit();
    }
}
