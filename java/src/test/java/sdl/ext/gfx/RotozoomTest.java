package sdl.ext.gfx;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.video.Color;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.Registry;
import zuvi.testing.WithSdl;
import zuvi.testing.Masks;

/** Transformed copies: their pixels, their sizes, their ownership, and the factors refused. */
@WithSdl(Main.SDL_INIT_VIDEO)
class RotozoomTest {
    SDLSurface src;
    int liveBefore;

    @BeforeEach
    void init() {
        liveBefore = Registry.liveCount(Registry.ALL);
        // 3 x 2, each pixel its own colour: 1 2 3 / 4 5 6 (in the blue channel).
        src = Video.createRGBSurface(0, 3, 2, 32, Masks.R, Masks.G, Masks.B, Masks.A);
        int[] v = {1, 2, 3, 4, 5, 6};
        for (int i = 0; i < 6; i++) {
            Gfx.pixel(src, i % 3, i / 3, Color.rgba(0, 0, v[i] * 40, 255));
        }
    }

    @AfterEach
    void quit() {
        src.close();
        assertEquals(liveBefore, Registry.liveCount(Registry.ALL), "every result was released");
    }

    /** Blue channel / 40 of each pixel, rows top first. */
    static int[] cells(SDLSurface s) {
        int[] p = GfxTest.pixels(s);
        int[] c = new int[p.length];
        for (int i = 0; i < p.length; i++) {
            c[i] = (p[i] & 0xff) / 40;
        }
        return c;
    }

    @ParameterizedTest(name = "{0} quarter turns")
    @CsvSource({"1, 2, 3, '4 1 5 2 6 3'", "2, 3, 2, '6 5 4 3 2 1'", "3, 2, 3, '3 6 2 5 1 4'",
            "-1, 2, 3, '3 6 2 5 1 4'", "4, 3, 2, '1 2 3 4 5 6'"})
    void quarterTurnsMovePixelsClockwise(int turns, int w, int h, String expected) {
        try (SDLSurface r = Rotozoom.rotate90(src, turns)) {
            assertEquals(w, r.width());
            assertEquals(h, r.height());
            assertEquals(expected, join(cells(r)));
        }
    }

    static String join(int[] a) {
        StringBuilder b = new StringBuilder();
        for (int v : a) {
            b.append(b.length() == 0 ? "" : " ").append(v);
        }
        return b.toString();
    }

    @Test
    void zoomByTwoWithoutSmoothingRepeatsEachPixel() {
        try (SDLSurface z = Rotozoom.zoom(src, 2, 2, false)) {
            assertEquals(6, z.width());
            assertEquals(4, z.height());
            assertEquals("1 1 2 2 3 3 1 1 2 2 3 3 4 4 5 5 6 6 4 4 5 5 6 6", join(cells(z)));
        }
        try (SDLSurface m = Rotozoom.zoom(src, -1, 1, false)) {
            assertEquals("3 2 1 6 5 4", join(cells(m)), "a negative factor mirrors");
        }
    }

    /**
     * SDL_gfx's 8-bit zoom reads outside its source when a factor is negative (zoom, and rotozoom's
     * plain-zoom path at angles within 0.001 of 0): an 8-bit copy comes out as the zoom by the
     * factors' sizes, mirrored, and for factors of 1 and 2 (where SDL_gfx's 8 and 32-bit zooms pick
     * the same source pixels) exactly as the 32-bit copy, which SDL_gfx mirrors itself.
     */
    @ParameterizedTest(name = "{0} {1} x {2}")
    @CsvSource({"zoom, -1, 1", "zoom, 1, -1", "zoom, -2, -2", "zoom, -1, -1", "zoom, -3, -2", "rotozoom 0, -1, 1",
            "rotozoom 0, 2, -1", "rotozoom 0, -3, -5", "rotozoom 360, -1, 1", "rotozoom 0.0005, -2, 2"})
    void eightBitSurfacesMirror(String op, double zx, double zy) {
        try (SDLSurface eight = Video.createRGBSurface(0, 3, 2, 8, 0, 0, 0, 0)) {
            for (int i = 0; i < 6; i++) {
                eight.setPixel(i % 3, i / 3, i + 1);
            }
            boolean zoom = op.equals("zoom");
            double angle = zoom ? 0 : Double.parseDouble(op.substring(9));
            try (SDLSurface r8 = zoom ? Rotozoom.zoom(eight, zx, zy, false) : Rotozoom.rotozoom(eight, angle, zx, zy, false);
                    SDLSurface plain = Rotozoom.zoom(eight, Math.abs(zx), Math.abs(zy), false);
                    SDLSurface r32 = zoom ? Rotozoom.zoom(src, zx, zy, false) : Rotozoom.rotozoom(src, angle, zx, zy, false)) {
                assertEquals(8, r8.bitsPerPixel());
                int w = r8.width(), h = r8.height();
                assertEquals(plain.width(), w);
                assertEquals(plain.height(), h);
                int[] got = new int[w * h], mirrored = new int[w * h];
                for (int i = 0; i < got.length; i++) {
                    int x = i % w, y = i / w;
                    got[i] = r8.getPixel(x, y);
                    mirrored[i] = plain.getPixel(zx < 0 ? w - 1 - x : x, zy < 0 ? h - 1 - y : y);
                }
                assertEquals(join(mirrored), join(got));
                if (Math.abs(zx) <= 2 && Math.abs(zy) <= 2) {
                    assertEquals(join(cells(r32)), join(got));
                }
            }
        }
    }

