package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import sdl.core.Main;
import zuvi.testing.WithSdl;

/** A real window on a private X server, checked in screenshots of the display. */
@WithSdl(Main.SDL_INIT_VIDEO)
class VideoX11Test {
    static final int W = 1024, H = 768;

    /** The root window as W × H RGB bytes. */
    static byte[] screenshot() throws IOException, InterruptedException {
        Process p = new ProcessBuilder("sh", "-c", "xwd -root -display \"$DISPLAY\" | convert xwd:- -depth 8 rgb:-")
                .redirectError(ProcessBuilder.Redirect.INHERIT).start();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try (InputStream in = p.getInputStream()) {
            in.transferTo(out);
        }
        assertTrue(p.waitFor(60, TimeUnit.SECONDS));
        assertEquals(0, p.exitValue(), "xwd | convert");
        byte[] b = out.toByteArray();
        assertEquals(W * H * 3, b.length);
        return b;
    }

    /** How many pixels of the screenshot have exactly this colour. */
    static int count(byte[] shot, int r, int g, int b) {
        int n = 0;
        for (int i = 0; i < shot.length; i += 3) {
            if ((shot[i] & 0xff) == r && (shot[i + 1] & 0xff) == g && (shot[i + 2] & 0xff) == b) {
                n++;
            }
        }
        return n;
    }

    /** Polls screenshots until the colour covers at least n pixels, or a generous deadline passes. */
    static byte[] awaitColour(int r, int g, int b, int n) throws Exception {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
        byte[] shot;
        do {
            shot = screenshot();
            if (count(shot, r, g, b) >= n) {
                break;
            }
            Thread.sleep(100);
        } while (System.nanoTime() < deadline);
        return shot;
    }

    @Test
    void redRectangleFilledAndFlippedShowsOnTheDisplay() throws Exception {
        assertEquals("x11", Video.SDLGetVideoDriverName());
        try (SDLSurface screen = Video.setVideoMode(80, 60, 0, SDLSurface.SDL_SWSURFACE)) {
            screen.fillPixel(screen.mapRGB(0, 0, 0));
            screen.fillPixel(10, 5, 30, 20, screen.mapRGB(255, 0, 0));
            screen.flip();
            byte[] shot = awaitColour(255, 0, 0, 30 * 20);
            assertEquals(30 * 20, count(shot, 255, 0, 0), "exactly the rectangle is red");
            // a second colour through updateRect only
            screen.fillPixel(50, 40, 4, 4, screen.mapRGB(0, 255, 0));
            screen.update(50, 40, 4, 4);
            shot = awaitColour(0, 255, 0, 16);
            assertEquals(16, count(shot, 0, 255, 0));
            // off-screen and overhanging rectangles reach the server cut, not as errors
            for (int[] r : new int[][] {{-5, -5, 20, 20}, {70, 50, 100, 100}, {-100, 0, 10, 10}, {0, 0, 0, 0}}) {
                SDLSurface.updateRect(screen.handle(), r[0], r[1], r[2], r[3]);
            }
            SDLSurface.updateRawPixelsAndAllArea(screen.handle(), screen.pixels());
            assertEquals(30 * 20, count(screenshot(), 255, 0, 0), "the window survived and still shows red");
        }
    }

