package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static zuvi.testing.Masks.R;
import static zuvi.testing.Masks.G;
import static zuvi.testing.Masks.B;
import static zuvi.testing.Masks.A;

import java.nio.file.Path;
import java.util.Arrays;
import java.util.Random;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.ext.sdlimage.SDLImage;
import sdl.window.SDLWindow;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.VideoProbe;
import zuvi.testing.WithSdl;

/** The surface and display face on the dummy driver, each call checked against SDL called from C. */
@WithSdl(Main.SDL_INIT_VIDEO)
class VideoFaceTest {
    @BeforeEach
    void init() {
        TestLib.load();
    }

    static String fixture(String name) {
        return TestLib.fixture("video/" + name).toString();
    }

    /** Surfaces of every depth the face reads and writes pixels of. */
    static SDLSurface ofDepth(int depth, int w, int h) {
        switch (depth) {
            case 8:
                return Video.createRGBSurface(0, w, h, 8, 0, 0, 0, 0);
            case 16:
                return Video.createRGBSurface(0, w, h, 16, 0xf800, 0x07e0, 0x001f, 0);
            case 24:
                return Video.createRGBSurface(0, w, h, 24, R, G, B, 0);
            default:
                return Video.createRGBSurface(0, w, h, 32, R, G, B, A);
        }
    }

    // ---- Failures say what, where and why ----------------------------------------------------

    interface Call {
        void run() throws Exception;
    }

    static void fails(String expected, Call c) {
        SDLException e = assertThrows(SDLException.class, c::run);
        assertEquals(expected, e.getMessage());
    }

    @Test
    void everyFaceFailureNamesTheOperationTheFileAndSdlsReason(@TempDir Path dir) throws Exception {
        Path junk = dir.resolve("junk.png");
        java.nio.file.Files.write(junk, "not an image".getBytes());
        try (SDLSurface screen = Video.setVideoMode(64, 48, 32, 0);
             SDLSurface s = Video.createRGBSurface(0, 8, 8, 32, R, G, B, 0);
             SDLSurface p8 = Video.createRGBSurface(0, 4, 4, 8, 0, 0, 0, 0)) {
            Object[][] table = {
                {"load BMP missing.bmp failed: Couldn't open missing.bmp",
                    (Call) () -> SDLSurface.fromBitmap("missing.bmp")},
                {"load BMP " + junk + " failed: File is not a Windows BMP file",
                    (Call) () -> SDLSurface.fromBitmap(junk.toString())},
                {"load image /no/such.png failed: Couldn't open /no/such.png",
                    (Call) () -> SDLImage.load("/no/such.png")},
                {"load image " + junk + " failed: Unsupported image format",
                    (Call) () -> SDLImage.load(junk.toString())},
                {"save BMP /no/such/dir/x.bmp failed: Couldn't open /no/such/dir/x.bmp",
                    (Call) () -> s.saveBMP("/no/such/dir/x.bmp")},
                {"set video mode 20000x10x32 failed: video mode 20000x10 at 32 bits per pixel is out of range",
                    (Call) () -> Video.setVideoMode(20000, 10, 32, 0)},
                {"create RGB surface 20000x4x32 failed: surface 20000x4 at depth 32 needs a pitch of 80000 bytes,"
                    + " more than SDL holds", (Call) () -> Video.createRGBSurface(0, 20000, 4, 32, R, G, B, 0)},
                {"create RGB surface -1x4x32 failed: surface size -1x4 or depth 32 out of range",
                    (Call) () -> Video.createRGBSurface(0, -1, 4, 32, R, G, B, 0)},
                {"create RGB surface 1x1x8 from pixels failed: pitch 65536 is over 65535, the most SDL holds",
                    (Call) () -> Video.createRGBSurfaceFrom(new byte[65536], 1, 1, 8, 65536, 0, 0, 0, 0)},
                {"create RGB surface 4x4x32 from pixels failed: 15 bytes do not hold 4 rows of 16 bytes at pitch 16",
                    (Call) () -> Video.createRGBSurfaceFrom(new byte[15], 4, 4, 32, 16, R, G, B, 0)},
                {"get pixel failed: pixel (8, 0) is outside the 8x8 surface", (Call) () -> s.getPixel(8, 0)},
                {"set pixel failed: pixel (-1, 2) is outside the 8x8 surface", (Call) () -> s.setPixel(-1, 2, 0)},
                {"set palette failed: the surface has no palette",
                    (Call) () -> s.setPaletteBgr(SDLSurface.SDL_LOGPAL, new int[1], 0)},
                {"set palette failed: colours 255 to 256 are outside the palette of 256 (or the array of 2)",
                    (Call) () -> p8.setPaletteBgr(SDLSurface.SDL_LOGPAL, new int[2], 255)},
                {"set palette failed: palette flags 0x4 are not SDL_LOGPAL and/or SDL_PHYSPAL",
                    (Call) () -> p8.setPaletteBgr(4, new int[1], 0)},
                {"update rectangles failed: 2 rectangles do not fit the array given",
                    (Call) () -> screen.updateRects(new int[7], 2)},
                {"update rectangles failed: -1 rectangles do not fit the array given",
                    (Call) () -> screen.updateRects(new int[4], -1)},
                {"set gamma failed: Gamma ramp manipulation not supported",
                    (Call) () -> Video.setGamma(1.5f, 1f, 1f)},
                {"set gamma failed: a gamma value is not a number", (Call) () -> Video.setGamma(Float.NaN, 1f, 1f)},
                {"set gamma ramp failed: Gamma ramp manipulation not supported",
                    (Call) () -> Video.setGammaRamp(new short[256], null, null)},
                {"get gamma ramp failed: a gamma ramp has 256 entries",
                    (Call) () -> Video.getGammaRamp(new short[255], null, null)},
                {"create overlay 46341x46341 failed: overlay 46341x46341 is larger than SDL can address",
                    (Call) () -> screen.createOverlay(46341, 46341, SDLOverlay.SDL_YV12_OVERLAY)},
                {"create overlay 40000x2 failed: overlay 40000x2 is larger than SDL can address",
                    (Call) () -> screen.createOverlay(40000, 2, SDLOverlay.SDL_YUY2_OVERLAY)},
            };
            for (Object[] row : table) {
                fails((String) row[0], (Call) row[1]);
            }
            // A display replaced by a new mode is gone: the exception of a closed object.
            IllegalStateException gone = assertThrows(IllegalStateException.class, () -> {
                try (SDLSurface old = Video.videoSurface()) {
                    Video.setVideoMode(32, 32, 32, 0);
                    old.toDisplayFormat();
                }
            });
            assertEquals("convert to display format failed: the surface is gone (closed, or its display was closed"
                    + " or replaced)", gone.getMessage());
        }
        // Without video: the reason says so.
        Main.SDLQuit();
        assertEquals(0, Main.SDLInit(0));
        fails("read video info failed: video is not initialised (or is changing on another thread)", Video::videoInfo);
        fails("get video surface failed: no video mode is set", Video::videoSurface);
        try (SDLSurface s = Video.createRGBSurface(0, 2, 2, 32, R, G, B, 0)) {
            fails("convert to display format failed: video is not initialised (or is changing on another thread)", s::toDisplayFormat);
            fails("update screen failed: video is not initialised (or is changing on another thread)", s::updateAll);
            fails("flip failed: video is not initialised (or is changing on another thread)", s::flip);
        }
    }

