// needs: sdl.core.Main sdl.video.Video sdl.video.SDLSurface
package zuvi.bench;

import sdl.core.Main;
import sdl.video.SDLSurface;

/**
 * Blits and fills through the binding on the dummy driver, 640 x 480 x 32: the same sprites, the
 * same positions and the same SDL calls as the C reference.
 */
public final class Blits {
    static final int SDL_SRCCOLORKEY = 0x00001000;
    static final int SDL_RLEACCEL = 0x00004000;
    static final int SDL_SRCALPHA = 0x00010000;

    private Blits() {}

    /** The 32 x 32 sprite: a frame of the key colour around a filled square (display masks). */
    static int sprite(boolean alpha) {
        int s = sdl.video.Video.SDLCreateRGBSurface(0, 32, 32, 32, 0x00ff0000, 0x0000ff00, 0x000000ff,
                alpha ? 0xff000000 : 0);
        SDLSurface.SDLFillRect(s, 0, 0, 32, 32, alpha ? 0x40ff00ff : 0x00ff00ff);
        SDLSurface.SDLFillRect(s, 4, 4, 24, 24, alpha ? 0xc03080c0 : 0x003080c0);
        return s;
    }

    /** The round 32 x 32 sprite: a disc of radius 15 in the key colour's square, as the C reference's. */
    static int roundSprite() {
        int s = sprite(false);
        SDLSurface.SDLFillRect(s, 0, 0, 32, 32, 0x00ff00ff);
        java.nio.ByteBuffer p = java.nio.ByteBuffer.allocate(32 * 32 * 4).order(java.nio.ByteOrder.nativeOrder());
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                int dx = 2 * x - 31;
                int dy = 2 * y - 31;
                p.putInt((y * 32 + x) * 4, dx * dx + dy * dy <= 30 * 30 ? 0x00306090 + x * 4 + y : 0x00ff00ff);
            }
        }
        SDLSurface.updateRawPixels(s, p.array());
        return s;
    }

    static void blits(String name, int src, int screen, int size) throws Exception {
        Bench.time(name, n -> {
            long r = 0;
            for (int i = 0; i < n; i++) {
                r += SDLSurface.blitSurface(src, 0, 0, size, size, screen, (i * 37) % 600, (i * 23) % 440, size, size);
            }
            Bench.sink = r;
        });
    }

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        int screen = sdl.video.Video.SDLSetVideoMode(640, 480, 32, 0);
        int s = sprite(false);
        blits("blit.opaque", s, screen, 32);
        blits("blit.1x1", s, screen, 1);
        SDLSurface.SDLSetColorKey(s, SDL_SRCCOLORKEY, 0x00ff00ff);
        blits("blit.colorkey", s, screen, 32);
        SDLSurface.SDLSetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x00ff00ff);
        blits("blit.colorkey_rle", s, screen, 32);
        SDLSurface.freeSurface(s);
        int round = roundSprite();
        SDLSurface.SDLSetColorKey(round, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x00ff00ff);
        blits("blit.colorkey_rle_round", round, screen, 32);
        SDLSurface.freeSurface(round);
        int a = sprite(true);
        SDLSurface.SDLSetAlpha(a, SDL_SRCALPHA, (byte) 255);
        blits("blit.alpha", a, screen, 32);
        SDLSurface.freeSurface(a);
        Bench.time("fill.32", n -> {
            long r = 0;
            for (int i = 0; i < n; i++) {
                r += SDLSurface.SDLFillRect(screen, (i * 37) % 600, (i * 23) % 440, 32, 32, i);
            }
            Bench.sink = r;
        });
        Bench.time("fill.frame", n -> {
            long r = 0;
            for (int i = 0; i < n; i++) {
                r += SDLSurface.SDLFillRect(screen, 0, 0, 640, 480, i);
            }
            Bench.sink = r;
        });
        SDLSurface.freeSurface(screen);
        Main.SDLQuit();
    }
}
