package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static zuvi.testing.Masks.R;
import static zuvi.testing.Masks.G;
import static zuvi.testing.Masks.B;

import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import zuvi.testing.Registry;

/**
 * Every surface operation refuses a handle that names no surface (0, freed, another kind, a record
 * without surface) with its own message, and touches nothing (Java never sees the
 * return value of a native that raised).
 */
class SurfaceFailureTest {
    static int live;
    static int freed;
    static int noSurface;
    static int format;

    @BeforeAll
    static void init() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
        live = Video.SDLCreateRGBSurface(0, 16, 16, 32, R, G, B, 0);
        freed = Video.SDLCreateRGBSurface(0, 16, 16, 32, R, G, B, 0);
        SDLSurface.freeSurface(freed);
        noSurface = Video.SDLCreateRGBSurface(0, 20000, 1, 32, R, G, B, 0);  // SDL refuses the width
        format = SDLSurface.getPixelFormatHandle(live);
    }

    @AfterAll
    static void quit() {
        SDLSurface.freeSurface(live);
        SDLSurface.freeSurface(noSurface);
        Main.SDLQuit();
    }

    /** Handles that name no surface: 0, a freed one, a pixel-format handle, a record without surface. */
    static List<Integer> badHandles() {
        return List.of(0, freed, format, noSurface);
    }

    interface Op {
        int call(int handle) throws Exception;
    }

    static Arguments row(String name, String message, Op op) {
        return Arguments.of(name, message, op);
    }

    static final int VOID = Integer.MIN_VALUE;

    static Op v(java.util.function.IntConsumer c) {
        return h -> {
            c.accept(h);
            return VOID;
        };
    }

    static Stream<Arguments> operations() {
        String bang = "Surface handle is NULL!";
        String dot = "Surface handle is NULL.";
        return Stream.of(
                row("loadSurface", bang, h -> new Mirror().loadSurface(h)),
                row("loadSurfacePixels", bang, h -> SDLSurface.loadSurfacePixels(h, new byte[16])),
                row("updateRawPixels", bang, v(h -> SDLSurface.updateRawPixels(h, new byte[16]))),
                row("updateRawPixelsAndAllArea", bang,
                        v(h -> SDLSurface.updateRawPixelsAndAllArea(h, new byte[16]))),
                row("SDLSaveBMP", dot, h -> SDLSurface.SDLSaveBMP(h, "/tmp/never-written.bmp")),
                row("SDLFlip", bang, SDLSurface::SDLFlip),
                row("SDLDisplayFormat", bang, SDLSurface::SDLDisplayFormat),
                row("SDLDisplayFormatAlpha", bang, SDLSurface::SDLDisplayFormatAlpha),
                row("SDLConvertSurface", bang, h -> SDLSurface.SDLConvertSurface(h, format, 0)),
                row("SDLSetAlpha", bang, h -> SDLSurface.SDLSetAlpha(h, SDLSurface.SDL_SRCALPHA, (byte) 9)),
                row("SDLSetColorKey", bang, h -> SDLSurface.SDLSetColorKey(h, SDLSurface.SDL_SRCCOLORKEY, 1)),
                row("SDLFillRect", bang, h -> SDLSurface.SDLFillRect(h, 0, 0, 4, 4, 7)),
                row("blitSurface source", bang, h -> SDLSurface.blitSurface(h, 0, 0, 4, 4, live, 0, 0, 4, 4)),
                row("blitSurface destination", bang,
                        h -> SDLSurface.blitSurface(live, 0, 0, 4, 4, h, 0, 0, 4, 4)),
                row("updateRect", bang, v(h -> SDLSurface.updateRect(h, 0, 0, 0, 0))),
                row("SDLSetClipRect", dot, v(h -> SDLSurface.SDLSetClipRect(h, 0, 0, 2, 2))),
                row("SDLSetColor", "Handle to surface is NULL.",
                        h -> SDLSurface.SDLSetColor(h, new int[] {1, 2}, 0, 2)),
                row("freeSurface", bang, v(SDLSurface::freeSurface)));
    }

    /** An object of the mirror class for the instance native. */
    static final class Mirror extends SDLSurface {
        Mirror() {
            super(Video.SDLCreateRGBSurface(0, 1, 1, 32, R, G, B, 0));
            close();
        }
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("operations")
    void handleNamingNoSurfaceIsRefusedWithItsMessage(String name, String message, Op op)
            throws Exception {
        byte[] before = new byte[16 * 16 * 4];
        SDLSurface.loadSurfacePixels(live, before);
        int records = Registry.liveCount(Registry.SURFACE);
        for (int h : badHandles()) {
            if (name.equals("freeSurface") && h == noSurface) {
                continue;  // freeing a record without surface succeeds: tested below
            }
            RuntimeException e = assertThrows(RuntimeException.class, () -> op.call(h),
                    name + " with handle " + h);
            assertEquals(RuntimeException.class, e.getClass());
            assertEquals(message, e.getMessage(), name + " with handle " + h);
        }
        byte[] after = new byte[before.length];
        SDLSurface.loadSurfacePixels(live, after);
        assertArrayEquals(before, after, "the live surface was not touched");
        assertEquals(records, Registry.liveCount(Registry.SURFACE), "no record made or freed");
    }

    @Test
    void recordWithoutSurfaceFreesAndRefusesItsFormat() {
        int h = Video.SDLCreateRGBSurface(0, 16384, 1, 32, R, G, B, 0);
        RuntimeException e = assertThrows(RuntimeException.class, () -> SDLSurface.getPixelFormatHandle(h));
        assertEquals("Surface handle from ZuviSurface is NULL", e.getMessage());
        int n = Registry.liveCount(Registry.SURFACE);
        SDLSurface.freeSurface(h);
        assertEquals(n - 1, Registry.liveCount(Registry.SURFACE));
        e = assertThrows(RuntimeException.class, () -> SDLSurface.getPixelFormatHandle(h));
        assertEquals("Surface handle is NULL!", e.getMessage(), "freed: now like handle 0");
    }

    @Test
    void stubsRaiseOnEveryCall() {
        for (int i = 0; i < 2; i++) {
            assertEquals("Implement me!",
                    assertThrows(RuntimeException.class, SDLSurface::getClipRectHandle).getMessage());
            assertEquals("Not implemented!",
                    assertThrows(RuntimeException.class, SDLSurface::SDLGetClipRect).getMessage());
        }
    }

    @Test
    void convertWithoutFormatReturnsZeroQuietly() {
        int records = Registry.liveCount(Registry.SURFACE);
        for (int f : new int[] {0, live, 12345}) {
            assertEquals(0, SDLSurface.SDLConvertSurface(live, f, 0));
        }
        assertEquals(records, Registry.liveCount(Registry.SURFACE));
    }

    @Test
    void mapRgbAndGetRgbWithoutFormatAreRefused() {
        for (int f : new int[] {0, -1, live}) {
            assertEquals("Pixel format handle is NULL!", assertThrows(RuntimeException.class,
                    () -> SDLSurface.SDLMapRGB(f, (byte) 1, (byte) 2, (byte) 3)).getMessage());
            byte[] rgb = {7, 7, 7};
            assertEquals("Pixel format handle is NULL!", assertThrows(RuntimeException.class,
                    () -> Video.SDLGetRGB(0xffffff, f, rgb)).getMessage());
            assertArrayEquals(new byte[] {7, 7, 7}, rgb);
            byte[] rgba = {7, 7, 7, 7};
            assertThrows(RuntimeException.class, () -> Video.SDLGetRGBA(0xffffff, f, rgba));
            assertArrayEquals(new byte[] {7, 7, 7, 7}, rgba);
        }
    }

    @Test
    void bitmapAndImageLoadersRaiseTheirMessages() {
        assertEquals("cannot load bmp", assertThrows(RuntimeException.class,
                () -> SDLSurface.loadFromBitmap(null)).getMessage());
        assertEquals("cannot load File", assertThrows(RuntimeException.class,
                () -> sdl.ext.sdlimage.SDLImage.CreateFromFile(null)).getMessage());
    }
}