    @Test
    void aRevokedSurfaceFailsAsAClosedOneDoesInEveryPackageOfTheFace() {
        // The display a new mode replaced stays open on the Java side while its native side is gone.
        try (SDLSurface old = Video.setVideoMode(32, 24, 32, 0);
             SDLSurface screen = Video.setVideoMode(40, 30, 32, 0);
             SDLSurface s = Video.createRGBSurface(0, 8, 8, 32, R, G, B, 0)) {
            Object[][] table = {
                {"convert to display format failed: the surface is gone", (Call) old::toDisplayFormat},
                {"fill failed: the surface is gone", (Call) () -> old.fillPixel(0)},
                {"blit (-1) failed: the surface is gone", (Call) () -> old.blit(screen, 0, 0)},
                {"blit (-1) failed: the surface is gone", (Call) () -> s.blit(old, 0, 0)},
                {"SDL_WM_SetIcon failed: the icon surface is gone", (Call) () -> SDLWindow.setIcon(old, null)},
            };
            for (Object[] row : table) {
                IllegalStateException e = assertThrows(IllegalStateException.class, ((Call) row[1])::run,
                        (String) row[0]);
                assertTrue(e.getMessage().startsWith((String) row[0]), e.getMessage());
                assertFalse(old.isClosed(), "only close closes the Java object");
            }
        }
    }

    @Test
    void aBlitOntoALockedSurfaceFailsWithSdlsReasonAndDrawsNothing() {
        try (SDLSurface a = ofDepth(24, 4, 4); SDLSurface b = ofDepth(24, 4, 4)) {
            a.fillPixel(0x223344);
            b.lock();
            b.lock();
            assertEquals(2, b.lockCount());
            fails("blit (-1) failed: Surfaces must not be locked during blit", () -> a.blit(b, 0, 0));
            b.unlock();
            b.unlock();
            b.unlock();  // one too many: stays unlocked
            assertEquals(0, b.lockCount());
            assertEquals(0, b.getPixel(0, 0), "nothing drawn while locked");
            assertEquals(new Rect(1, 1, 3, 3), a.blit(b, 1, 1));
            assertEquals(0x223344, b.getPixel(3, 3));
        }
    }

    // ---- Quiet ---------------------------------------------------------------------------------

