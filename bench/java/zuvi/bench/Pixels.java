// needs: sdl.core.Main sdl.video.Video sdl.video.SDLSurface
package zuvi.bench;

import java.util.Arrays;
import sdl.core.Main;
import sdl.video.SDLSurface;

/** Raw pixel exchange of a 640 x 480 x 4 frame against memcpy of as many bytes in this process. */
public final class Pixels {
    static final int BYTES = 640 * 480 * 4;

    private Pixels() {}

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        int s = sdl.video.Video.SDLCreateRGBSurface(0, 640, 480, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
        byte[] frame = new byte[BYTES];
        Arrays.fill(frame, (byte) 7);
        Bench.time("memcpy.frame", n -> NativeRef.memcpyLoop(BYTES, n));
        Bench.time("pixels.update", n -> {
            for (int i = 0; i < n; i++) {
                SDLSurface.updateRawPixels(s, frame);
            }
        });
        Bench.time("pixels.load", n -> {
            for (int i = 0; i < n; i++) {
                SDLSurface.loadSurfacePixels(s, frame);
            }
        });
        if (frame[BYTES - 1] != 7) {
            throw new IllegalStateException("the frame did not come back");
        }
        SDLSurface.freeSurface(s);
        Main.SDLQuit();
    }
}