    @Test
    void gammaRampIsReadSetAndAppliedOnTheServer() throws Exception {
        try (SDLSurface screen = Video.setVideoMode(40, 30, 0, SDLSurface.SDL_SWSURFACE)) {
            short[] r = new short[256], g = new short[256], b = new short[256];
            // Xvfb's DirectColor visual supports gamma ramps
            assertEquals(0, Video.SDLGetGammaRamp(r, g, b));
            assertEquals((short) 65535, r[255], "identity ramp to start with");
            short[] half = new short[256];
            for (int i = 0; i < 256; i++) {
                half[i] = (short) (i * 128);
            }
            assertEquals(0, Video.SDLSetGammaRamp(half, g, b));
            short[] r2 = new short[256], g2 = new short[256], b2 = new short[256];
            assertEquals(0, Video.SDLGetGammaRamp(r2, g2, b2));
            assertArrayEquals(half, r2, "the ramp set is the ramp read");
            assertArrayEquals(g, g2);
            screen.fillPixel(screen.mapRGB(255, 0, 0));
            screen.flip();
            byte[] shot = awaitColour(127, 0, 0, 40 * 30);
            assertEquals(40 * 30, count(shot, 127, 0, 0), "red 255 shows at half brightness");
            assertEquals(-1, Video.SDLSetGammaRamp(new short[255], g, b), "a short table is refused");
            assertEquals(0, Video.SDLGetGammaRamp(r2, g2, b2));
            assertArrayEquals(half, r2, "and left the ramp as it was");
            Video.SDLFreeVideo();
        }
    }

    @Test
    void displayFormatOfTheWindowKeepsColours() throws Exception {
        try (SDLSurface screen = Video.setVideoMode(40, 30, 0, 0);
             SDLSurface img = Video.createRGBSurface(0, 8, 8, 32, 0xff, 0xff00, 0xff0000, 0)) {
            img.fillPixel(0x0000ff00);  // green in this surface's masks
            try (SDLSurface d = img.toDisplayFormat()) {
                screen.fillPixel(0);
                d.blit(screen, 0, 0);
                screen.flip();
                assertEquals(64, count(awaitColour(0, 255, 0, 64), 0, 255, 0));
            }
        }
    }

    @Test
    void modeListPacksWidthAndHeightAndNeverWritesTheLastElement() {
        int flags = SDLSurface.SDL_FULLSCREEN;
        int n = Video.SDLGetListModes(0, flags, new int[1]);
        assertTrue(n >= 1, "Xvfb lists its screen size: " + n);
        assertEquals(n, Video.SDLGetListModes(-1, flags, new int[0]), "-1 is the display's format too");
        int[] roomy = new int[n + 3];
        java.util.Arrays.fill(roomy, 7);
        assertEquals(n, Video.SDLGetListModes(0, flags, roomy));
        assertEquals(W | H << 16, roomy[0], "largest first: the 1024 x 768 screen");
        for (int k = 0; k < n; k++) {
            assertTrue((roomy[k] & 0xffff) > 0 && (roomy[k] >>> 16) > 0, "mode " + k);
        }
        for (int k = n; k < roomy.length; k++) {
            assertEquals(7, roomy[k], "past the list: untouched");
        }
        int[] exact = new int[n];
        java.util.Arrays.fill(exact, 7);
        assertEquals(n, Video.SDLGetListModes(0, flags, exact));
        assertEquals(7, exact[n - 1], "an array of n modes gets n - 1");
        int[][] modes = Video.listModes(0, flags);
        assertEquals(n, modes.length);
        assertArrayEquals(new int[] {W, H}, modes[0]);
        try (SDLSurface screen = Video.setVideoMode(40, 30, 0, 0);
             SDLSurface p8 = Video.createRGBSurface(0, 1, 1, 8, 0, 0, 0, 0)) {
            int f = screen.formatHandle();
            assertEquals(n, Video.SDLGetListModes(f, flags, new int[1]), "with the display's own format");
            // an 8-bit format has no full-screen mode on a 24-bit server
            int[] untouched = {7, 7};
            zuvi.testing.NativeOutput.Captured<Integer> c = zuvi.testing.NativeOutput.call(
                    () -> Video.SDLGetListModes(p8.formatHandle(), flags, untouched));
            assertEquals(-1, (int) c.value);
            assertEquals("--JNI-- GetListModes No modes available!\n", c.text());
            assertArrayEquals(new int[] {7, 7}, untouched);
            assertEquals(0, Video.listModes(p8.formatHandle(), flags).length);
        }
    }
}