    @Test
    void theVideoFacePrintsNothing(@TempDir Path dir) {
        String out = NativeOutput.capture(() -> {
            try (SDLSurface screen = Video.setVideoMode(64, 48, 32, 0);
                 SDLSurface img = SDLImage.load(fixture("rgb4x3.png"));
                 SDLSurface bmp = SDLSurface.fromBitmap(fixture("sample.bmp"));
                 SDLSurface p8 = Video.createRGBSurface(0, 4, 4, 8, 0, 0, 0, 0)) {
                img.blit(screen, 1, 1);
                screen.blitAll(img, new int[] {0, 0, 10, 10});
                screen.update(0, 0, 8, 8);
                screen.updateAll();
                screen.flip();
                bmp.pixelFormat();
                p8.paletteBgr();
                SDLPalette.colors(SDLPixelFormat.getPaletteHandle(p8.formatHandle()));
                SDLPixelFormat.of(screen.formatHandle());
                Video.videoInfo().getDisplayFormat();
                Video.listModes(0, 0);
                Video.linkedVersion();
                SDLImage.linkedVersion();
                SDLWindow.setCaption("quiet", "q");
                assertEquals("quiet", SDLWindow.getCaption());
                assertEquals("q", SDLWindow.getIconCaption());
                try (SDLOverlay o = screen.createOverlay(16, 8, SDLOverlay.SDL_IYUV_OVERLAY)) {
                    o.writePlane(2, o.readPlane(2));
                    o.pitches();
                }
                try (SDLCursor c = Video.createCursor(new byte[16], new byte[16], 8, 16, 0, 0)) {
                    c.data();
                    c.mask();
                }
                img.saveBMP(dir.resolve("quiet.bmp").toString());
                assertThrows(SDLException.class, () -> SDLImage.load("/no/such.png"));
                assertThrows(SDLException.class, () -> SDLSurface.fromBitmap("/no/such.bmp"));
            }
        });
        assertEquals("", out);
    }

    // ---- Struct reads equal the mirrors -----------------------------------------------------------

    @ParameterizedTest
    @ValueSource(ints = {8, 16, 24, 32})
    void aPixelFormatReadInOneCallEqualsTheMirror(int depth) {
        try (SDLSurface s = ofDepth(depth, 3, 3)) {
            s.setColorKey(SDLSurface.SDL_SRCCOLORKEY, 5);
            s.setAlpha(SDLSurface.SDL_SRCALPHA, 77);
            SDLPixelFormat mirror = new SDLPixelFormat();
            mirror.loadPixelFormat(s.formatHandle());
            for (SDLPixelFormat face : new SDLPixelFormat[] {s.pixelFormat(), SDLPixelFormat.of(s.formatHandle())}) {
                int[] a = {face.getBitsPerPixel(), face.getBytesPerPixel(), face.getRMask(), face.getGMask(),
                    face.getBMask(), face.getAMask(), face.getRShift(), face.getGShift(), face.getBShift(),
                    face.getAShift(), face.getRLoss(), face.getGLoss(), face.getBLoss(), face.getALoss(),
                    face.getColorKey(), face.getAlpha()};
                int[] b = {mirror.getBitsPerPixel(), mirror.getBytesPerPixel(), mirror.getRMask(), mirror.getGMask(),
                    mirror.getBMask(), mirror.getAMask(), mirror.getRShift(), mirror.getGShift(),
                    mirror.getBShift(), mirror.getAShift(), mirror.getRLoss(), mirror.getGLoss(), mirror.getBLoss(),
                    mirror.getALoss(), mirror.getColorKey(), mirror.getAlpha()};
                assertArrayEquals(b, a);
                assertEquals(depth, face.getBitsPerPixel());
                assertEquals(depth == 8 ? 256 : 0, face.getPaletteSize());
            }
            assertEquals(77, s.pixelFormat().getAlpha());
        }
    }

    @Test
    void videoInfoAndPaletteReadsEqualTheMirrors() {
        try (SDLSurface screen = Video.setVideoMode(64, 48, 8, SDLSurface.SDL_HWPALETTE)) {
            SDLVideoInfo mirror = new SDLVideoInfo();
            mirror.LoadData(Video.SDLGetVideoInfo());
            SDLVideoInfo face = Video.videoInfo();
            assertEquals(Arrays.toString(flags(mirror)), Arrays.toString(flags(face)));
            assertEquals(64, face.getCurrentWidth());
            assertEquals(48, face.getCurrentHeight());
            assertEquals(8, face.getDisplayFormat().getBitsPerPixel());
            assertEquals(mirror.getPixelFormatHandle(), face.getPixelFormatHandle(), "the same interned handle");
            int pal = SDLPixelFormat.getPaletteHandle(screen.formatHandle());
            int[] mirrorColours = new int[SDLPalette.getNbColors(pal)];
            SDLPalette.getColorsHandle(pal, mirrorColours);
            assertArrayEquals(mirrorColours, screen.paletteBgr());
            assertArrayEquals(mirrorColours, SDLPalette.colors(pal));
            try (SDLSurface rgb = ofDepth(32, 1, 1)) {
                assertEquals(0, rgb.paletteBgr().length);
            }
        }
    }

    static long[] flags(SDLVideoInfo i) {
        return new long[] {i.isHWAvailable() ? 1 : 0, i.isWMAvailable() ? 1 : 0, i.isBlitHW() ? 1 : 0,
            i.isBlitHWCC() ? 1 : 0, i.isBlitHWA() ? 1 : 0, i.isBlitSW() ? 1 : 0, i.isBlitSWCC() ? 1 : 0,
            i.isBlitSWA() ? 1 : 0, i.isBlitFill() ? 1 : 0, i.getVideoMem()};
    }

