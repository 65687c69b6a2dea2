package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;
import sdl.core.Main;
import zuvi.testing.WithSdl;

/** The face's screen updates and gamma on a real X server, checked in screenshots. */
@WithSdl(Main.SDL_INIT_VIDEO)
class VideoFaceX11Test {
    @Test
    void updateRectsBringsExactlyItsRectanglesToTheScreenInOneCall() throws Exception {
        try (SDLSurface screen = Video.setVideoMode(80, 60, 0, SDLSurface.SDL_SWSURFACE)) {
            screen.fillPixel(0);
            screen.flip();
            int red = screen.mapRGB(255, 0, 0);
            screen.fillPixel(2, 2, 10, 10, red);
            screen.fillPixel(30, 20, 5, 4, red);
            screen.fillPixel(60, 40, 8, 8, red);  // drawn, not updated
            screen.updateRects(new int[] {2, 2, 10, 10, 30, 20, 5, 4, -50, -50, 10, 10, 75, 55, 100, 100}, 4);
            byte[] shot = VideoX11Test.awaitColour(255, 0, 0, 100 + 20);
            assertEquals(100 + 20, VideoX11Test.count(shot, 255, 0, 0), "the two rectangles, not the third");
            screen.update(60, 40, 0, 8);
            assertEquals(100 + 20, VideoX11Test.count(VideoX11Test.screenshot(), 255, 0, 0),
                    "a rectangle of width 0 updates nothing");
            screen.updateAll();
            shot = VideoX11Test.awaitColour(255, 0, 0, 100 + 20 + 64);
            assertEquals(100 + 20 + 64, VideoX11Test.count(shot, 255, 0, 0));
        }
    }

    /** SDL's documented ramp for one gamma value. */
    static short[] sdlRamp(float gamma) {
        short[] ramp = new short[256];
        double g = 1.0 / gamma;
        for (int i = 0; i < 256; i++) {
            int v = gamma == 1.0f ? (i << 8) | i : (int) (Math.pow(i / 256.0, g) * 65535.0 + 0.5);
            ramp[i] = (short) Math.min(v, 65535);
        }
        return ramp;
    }

    @Test
    void setGammaGivesSdlsRampsAndANullChannelStays() throws Exception {
        try (SDLSurface screen = Video.setVideoMode(40, 30, 0, SDLSurface.SDL_SWSURFACE)) {
            Video.setGamma(0.5f, 1.0f, 2.0f);
            short[] r = new short[256], g = new short[256], b = new short[256];
            Video.getGammaRamp(r, g, b);
            assertArrayEquals(sdlRamp(0.5f), r);
            assertArrayEquals(sdlRamp(1.0f), g);
            assertArrayEquals(sdlRamp(2.0f), b);
            short[] half = new short[256];
            for (int i = 0; i < 256; i++) {
                half[i] = (short) (i * 128);
            }
            Video.setGammaRamp(half, null, null);
            short[] r2 = new short[256], g2 = new short[256], b2 = new short[256];
            Video.getGammaRamp(r2, g2, b2);
            assertArrayEquals(half, r2);
            assertArrayEquals(g, g2, "green left as it was");
            assertArrayEquals(b, b2, "blue left as it was");
            Video.setGammaRamp(null, sdlRamp(1.0f), sdlRamp(1.0f));
            screen.fillPixel(screen.mapRGB(255, 255, 255));
            screen.flip();
            byte[] shot = VideoX11Test.awaitColour(127, 255, 255, 40 * 30);
            assertEquals(40 * 30, VideoX11Test.count(shot, 127, 255, 255), "only red at half brightness");
        }
    }
}