    @Test
    void shrinkAveragesBlocksAndResultsOutliveTheirSource() {
        SDLSurface big = Video.createRGBSurface(0, 4, 2, 32, Masks.R, Masks.G, Masks.B, Masks.A);
        Gfx.box(big, 0, 0, 1, 1, Color.rgba(0, 0, 200, 255));
        Gfx.box(big, 2, 0, 3, 1, Color.rgba(0, 0, 100, 255));
        Gfx.pixel(big, 0, 0, Color.rgba(0, 0, 0, 255));
        SDLSurface small = Rotozoom.shrink(big, 2, 2);
        big.close();
        assertEquals(2, small.width());
        assertEquals(1, small.height());
        int[] p = GfxTest.pixels(small);
        assertEquals(150, p[0] & 0xff, "(0 + 200 * 3) / 4");
        assertEquals(100, p[1] & 0xff);
        small.close();
    }

    @ParameterizedTest(name = "{0} deg x {1}")
    @CsvSource({"30, 1.5", "0, 2", "90, 1", "-45, 0.5", "400, 1.25", "180, -1"})
    void rotozoomGivesTheSizeItsHelperPredicts(double angle, double zoom) {
        try (SDLSurface base = Video.createRGBSurface(0, 40, 30, 32, Masks.R, Masks.G, Masks.B, Masks.A);
                SDLSurface r = Rotozoom.rotozoom(base, angle, zoom, true)) {
            assertArrayEquals(new int[] {r.width(), r.height()}, Rotozoom.rotozoomSize(40, 30, angle, zoom, zoom));
        }
        int[] z = Rotozoom.zoomSize(40, 30, zoom, zoom);
        assertEquals(Math.max(1, (int) Math.floor(40 * Math.abs(zoom) + 0.5)), z[0]);
    }

    @Test
    void factorsThatWouldMakeHugeOrUndefinedSurfacesAreRefused() {
        assertThrows(IllegalArgumentException.class, () -> Rotozoom.zoom(src, 1e9, 1, true));
        assertThrows(IllegalArgumentException.class, () -> Rotozoom.zoom(src, Double.NaN, 1, true));
        assertThrows(IllegalArgumentException.class, () -> Rotozoom.rotozoom(src, Double.POSITIVE_INFINITY, 1, true));
        assertThrows(IllegalArgumentException.class, () -> Rotozoom.rotozoom(src, 0, 16000, true),
                "48000 x 32000 pixels");
        assertThrows(IllegalArgumentException.class, () -> Rotozoom.rotozoom(src.handle(), 10, 1, 1, 2));
        assertThrows(IllegalArgumentException.class, () -> Rotozoom.shrink(src, 0, 1));
        assertThrows(IllegalArgumentException.class, () -> Rotozoom.shrink(src, 4, 1), "wider than the surface");
        assertThrows(IllegalArgumentException.class, () -> Rotozoom.zoomSize(0, 5, 1, 1));
        assertThrows(IllegalArgumentException.class, () -> Rotozoom.rotozoomSize(5, 5, 0, 1, 1, new int[1]));
        try (SDLSurface big = Rotozoom.zoom(src, 1000, 1000, false)) {
            assertEquals(3000, big.width(), "large but within the limits");
        }
        int h = src.handle();
        SDLSurface gone = Video.createRGBSurface(0, 3, 3, 32, 0, 0, 0, 0);
        int g = gone.handle();
        gone.close();
        assertThrows(IllegalStateException.class, () -> Rotozoom.rotate90(g, 1));
        assertTrue(h != 0);
    }
}