    @Test
    void overlayReadsAndCursorBitmapsEqualTheMirrors() {
        try (SDLSurface screen = Video.setVideoMode(64, 48, 32, 0)) {
            for (int format : new int[] {SDLOverlay.SDL_YV12_OVERLAY, SDLOverlay.SDL_IYUV_OVERLAY,
                    SDLOverlay.SDL_YUY2_OVERLAY, SDLOverlay.SDL_UYVY_OVERLAY}) {
                try (SDLOverlay face = screen.createOverlay(22, 10, format)) {
                    SDLOverlay mirror = face;
                    int f0 = face.getFormat(), w0 = face.getWidth(), p0 = face.getPlanes();
                    mirror.LoadData(face.handle());
                    assertEquals(mirror.getFormat(), f0);
                    assertEquals(mirror.getWidth(), w0);
                    assertEquals(mirror.getPlanes(), p0);
                    short[] two = new short[2];
                    NativeOutput.capture(() -> SDLOverlay.LoadPitches(face.handle(), two));
                    assertArrayEquals(new int[] {two[0] & 0xffff, two[1] & 0xffff}, face.pitches());
                    if (p0 == 3) {
                        assertEquals(22, face.pitch(0));
                        assertEquals(11, face.pitch(1));
                        assertEquals(11, face.pitch(2), "the third pitch");
                        assertEquals(55, face.planeSize(2));
                    } else {
                        assertEquals(44, face.pitch(0));
                        assertThrows(IndexOutOfBoundsException.class, () -> face.pitch(1));
                    }
                }
            }
            byte[] data = new byte[32];
            byte[] mask = new byte[32];
            new Random(3).nextBytes(data);
            new Random(4).nextBytes(mask);
            try (SDLCursor c = Video.createCursor(data, mask, 16, 16, 3, 5)) {
                assertEquals(3, c.getHotX());
                assertEquals(5, c.getHotY());
                byte[] viaMirror = new byte[32];
                SDLCursor.loadMaskOrData(c.m_HandleData, viaMirror);
                assertArrayEquals(viaMirror, c.data());
                SDLCursor.loadMaskOrData(c.m_HandleMask, viaMirror);
                assertArrayEquals(viaMirror, c.mask());
            }
        }
    }

    @Test
    void aFailedModeChangeLeavesNoDisplayFormatToRead() {
        try (SDLSurface old = Video.setVideoMode(32, 16, 8, 0)) {
            assertTrue(old.isDisplay());
            assertEquals(8, Video.videoInfo().getDisplayFormat().getBitsPerPixel());
            // SDL frees the display's format on the way to refusing the OpenGL blit mode here, and
            // keeps pointing its video information at it.
            SDLException e = assertThrows(SDLException.class, () -> Video.setVideoMode(32, 1, 32, 0x0000000A));
            assertTrue(e.getMessage().startsWith("set video mode 32x1x32 failed: "), e.getMessage());
            SDLVideoInfo info = Video.videoInfo();
            assertNull(info.getDisplayFormat(), "nothing read from freed memory");
            assertEquals(0, info.getPixelFormatHandle());
            SDLVideoInfo mirror = new SDLVideoInfo();
            mirror.LoadData(Video.SDLGetVideoInfo());
            assertEquals(0, mirror.getPixelFormatHandle(), "the fixed mirror hands out no handle to it either");
            try (SDLSurface again = Video.setVideoMode(32, 16, 16, 0)) {
                assertTrue(again.isDisplay());
                assertEquals(16, Video.videoInfo().getDisplayFormat().getBitsPerPixel(), "a new mode reads again");
            }
        }
    }

    // ---- Overlay planes -----------------------------------------------------------------------------

    @ParameterizedTest
    @CsvSource({"0x32315659, 3", "0x56555949, 3", "0x32595559, 1", "0x59565955, 1", "0x55595659, 1"})
    void everyPlaneIsWrittenAndReadBackWhole(String code, int planes) {
        int format = Integer.decode(code);
        try (SDLSurface screen = Video.setVideoMode(64, 48, 32, 0);
             SDLOverlay o = screen.createOverlay(30, 9, format)) {
            assertEquals(planes, o.getPlanes());
            byte[][] written = new byte[planes][];
            for (int p = 0; p < planes; p++) {
                written[p] = new byte[o.planeSize(p)];
                new Random(p).nextBytes(written[p]);
                o.writePlane(p, written[p]);
            }
            for (int p = 0; p < planes; p++) {
                assertArrayEquals(written[p], o.readPlane(p), "plane " + p);
                byte[] viaMirror = new byte[o.planeSize(p)];
                int plane = p;
                NativeOutput.capture(() -> SDLOverlay.LoadPixels(o.handle(), plane, viaMirror));
                assertArrayEquals(written[p], viaMirror, "the mirror reads the same bytes, plane " + p);
            }
            int size0 = o.planeSize(0);
            fails("write overlay plane 0 failed: plane 0 holds " + size0 + " bytes; the array holds " + (size0 - 1),
                    () -> o.writePlane(0, new byte[size0 - 1]));
            fails("write overlay plane " + planes + " failed: the overlay has no plane " + planes + " (it has "
                    + planes + ")", () -> o.writePlane(planes, new byte[1]));
            assertArrayEquals(written[0], o.readPlane(0), "a refused write changes nothing");
        }
    }

