package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.Map;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import zuvi.testing.ChildJvm;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.Structs;
import zuvi.testing.Masks;

/** YUV overlays on the dummy video driver: description, pitches, planes, display, lifetimes. */
class SDLOverlayTest {
    static final int GREEN = 0x00FF00;
    private int display;

    @BeforeEach
    void start() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
        display = Video.SDLSetVideoMode(320, 240, 32, 0);
        assertNotEquals(0, display);
    }

    @AfterEach
    void stop() {
        SDLSurface.freeSurface(display);
        Main.SDLQuit();
        assertEquals(0, Registry.liveCount(Registry.OVERLAY), "overlay handles die with video");
    }

    static int create(int surface, int w, int h, int format) {
        return SDLSurface.SDLCreateYUVOverlay(surface, w, h, format);
    }

    @Test
    void planarOverlayDescribesThreePlanesAndTwoPitches() {
        SDLOverlay o = new SDLOverlay(create(display, 320, 240, SDLOverlay.SDL_YV12_OVERLAY));
        assertEquals(SDLOverlay.SDL_YV12_OVERLAY, o.m_Format);
        assertEquals(320, o.m_Width);
        assertEquals(240, o.m_Height);
        assertEquals(3, o.m_NbPlanes);
        assertEquals(0, o.m_HwOverlay, "the dummy driver has no hardware overlays");
        assertEquals(2, o.m_SizePitches);
        short[] p = {-7, -7};
        String out = NativeOutput.capture(() -> SDLOverlay.LoadPitches(o.handle(), p));
        assertEquals("--JNI-- SDLOverlay::loadPitches taille: 2 \n", out);
        assertArrayEquals(new short[] {320, 160}, p);
        o.close();
    }

    @Test
    void packedOverlaysSecondPitchReadsZero() {
        SDLOverlay o = new SDLOverlay(create(display, 100, 50, SDLOverlay.SDL_YUY2_OVERLAY));
        assertEquals(1, o.getPlanes());
        short[] p = {-7, -7};
        NativeOutput.capture(() -> SDLOverlay.LoadPitches(o.handle(), p));
        assertArrayEquals(new short[] {200, 0}, p);
        assertArrayEquals(new int[] {200, 0}, o.pitches());
        o.close();
    }

    @ParameterizedTest
    @ValueSource(ints = {0, 1, 3})
    void pitchesNeedExactlyTwoElements(int length) {
        SDLOverlay o = new SDLOverlay(create(display, 64, 48, SDLOverlay.SDL_IYUV_OVERLAY));
        short[] p = new short[length];
        Arrays.fill(p, (short) 9);
        String out = NativeOutput.capture(() -> SDLOverlay.LoadPitches(o.handle(), p));
        assertEquals("--JNI-- SDLOverlay::loadPitches taille: 2 \n", out, "the trace line is printed anyway");
        short[] nines = new short[length];
        Arrays.fill(nines, (short) 9);
        assertArrayEquals(nines, p);
        o.close();
    }

    @Test
    void planesRoundTripWithTheirOwnSizes() {
        int w = 64;
        int h = 48;
        SDLOverlay o = new SDLOverlay(create(display, w, h, SDLOverlay.SDL_YV12_OVERLAY));
        byte[][] planes = YuvFrames.planar(SDLOverlay.SDL_YV12_OVERLAY, w, h);
        int[] sizes = {w * h, (w / 2) * (h / 2), (w / 2) * (h / 2)};
        for (int i = 0; i < 3; i++) {
            assertEquals(sizes[i], planes[i].length);
            assertTrue(Structs.fillOverlayPlane(o.handle(), i, planes[i]), "plane " + i);
        }
        assertEquals(0, o.lock());
        for (int i = 0; i < 3; i++) {
            byte[] got = new byte[sizes[i]];
            final int plane = i;
            String out = NativeOutput.capture(() -> SDLOverlay.LoadPixels(o.handle(), plane, got));
            assertEquals("--JNI-- SDLOverlay::loadPixels taille: " + sizes[i] + " plane: " + i + " \n", out);
            assertArrayEquals(planes[i], got, "plane " + i);
        }
        o.unlock();
        o.close();
    }

    @Test
    void wholeFramePlaneTraceShowsItsCount() {
        SDLOverlay o = new SDLOverlay(create(display, 320, 240, SDLOverlay.SDL_YV12_OVERLAY));
        byte[] y = new byte[320 * 240];
        String out = NativeOutput.capture(() -> SDLOverlay.LoadPixels(o.handle(), 0, y));
        assertEquals("--JNI-- SDLOverlay::loadPixels taille: 76800 plane: 0 \n", out);
        o.close();
    }

    @Test
    void wrongPlanesAndLengthsCopyNothing() {
        SDLOverlay o = new SDLOverlay(create(display, 64, 48, SDLOverlay.SDL_YV12_OVERLAY));
        int[][] cases = {{0, 64 * 48 + 1}, {0, 64 * 48 - 1}, {1, 32 * 48}, {2, 32 * 24 + 1}};
        for (int[] c : cases) {
            byte[] b = new byte[c[1]];
            Arrays.fill(b, (byte) 5);
            String out = NativeOutput.capture(() -> SDLOverlay.LoadPixels(o.handle(), c[0], b));
            assertTrue(out.startsWith("--JNI-- SDLOverlay::loadPixels"), out);
            for (byte x : b) {
                assertEquals(5, x, "plane " + c[0] + " length " + c[1]);
            }
        }
        for (int plane : new int[] {3, -1, Integer.MIN_VALUE, Integer.MAX_VALUE}) {
            byte[] b = new byte[64 * 48];
            Arrays.fill(b, (byte) 5);
            assertEquals("", NativeOutput.capture(() -> SDLOverlay.LoadPixels(o.handle(), plane, b)), "plane " + plane);
            assertEquals(5, b[0]);
        }
        o.close();
    }

    /** Shows the overlay in (40, 30, w, h) and reads the display back. */
    private void showAndCheck(int overlay, int w, int h) {
        SDLSurface.SDLFillRect(display, 0, 0, 320, 240, GREEN);
        assertEquals(0, SDLOverlay.SDLDisplayYUVOverlay(overlay, 40, 30, w, h));
        byte[] px = new byte[320 * 4 * 240];
        SDLSurface.loadSurfacePixels(display, px);
        YuvFrames.assertShown((x, y) -> rgb(px, x, y), 40, 30, w, h, GREEN);
    }

    static int rgb(byte[] px, int x, int y) {
        int i = y * 320 * 4 + x * 4;
        return (px[i + 2] & 0xFF) << 16 | (px[i + 1] & 0xFF) << 8 | (px[i] & 0xFF);
    }

    // Sizes: as made, scaled by 1.5 (SDL's general stretch), and shrunk.
    @ParameterizedTest
    @CsvSource({
        "0x32315659, 64, 48", "0x32315659, 96, 72", "0x32315659, 32, 24",
        "0x56555949, 64, 48", "0x56555949, 96, 72",
    })
    void planarFrameIsShownInItsRectangle(String format, int w, int h) {
        int code = Integer.decode(format);
        SDLOverlay o = new SDLOverlay(create(display, 64, 48, code));
        byte[][] planes = YuvFrames.planar(code, 64, 48);
        for (int i = 0; i < 3; i++) {
            assertTrue(Structs.fillOverlayPlane(o.handle(), i, planes[i]));
        }
        showAndCheck(o.handle(), w, h);
        o.close();
    }

    @ParameterizedTest
    @CsvSource({"64, 48", "96, 72", "32, 24"})
    void packedFrameIsShownInItsRectangle(int w, int h) {
        SDLOverlay o = new SDLOverlay(create(display, 64, 48, SDLOverlay.SDL_YUY2_OVERLAY));
        assertTrue(Structs.fillOverlayPlane(o.handle(), 0, YuvFrames.yuy2(64, 48)));
        showAndCheck(o.handle(), w, h);
        o.close();
    }

    @Test
    void displayReturnsZeroEvenWhenNothingIsShown() {
        int o = create(display, 64, 48, SDLOverlay.SDL_YV12_OVERLAY);
        assertEquals(0, SDLOverlay.SDLDisplayYUVOverlay(o, 400, 300, 10, 10), "off screen");
        assertEquals(0, SDLOverlay.SDLDisplayYUVOverlay(o, 0, 0, 0, 0), "empty");
        SDLOverlay.SDLFreeYUVOverlay(o);
    }

    @Test
    void deadOverlayHandlesDoNothing() {
        int freed = create(display, 64, 48, SDLOverlay.SDL_YV12_OVERLAY);
        SDLOverlay.SDLFreeYUVOverlay(freed);
        SDLOverlay live = new SDLOverlay(create(display, 32, 16, SDLOverlay.SDL_YUY2_OVERLAY));
        for (int h : new int[] {0, -1, freed, display, 0x7fffffff}) {
            assertEquals(-1, SDLOverlay.SDLLockYUVOverlay(h), "handle " + h);
            assertEquals(-1, SDLOverlay.SDLDisplayYUVOverlay(h, 0, 0, 10, 10));
            short[] p = {3, 3};
            byte[] b = new byte[64 * 48];
            String out = NativeOutput.capture(() -> {
                SDLOverlay.LoadPitches(h, p);
                SDLOverlay.LoadPixels(h, 0, b);
                SDLOverlay.SDLUnlockYUVOverlay(h);
                SDLOverlay.SDLFreeYUVOverlay(h);
            });
            assertEquals("", out);
            assertArrayEquals(new short[] {3, 3}, p);
            live.m_Width = 99;
            live.LoadData(h);
            assertEquals(99, live.m_Width);
        }
        live.close();
    }

    @Test
    void deadSurfaceIsRefusedWithAnException() {
        for (int h : new int[] {0, -1, 0x7fffffff}) {
            RuntimeException e = assertThrows(RuntimeException.class,
                    () -> create(h, 64, 48, SDLOverlay.SDL_YV12_OVERLAY));
            assertEquals("Surface handle is NULL!", e.getMessage());
        }
    }

    @Test
    void sdlRefusalGivesZero() {
        // An unknown format on an 8-bit display: SDL's software overlays need 16 bits or more.
        int eight = Video.SDLSetVideoMode(320, 240, 8, 0);
        assertEquals(0, create(eight, 64, 48, SDLOverlay.SDL_YV12_OVERLAY));
        SDLSurface.freeSurface(eight);
    }

    @Test
    void overlayOfAnotherSurfaceDiesWithThatSurface() {
        int s = Video.SDLCreateRGBSurface(0, 64, 48, 32, Masks.R, Masks.G, Masks.B, 0);
        int o = create(s, 16, 16, SDLOverlay.SDL_YUY2_OVERLAY);
        assertNotEquals(0, o);
        assertEquals(0, SDLOverlay.SDLLockYUVOverlay(o));
        SDLOverlay.SDLUnlockYUVOverlay(o);
        SDLSurface.freeSurface(s);
        assertEquals(-1, SDLOverlay.SDLLockYUVOverlay(o), "its surface is gone");
        assertEquals(-1, SDLOverlay.SDLDisplayYUVOverlay(o, 0, 0, 16, 16));
    }

    @Test
    void newVideoModeEndsTheDisplaysOverlays() {
        int o = create(display, 64, 48, SDLOverlay.SDL_YV12_OVERLAY);
        int s = Video.SDLCreateRGBSurface(0, 64, 48, 32, Masks.R, Masks.G, Masks.B, 0);
        int onSurface = create(s, 16, 16, SDLOverlay.SDL_YUY2_OVERLAY);
        int again = Video.SDLSetVideoMode(160, 120, 16, 0);
        assertEquals(-1, SDLOverlay.SDLLockYUVOverlay(o), "the display it drew into was replaced");
        assertEquals(0, SDLOverlay.SDLLockYUVOverlay(onSurface), "an overlay of another surface stays");
        SDLOverlay.SDLUnlockYUVOverlay(onSurface);
        SDLOverlay.SDLFreeYUVOverlay(onSurface);
        SDLSurface.freeSurface(s);
        assertEquals(0, Registry.liveCount(Registry.OVERLAY));
        int fresh = create(again, 64, 48, SDLOverlay.SDL_YV12_OVERLAY);
        assertEquals(0, SDLOverlay.SDLDisplayYUVOverlay(fresh, 0, 0, 160, 120));
        SDLSurface.freeSurface(again);
    }

    @Test
    void withoutVideoNoOverlayIsMade() {
        ChildJvm.Result r = ChildJvm.run(NoVideo.class, Map.of());
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertTrue(r.stdout.contains("overlay 0\n"), r.toString());
    }

    /** Child: an overlay asked for on a software surface without video. */
    public static final class NoVideo {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_TIMER);
            int s = Video.SDLCreateRGBSurface(0, 64, 48, 32, Masks.R, Masks.G, Masks.B, 0);
            System.out.println("overlay " + SDLSurface.SDLCreateYUVOverlay(s, 16, 16, SDLOverlay.SDL_YV12_OVERLAY));
            SDLSurface.freeSurface(s);
            Main.SDLQuit();
        }
    }
}
