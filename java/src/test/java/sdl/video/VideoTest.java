package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static zuvi.testing.Masks.R;
import static zuvi.testing.Masks.G;
import static zuvi.testing.Masks.B;

import java.util.Arrays;
import java.util.Map;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.ChildJvm;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;

/** The video mode, display records, mode lists, gamma and RGB surfaces on the dummy driver. */
class VideoTest {
    @BeforeEach
    void init() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
    }

    @AfterEach
    void quit() {
        Main.SDLQuit();
        Video.SDLFreeVideo();
    }

    @Test
    void setVideoModeGivesTheDisplayAndEachCallANewRecord() {
        int a = Video.SDLSetVideoMode(640, 480, 32, SDLSurface.SDL_SWSURFACE);
        SDLSurface s = new SDLSurface(a);
        assertEquals(640, s.width());
        assertEquals(480, s.height());
        assertEquals(2560, s.pitch());
        int b = Video.SDLGetVideoSurface();
        int c = Video.SDLGetVideoSurface();
        assertNotEquals(b, c, "a new record on every call");
        SDLSurface.SDLFillRect(b, 0, 0, 1, 1, 0x00abcdef);
        byte[] viaC = new byte[4];
        SDLSurface.loadSurfacePixels(c, viaC);
        assertEquals(0xef, viaC[0] & 0xff, "both records show the same display");
        assertEquals(SDLSurface.getPixelFormatHandle(a), SDLSurface.getPixelFormatHandle(b),
                "one display, one format handle");
        int format = SDLSurface.getPixelFormatHandle(c);
        // freed one by one, the display stays usable and keeps its format
        SDLSurface.freeSurface(b);
        SDLSurface.freeSurface(c);
        assertEquals(0, SDLSurface.SDLFillRect(a, 0, 0, 2, 2, 0x00123456));
        assertEquals(0x00123456, SDLSurface.SDLMapRGB(format, (byte) 0x12, (byte) 0x34, (byte) 0x56));
        s.close();
    }

    @Test
    void displayRecordsFreedAfterQuitFreeOnlyTheRecord() {
        int before = Registry.liveCount(Registry.SURFACE);
        int a = Video.SDLSetVideoMode(64, 48, 32, 0);
        int b = Video.SDLGetVideoSurface();
        int f = SDLSurface.getPixelFormatHandle(a);
        int pf = Registry.liveCount(Registry.PIXEL_FORMAT);
        Main.SDLQuit();
        assertEquals(pf - 1, Registry.liveCount(Registry.PIXEL_FORMAT), "the display's format handle died");
        assertEquals("Pixel format handle is NULL!", assertThrows(RuntimeException.class,
                () -> SDLSurface.SDLMapRGB(f, (byte) 1, (byte) 1, (byte) 1)).getMessage());
        // the records now name no surface: refused like 0 ...
        assertEquals("Surface handle is NULL!", assertThrows(RuntimeException.class,
                () -> SDLSurface.SDLFillRect(a, 0, 0, 1, 1, 0)).getMessage());
        assertEquals("Surface handle from ZuviSurface is NULL", assertThrows(RuntimeException.class,
                () -> SDLSurface.getPixelFormatHandle(b)).getMessage());
        // ... and free without touching what SDL freed
        SDLSurface.freeSurface(a);
        SDLSurface.freeSurface(b);
        assertEquals(before, Registry.liveCount(Registry.SURFACE));
    }

    @Test
    void quitOfTheVideoSubsystemAlsoReleasesTheDisplayRecords() {
        int a = Video.SDLSetVideoMode(64, 48, 32, 0);
        Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO);
        assertThrows(RuntimeException.class, () -> SDLSurface.SDLFlip(a));
        SDLSurface.freeSurface(a);
    }

    @Test
    void aNewModeReleasesTheRecordsOfTheOldDisplay() {
        int old = Video.SDLSetVideoMode(64, 48, 32, 0);
        int oldFormat = SDLSurface.getPixelFormatHandle(old);
        int now = Video.SDLSetVideoMode(32, 24, 16, 0);
        assertEquals("Surface handle is NULL!", assertThrows(RuntimeException.class,
                () -> SDLSurface.SDLFillRect(old, 0, 0, 1, 1, 0)).getMessage());
        assertThrows(RuntimeException.class, () -> SDLSurface.SDLMapRGB(oldFormat, (byte) 1, (byte) 1, (byte) 1));
        try (SDLSurface s = new SDLSurface(now)) {
            assertEquals(32, s.width());
            assertEquals(0xf800, s.mapRGB(255, 0, 0), "the new display's 16-bit format");
        }
        SDLSurface.freeSurface(old);
    }

    @Test
    void childRunOfQuitThenFreeEndsCleanly() {
        ChildJvm.Result r = ChildJvm.run(QuitThenFree.class.getName(), Map.of("SDL_VIDEODRIVER", "dummy"), 300);
        assertEquals(0, r.exitCode, r.toString());
        assertTrue(r.stdout.contains("freed 3\n"), r.toString());
        assertTrue(!r.hasJniWarning(), r.toString());
    }

    /** Child: opens a mode, quits SDL, then frees every display record (twice the display). */
    public static final class QuitThenFree {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_VIDEO);
            int[] h = {Video.SDLSetVideoMode(320, 200, 0, 0), Video.SDLGetVideoSurface(), Video.SDLGetVideoSurface()};
            SDLSurface.getPixelFormatHandle(h[0]);
            Main.SDLQuit();
            Main.SDLInit(Main.SDL_INIT_VIDEO);
            Video.SDLSetVideoMode(100, 100, 32, 0);  // SDL may reuse the old addresses
            for (int x : h) {
                SDLSurface.freeSurface(x);
            }
            System.out.println("freed " + h.length);
            Main.SDLQuit();
        }
    }

    @Test
    void impossibleModesGiveARecordWithoutSurface() {
        Video.SDLSetVideoMode(64, 48, 32, 0);
        for (int[] m : new int[][] {{-1, 10, 32}, {10, -1, 32}, {20000, 10, 32}, {10, 10, -8}, {10, 10, 99},
                {16000, 60000, 32}}) {
            int h = Video.SDLSetVideoMode(m[0], m[1], m[2], 0);
            assertEquals("no surface: video mode " + m[0] + "x" + m[1] + " at " + m[2] + " bits per pixel is out of range",
                    assertThrows(SDLException.class, () -> new SDLSurface(h).close()).getMessage(), Arrays.toString(m));
        }
        try (SDLSurface still = Video.videoSurface()) {
            assertEquals(64, still.width(), "a refused mode leaves the open display");
        }
        assertThrows(SDLException.class, () -> Video.setVideoMode(-1, -1, 0, 0));
    }

    @ParameterizedTest(name = "bpp {0}")
    @CsvSource({"1, 8", "7, 8", "12, 16", "15, 16", "24, 24", "0, 8"})
    void depthsThatAreNotWholeBytesOpenTheNextWholeByteDepth(int bpp, int bytesPerPixelTimes8) {
        try (SDLSurface s = Video.setVideoMode(10, 4, bpp, 0)) {
            assertEquals(10 * bytesPerPixelTimes8 / 8, s.pitch(), "pitch of 10 pixels");
            s.fillPixel(0);  // the whole display is writable
        }
    }

    // ---- Mode lists ------------------------------------------------------------

    @Test
    void dummyDriverAcceptsAnySize() {
        for (int format : new int[] {0, -1}) {
            int[] modes = {9, 9};
            NativeOutput.Captured<Integer> c = NativeOutput.call(() -> Video.SDLGetListModes(format, 0, modes));
            assertEquals(0, (int) c.value);
            assertEquals("--JNI-- All resolutions available.\n", c.text());
            assertArrayEquals(new int[] {9, 9}, modes);
        }
        assertNull(Video.listModes(0, 0));
        assertEquals(32, Video.SDLVideoModeOk(640, 480, 32, 0));
    }

    @Test
    void driverNameOfTheDummyDriver() {
        assertEquals("dummy", Video.SDLGetVideoDriverName());
        Main.SDLQuit();
        assertNull(Video.SDLGetVideoDriverName(), "no driver: null");
    }

    @Test
    void videoInfoHandleIsStableAndDiesWithVideo() {
        int i = Video.SDLGetVideoInfo();
        assertNotEquals(0, i);
        assertEquals(i, Video.SDLGetVideoInfo());
        int n = Registry.liveCount(Registry.VIDEO_INFO);
        Main.SDLQuit();
        assertEquals(n - 1, Registry.liveCount(Registry.VIDEO_INFO));
        assertEquals(0, Video.SDLGetVideoInfo());
    }

    // ---- Gamma -----------------------------------------------------------------

    static short[] ramp(int n, int scale) {
        short[] r = new short[n];
        for (int i = 0; i < n; i++) {
            r[i] = (short) Math.min(65535, i * scale);
        }
        return r;
    }

    @Test
    void dummyGammaReadsIdentityAndRefusesToSet() {
        Video.SDLSetVideoMode(16, 16, 32, 0);
        short[] r = new short[256], g = new short[256], b = new short[256];
        assertEquals(0, Video.SDLGetGammaRamp(r, g, b));
        assertEquals(0, r[0]);
        assertEquals((short) 65535, r[255], "identity ramp, read negative in Java");
        assertEquals(r[128], b[128]);
        assertEquals(-1, Video.SDLSetGammaRamp(ramp(256, 128), ramp(256, 128), ramp(256, 128)));
        Video.SDLFreeVideo();
        Video.SDLFreeVideo();  // the second does nothing
    }

    @ParameterizedTest(name = "lengths {0} {1} {2}")
    @CsvSource({"255, 256, 256", "256, 257, 256", "256, 256, 0", "-1, 256, 256", "256, 256, -1"})
    void gammaArraysOfTheWrongLengthAreRefused(int lr, int lg, int lb) {
        short[] r = lr < 0 ? null : ramp(lr, 3), g = lg < 0 ? null : ramp(lg, 3), b = lb < 0 ? null : ramp(lb, 3);
        short[] r0 = r == null ? null : r.clone();
        assertEquals(-1, Video.SDLGetGammaRamp(r, g, b));
        assertEquals(-1, Video.SDLSetGammaRamp(r, g, b));
        if (r != null) {
            assertArrayEquals(r0, r, "nothing written");
        }
    }

    @Test
    void withoutVideoGammaIsRefused() {
        Main.SDLQuit();
        assertEquals(-1, Video.SDLGetGammaRamp(new short[256], new short[256], new short[256]));
        assertEquals(-1, Video.SDLSetGammaRamp(ramp(256, 1), ramp(256, 1), ramp(256, 1)));
    }

    // ---- RGB surfaces ----------------------------------------------------------

    @Test
    void surfaceFromBytesShowsThemAndIsIndependentOfTheArray() {
        byte[] px = new byte[3 * 8];  // 2x3 at 32 bits, pitch 8
        for (int i = 0; i < px.length; i++) {
            px[i] = (byte) (i * 7 + 1);
        }
        int before = Registry.liveCount(Registry.SURFACE);
        try (SDLSurface s = Video.createRGBSurfaceFrom(px, 2, 3, 32, 8, R, G, B, 0)) {
            assertEquals(8, s.pitch());
            byte[] copy = px.clone();
            Arrays.fill(px, (byte) 0);
            assertArrayEquals(copy, s.pixels(), "the surface keeps the bytes it was given");
            s.fillPixel(0x00ffffff);
            assertEquals(0, px[0], "and writes none into the array");
        }
        assertEquals(before, Registry.liveCount(Registry.SURFACE));
    }

    @ParameterizedTest(name = "{0}x{1} depth {2} pitch {3} from {4} bytes")
    @CsvSource({
        "2, 3, 32, 8, 23",    // one byte short
        "2, 3, 32, 7, 100",   // rows shorter than 2 pixels
        "4, 1, 24, 11, 100",  // 4 pixels of 3 bytes need 12
        "-1, 3, 32, 8, 100", "2, -3, 32, 8, 100", "2, 3, 32, -8, 100", "2, 3, 0, 8, 100", "2, 3, 33, 8, 100",
        "2, 1000000, 32, 8, 100", "2, 2, 32, 2147483647, 100",
    })
    void surfaceFromTooFewBytesIsRefused(int w, int h, int depth, int pitch, int length) {
        int before = Registry.liveCount(Registry.SURFACE);
        assertEquals(0, Video.SDLCreateRGBSurfaceFrom(new byte[length], 0, w, h, depth, pitch, R, G, B, 0));
        assertEquals(0, Video.SDLCreateRGBSurfaceFrom(null, 0, 2, 3, 32, 8, R, G, B, 0));
        assertEquals(before, Registry.liveCount(Registry.SURFACE));
    }

    @Test
    void surfaceFromBytesAcceptsExactSizesAndLongerArrays() {
        for (int[] c : new int[][] {{4, 1, 24, 12, 12}, {3, 2, 8, 4, 8}, {9, 2, 1, 2, 4}, {2, 3, 32, 8, 1000}}) {
            int h = Video.SDLCreateRGBSurfaceFrom(new byte[c[4]], 0, c[0], c[1], c[2], c[3], 0, 0, 0, 0);
            assertNotEquals(0, h, Arrays.toString(c));
            try (SDLSurface s = new SDLSurface(h)) {
                assertEquals(c[0], s.width());
                assertEquals(c[3], s.pitch());
            }
        }
    }

    @Test
    void rawPixelsRoundTripAndStayWithinTheSurface() {
        try (SDLSurface s = Video.createRGBSurface(0, 3, 2, 24, R, G, B, 0)) {
            int size = s.pitch() * s.height();
            assertEquals(12 * 2, size, "rows of 9 bytes padded to 12");
            byte[] in = new byte[size + 10];
            for (int i = 0; i < in.length; i++) {
                in[i] = (byte) (100 + i);
            }
            SDLSurface.updateRawPixels(s.handle(), in);
            byte[] out = new byte[size + 10];
            Arrays.fill(out, (byte) -7);
            assertEquals(0, SDLSurface.loadSurfacePixels(s.handle(), out));
            assertArrayEquals(Arrays.copyOf(in, size), Arrays.copyOf(out, size), "the bytes written come back");
            for (int i = size; i < out.length; i++) {
                assertEquals(-7, out[i], "nothing beyond pitch x height");
            }
            // a shorter array is copied as far as it goes
            SDLSurface.updateRawPixels(s.handle(), new byte[] {1, 2});
            byte[] head = new byte[3];
            SDLSurface.loadSurfacePixels(s.handle(), head);
            assertArrayEquals(new byte[] {1, 2, (byte) 102}, head);
            SDLSurface.updateRawPixels(s.handle(), null);
            SDLSurface.loadSurfacePixels(s.handle(), null);
        }
    }

    @Test
    void rleSurfacesAreLockedForTheExchange() {
        try (SDLSurface s = Video.createRGBSurface(0, 4, 4, 32, R, G, B, 0); SDLSurface d = Video.createRGBSurface(0, 4, 4, 32, R, G, B, 0)) {
            s.fillPixel(0x00ff00ff);
            SDLSurface.SDLFillRect(s.handle(), 1, 1, 1, 1, 0x00000001);
            s.setColorKey(SDLSurface.SDL_SRCCOLORKEY | SDLSurface.SDL_RLEACCEL, 0x00ff00ff);
            s.blit(d, 0, 0);  // encodes the surface: its pixels now need a lock
            byte[] px = s.pixels();
            assertEquals(1, px[1 * s.pitch() + 4] , "the decoded pixels are read");
            byte[] in = new byte[64];
            in[0] = 9;
            s.setPixels(in);
            assertEquals(9, s.pixels()[0]);
        }
    }
}