    @Test
    void theFixedOverlayCallRefusesSizesThatWrap() {
        int screen = Video.SDLSetVideoMode(64, 48, 32, 0);
        int before = Registry.liveCount(Registry.OVERLAY);
        assertEquals(0, SDLSurface.SDLCreateYUVOverlay(screen, 46341, 46341, SDLOverlay.SDL_YV12_OVERLAY));
        assertEquals(0, SDLSurface.SDLCreateYUVOverlay(screen, 32768, 1, SDLOverlay.SDL_YUY2_OVERLAY));
        assertEquals(0, SDLSurface.SDLCreateYUVOverlay(screen, -2, 4, SDLOverlay.SDL_YUY2_OVERLAY));
        int ok = SDLSurface.SDLCreateYUVOverlay(screen, 32767, 1, SDLOverlay.SDL_YUY2_OVERLAY);
        assertTrue(ok > 0, "the largest packed width SDL's 16-bit pitch holds");
        SDLOverlay.SDLFreeYUVOverlay(ok);
        assertEquals(before, Registry.liveCount(Registry.OVERLAY));
        SDLSurface.freeSurface(screen);
    }

    @Test
    void theFixedSurfaceCallsRefusePitchesSdlCannotHold() {
        assertEquals(0, Video.SDLCreateRGBSurfaceFrom(new byte[65536 * 2], 0, 1, 2, 8, 65536, 0, 0, 0, 0));
        int ok = Video.SDLCreateRGBSurfaceFrom(new byte[65535 * 2], 0, 1, 2, 8, 65535, 0, 0, 0, 0);
        try (SDLSurface s = new SDLSurface(ok)) {
            assertEquals(65535, s.pitch());
        }
        int wide = Video.SDLCreateRGBSurface(0, 16384, 1, 32, R, G, B, 0);
        assertThrows(SDLException.class, () -> new SDLSurface(wide), "16384 x 4 bytes wraps SDL's pitch");
        try (SDLSurface s = Video.createRGBSurface(0, 16383, 1, 32, R, G, B, 0)) {
            assertEquals(65532, s.pitch());
        }
    }

    // ---- Blits: one at a time and in batches, against SDL -----------------------------------------------

    /** A source surface of the given kind, filled with a pattern and a key colour. */
    static SDLSurface sprite(String kind, int w, int h) {
        SDLSurface s = kind.equals("alpha") ? ofDepth(32, w, h)
                : kind.equals("p8") ? ofDepth(8, w, h) : Video.createRGBSurface(0, w, h, 32, R, G, B, 0);
        byte[] px = s.pixels();
        new Random(w * 31 + h).nextBytes(px);
        for (int i = 0; i < px.length; i += 7) {
            px[i] = 0;  // runs of the key colour (0) for the keyed kinds
        }
        s.setPixels(px);
        if (kind.equals("key")) {
            s.setColorKey(SDLSurface.SDL_SRCCOLORKEY, 0);
        } else if (kind.equals("rle")) {
            s.setColorKey(SDLSurface.SDL_SRCCOLORKEY | SDLSurface.SDL_RLEACCEL, 0);
        } else if (kind.equals("alpha")) {
            s.setAlpha(SDLSurface.SDL_SRCALPHA, 255);
        }
        return s;
    }

    @ParameterizedTest
    @ValueSource(strings = {"opaque", "key", "rle", "alpha", "p8"})
    void aBatchDrawsExactlyWhatSdlsBlitsDrawOneByOne(String kind) {
        Random rnd = new Random(kind.hashCode());
        int depth = kind.equals("p8") ? 8 : 32;
        try (SDLSurface src = sprite(kind, 13, 9);
             SDLSurface viaBatch = ofDepth(depth, 40, 30);
             SDLSurface viaSdl = ofDepth(depth, 40, 30);
             SDLSurface viaFace = ofDepth(depth, 40, 30)) {
            for (SDLSurface d : new SDLSurface[] {viaBatch, viaSdl, viaFace}) {
                d.setClip(3, 2, 30, 25);
            }
            SpriteBatch batch = new SpriteBatch(4);
            int n = 300;
            int[][] cases = new int[n][];
            for (int i = 0; i < n; i++) {
                int[] c = {rnd.nextInt(30) - 10, rnd.nextInt(20) - 8, rnd.nextInt(20), rnd.nextInt(14),
                    rnd.nextInt(70) - 20, rnd.nextInt(60) - 20};
                if (i % 50 == 0) {
                    c = new int[] {0, 0, 13, 9, 70000, -65540};  // wraps to SDL's 16-bit coordinates
                }
                cases[i] = c;
                batch.add(c[0], c[1], c[2], c[3], c[4], c[5]);
            }
            assertEquals(n, batch.draw(src, viaBatch));
            int[] rect = new int[4];
            for (int i = 0; i < n; i++) {
                int[] c = cases[i];
                int r = VideoProbe.upperBlit(src.handle(), c[0], c[1], c[2], c[3], viaSdl.handle(), c[4], c[5], rect);
                assertEquals(r, batch.result(i), "blit " + i);
                Rect expected = new Rect(rect[0], rect[1], rect[2], rect[3]);
                assertEquals(expected, batch.drawn(i), "blit " + i + " " + Arrays.toString(c));
                assertEquals(expected, src.blit(c[0], c[1], c[2], c[3], viaFace, c[4], c[5]), "single blit " + i);
            }
            assertArrayEquals(viaSdl.pixels(), viaBatch.pixels());
            assertArrayEquals(viaSdl.pixels(), viaFace.pixels());
        }
    }

    @ParameterizedTest
    @ValueSource(ints = {Integer.MAX_VALUE, SpriteBatch.MAX_ENTRIES + 1, -1, Integer.MIN_VALUE})
    void aBatchCapacityNoArrayHoldsIsRefusedByName(int capacity) {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> new SpriteBatch(capacity));
        assertEquals("sprite batch capacity " + capacity + " outside 0 to " + SpriteBatch.MAX_ENTRIES, e.getMessage());
        assertEquals(0, new SpriteBatch(0).size(), "an empty batch is fine");
    }

    @Test
    void aBatchChecksItsArraysAndReportsEachFailedBlit() {
        try (SDLSurface src = sprite("opaque", 4, 4); SDLSurface dst = ofDepth(32, 8, 8)) {
            int[] sprites = new int[6 * 3];
            assertEquals(-1, SurfaceCalls.blitBatch(src.handle(), dst.handle(), sprites, 4, null), "too few sprites");
            assertEquals(-1, SurfaceCalls.blitBatch(src.handle(), dst.handle(), sprites, 3, new int[14]),
                    "too few results");
            assertEquals(-1, SurfaceCalls.blitBatch(src.handle(), dst.handle(), sprites, -1, null));
            assertEquals(3, SurfaceCalls.blitBatch(src.handle(), dst.handle(), sprites, 3, null));
            SpriteBatch b = new SpriteBatch(1).add(0, 0, 4, 4).add(4, 4, 4, 4);
            dst.lock();
            SDLException e = assertThrows(SDLException.class, () -> b.draw(src, dst));
            assertEquals("draw sprite batch (2 of 2 blits) failed: Surfaces must not be locked during blit",
                    e.getMessage());
            assertEquals(-1, b.result(1));
            dst.unlock();
            assertEquals(2, b.draw(src, dst));
            assertEquals(new Rect(4, 4, 4, 4), b.drawn(1));
            assertThrows(IndexOutOfBoundsException.class, () -> b.result(2));
            int[] xy = {0, 0, 6, 6, -3, 5};
            assertEquals(3, dst.blitAll(src, xy));
        }
    }

    // ---- Pixels -----------------------------------------------------------------------------------

    @ParameterizedTest
    @ValueSource(ints = {8, 16, 24, 32})
    void singlePixelsMatchSdlsFillAndTheSurfaceBytes(int depth) {
        try (SDLSurface s = ofDepth(depth, 5, 3)) {
            int bpp = depth / 8;
            int value = (int) (0x89abcdefL & ((1L << depth) - 1));
            assertEquals(0, VideoProbe.fillRect(s.handle(), 2, 1, 1, 1, value));
            assertEquals(value, s.getPixel(2, 1), "what SDL_FillRect wrote");
            assertEquals(0, s.getPixel(1, 1));
            s.setPixel(4, 2, value);
            byte[] px = s.pixels();
            int off = 2 * s.pitch() + 4 * bpp;
            byte[] filled = Arrays.copyOfRange(px, s.pitch() + 2 * bpp, s.pitch() + 3 * bpp);
            assertArrayEquals(filled, Arrays.copyOfRange(px, off, off + bpp), "same bytes as SDL's fill");
            assertEquals(value, s.getPixel(4, 2));
            for (int[] p : new int[][] {{5, 0}, {0, 3}, {-1, 0}, {0, -1}, {Integer.MIN_VALUE, 0}}) {
                assertThrows(SDLException.class, () -> s.getPixel(p[0], p[1]), Arrays.toString(p));
                assertThrows(SDLException.class, () -> s.setPixel(p[0], p[1], 1), Arrays.toString(p));
            }
            assertArrayEquals(px, s.pixels(), "refused writes change nothing");
        }
    }

    @Test
    void pixelExchangeCopiesAtMostTheSurfaceAndAsMuchAsTheArrayHolds() {
        try (SDLSurface s = ofDepth(32, 7, 5)) {
            int size = s.pitch() * s.height();
            byte[] all = new byte[size];
            new Random(9).nextBytes(all);
            assertEquals(size, s.setPixels(all));
            byte[] fixed = new byte[size];
            SDLSurface.loadSurfacePixels(s.handle(), fixed);
            assertArrayEquals(all, fixed, "the fixed copy reads what the face wrote");
            assertArrayEquals(all, s.pixels());
            byte[] longer = new byte[size + 10];
            Arrays.fill(longer, (byte) 5);
            assertEquals(size, s.readPixels(longer));
            assertArrayEquals(all, Arrays.copyOf(longer, size));
            assertEquals(5, longer[size], "past the surface: untouched");
            byte[] shorter = new byte[9];
            assertEquals(9, s.setPixels(shorter));
            byte[] after = s.pixels();
            assertArrayEquals(new byte[9], Arrays.copyOf(after, 9));
            assertArrayEquals(Arrays.copyOfRange(all, 9, size), Arrays.copyOfRange(after, 9, size));
            assertEquals(0, s.setPixels(new byte[0]));
            assertThrows(SDLException.class, () -> s.setPixels(null));
        }
    }

    // ---- Colours, palettes, clipping ---------------------------------------------------------------

    @ParameterizedTest
    @ValueSource(ints = {8, 16, 24, 32})
    void mapAndSplitAgreeWithSdl(int depth) {
        try (SDLSurface s = ofDepth(depth, 1, 1)) {
            Random rnd = new Random(depth);
            for (int i = 0; i < 200; i++) {
                int r = rnd.nextInt(256), g = rnd.nextInt(256), b = rnd.nextInt(256), a = rnd.nextInt(256);
                assertEquals(VideoProbe.mapRGBA(s.handle(), r, g, b, a), s.mapRGBA(r, g, b, a) & 0xffffffffL);
                assertEquals(VideoProbe.mapRGBA(s.handle(), r, g, b, 255), s.mapRGB(r, g, b) & 0xffffffffL);
                int pixel = depth == 8 ? rnd.nextInt(256) : rnd.nextInt();
                long c = VideoProbe.getRGBA(s.handle(), pixel);
                assertArrayEquals(new int[] {(int) (c & 0xff), (int) (c >> 8 & 0xff), (int) (c >> 16 & 0xff),
                    (int) (c >> 24 & 0xff)}, s.getRGBA(pixel));
            }
        }
        try (SDLSurface p8 = ofDepth(8, 1, 1)) {
            // SDL would index its palette with the value unchecked.
            fails("get RGBA failed: pixel value 256 is not in the palette of 256 colours", () -> p8.getRGBA(256));
            byte[] rgb = {7, 7, 7};
            Video.SDLGetRGB(-1, p8.formatHandle(), rgb);
            assertArrayEquals(new byte[] {7, 7, 7}, rgb, "the fixed call leaves the array for such a value");
        }
        try (SDLSurface s = ofDepth(32, 1, 1)) {
            assertEquals(0x80102030, s.mapRGBA(0x10, 0x20, 0x30, 0x80));
            assertArrayEquals(new int[] {0x10, 0x20, 0x30, 0x80}, s.getRGBA(0x80102030));
        }
    }

    @ParameterizedTest
    @CsvSource({"1, 0, 4", "2, 0, 4", "3, 0, 4", "1, 250, 6", "3, 17, 1", "1, 0, 256"})
    void setPaletteMatchesSdlOnTheDisplayAndOnSurfaces(int flags, int first, int n) {
        int[] colours = new int[n];
        for (int i = 0; i < n; i++) {
            colours[i] = SDLSurface.bgr(i * 7, 255 - i, i * 3);
        }
        try (SDLSurface screen = Video.setVideoMode(16, 16, 8, SDLSurface.SDL_HWPALETTE);
             SDLSurface a = ofDepth(8, 2, 2); SDLSurface b = ofDepth(8, 2, 2)) {
            int[] logicalBefore = screen.paletteBgr();
            assertEquals(VideoProbe.setPalette(b.handle(), flags, colours, first, n) == 1,
                    a.setPaletteBgr(flags, colours, first));
            assertArrayEquals(b.paletteBgr(), a.paletteBgr(), "a surface as SDL sets it");
            boolean all = screen.setPaletteBgr(flags, colours, first);
            assertTrue(all);
            int[] logical = screen.paletteBgr();
            if ((flags & SDLSurface.SDL_LOGPAL) != 0) {
                assertArrayEquals(colours, Arrays.copyOfRange(logical, first, first + n));
            } else {
                assertArrayEquals(logicalBefore, logical, "a physical change leaves the logical palette");
            }
            // What blits see is the logical palette.
            screen.setPixel(0, 0, first);
            try (SDLSurface rgb = Video.createRGBSurface(0, 1, 1, 32, R, G, B, 0)) {
                screen.blit(0, 0, 1, 1, rgb, 0, 0);
                int c = logical[first];
                assertEquals(rgb.mapRGB(c & 0xff, c >> 8 & 0xff, c >> 16 & 0xff), rgb.getPixel(0, 0));
            }
        }
    }

    @Test
    void theClipRectangleReadsBackAsSdlCutIt() {
        try (SDLSurface s = ofDepth(32, 20, 10)) {
            assertEquals(new Rect(0, 0, 20, 10), s.clipRect());
            Object[][] table = {
                {new int[] {2, 3, 5, 4}, new Rect(2, 3, 5, 4), true},
                {new int[] {-5, -5, 10, 10}, new Rect(0, 0, 5, 5), true},
                {new int[] {15, 8, 100, 100}, new Rect(15, 8, 5, 2), true},
                {new int[] {30, 0, 5, 5}, new Rect(30, 0, 0, 5), false},
            };
            for (Object[] row : table) {
                int[] r = (int[]) row[0];
                assertEquals(row[2], s.setClip(r[0], r[1], r[2], r[3]));
                assertEquals(row[1], s.clipRect(), Arrays.toString(r));
            }
            s.clearClip();
            assertEquals(new Rect(0, 0, 20, 10), s.clipRect());
            s.setClip(4, 4, 2, 2);
            s.fillPixel(0x123456);
            assertEquals(0x123456, s.getPixel(5, 5));
            assertEquals(0, s.getPixel(3, 3), "whole-surface fill stays in the clip rectangle");
        }
    }

    @Test
    void aWholeSurfaceFillOfAnEmptyClipRectangleFillsNothing() {
        // SDL's own fill wrote past a 16-bit surface's pixels for a clip rectangle
        // without width at an odd column (the VM crashed).
        for (int depth : new int[] {8, 16, 24, 32}) {
            try (SDLSurface s = ofDepth(depth, 20, 8)) {
                s.fillPixel(0);
                assertFalse(s.setClip(3, 2, 0, 5));
                s.fillPixel(0x1234);
                s.clearClip();
                for (int y = 0; y < 8; y++) {
                    for (int x = 0; x < 20; x++) {
                        assertEquals(0, s.getPixel(x, y), depth + " bits at " + x + "," + y);
                    }
                }
            }
        }
    }

    // ---- Gamma, versions --------------------------------------------------------------------------

    @Test
    void aGammaRampChannelLeftNullStaysAsItWas() {
        try (SDLSurface screen = Video.setVideoMode(16, 16, 32, 0)) {
            assertTrue(screen.isDisplay());
            short[] r = new short[256];
            short[] g = new short[256];
            short[] b = new short[256];
            Video.getGammaRamp(r, g, b);
            short[] identity = r.clone();
            assertEquals((short) 0xffff, identity[255]);
            short[] half = new short[256];
            for (int i = 0; i < 256; i++) {
                half[i] = (short) (i << 7);
            }
            // The dummy driver refuses; SDL keeps the ramps it was given all the same.
            assertThrows(SDLException.class, () -> Video.setGammaRamp(null, half, null));
            Video.getGammaRamp(r, g, b);
            assertArrayEquals(identity, r);
            assertArrayEquals(half, g);
            assertArrayEquals(identity, b);
            short[] onlyBlue = new short[256];
            Video.getGammaRamp(null, null, onlyBlue);
            assertArrayEquals(identity, onlyBlue);
        }
    }

    @Test
    void versionsAreSdlsOwn() {
        assertArrayEquals(new int[] {1, 2, 15}, Video.compiledVersion());
        assertArrayEquals(VideoProbe.linkedVersion(), Video.linkedVersion());
        assertEquals(1, SDLImage.linkedVersion()[0]);
        assertEquals(2, SDLImage.compiledVersion()[1]);
    }

    // ---- The face's faults ---------------------------------------------------------------------------

    @Test
    void flagsAreReadFromSdlEachTime() {
        try (SDLSurface screen = Video.setVideoMode(32, 32, 32, 0); SDLSurface s = sprite("rle", 8, 8)) {
            int before = s.flags();
            assertEquals(0, before & SDLSurface.SDL_RLEACCEL, "RLE is encoded on the first blit");
            s.blit(screen, 0, 0);
            assertEquals(SDLSurface.SDL_RLEACCEL, s.flags() & SDLSurface.SDL_RLEACCEL);
            s.loadSurface(s.handle());
            assertEquals(s.m_Flags, s.flags(), "the fixed mirror reads the same flags");
        }
    }

    @Test
    void videoSurfaceIsTheScreenTheProgramHolds() {
        SDLSurface screen = Video.setVideoMode(32, 32, 32, 0);
        assertSame(screen, Video.videoSurface());
        assertSame(screen, Video.videoSurface());
        assertTrue(screen.isDisplay());
        screen.close();
        SDLSurface again = Video.videoSurface();
        assertNotSame(screen, again);
        assertSame(again, Video.videoSurface());
        SDLSurface other = Video.setVideoMode(16, 16, 32, 0);
        assertFalse(again.isDisplay(), "the old object no longer names the display");
        assertSame(other, Video.videoSurface());
        again.close();
        other.close();
    }

    @Test
    void updatesOfZeroSizeDrawNothingAndCountsAreChecked() {
        try (SDLSurface screen = Video.setVideoMode(32, 32, 32, 0)) {
            screen.update(0, 0, 0, 0);
            screen.update(5, 5, 0, 10);
            screen.updateAll();
            screen.updateRects(new int[] {0, 0, 4, 4, -10, -10, 5, 5, 40, 40, 2, 2, 1, 1, 3, 3}, 4);
            screen.updateRects(new int[0], 0);
            assertThrows(SDLException.class, () -> screen.updateRects(null, 1));
        }
    }
}
