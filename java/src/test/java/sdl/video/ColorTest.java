package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import zuvi.testing.Masks;
import zuvi.testing.WithSdl;

/** One colour type: its conventions are named, a value of the other convention is refused, and the face maps it as SDL does. */
@WithSdl(Main.SDL_INIT_VIDEO)
class ColorTest {
    @ParameterizedTest
    @CsvSource({
        // rgb,     r,   g,   b
        "0x000000,  0,   0,   0",
        "0xff0000, 255,  0,   0",
        "0x123456, 18,  52,  86",
        "0xffffff, 255, 255, 255"})
    void rgbRoundTripsAndIsOpaque(String hex, int r, int g, int b) {
        int rgb = Integer.decode(hex);
        Color c = Color.fromRgb(rgb);
        assertEquals(Color.rgb(r, g, b), c);
        assertEquals(rgb, c.toRgb());
        assertEquals(rgb << 8 | 0xff, c.toRgba());
        assertTrue(c.isOpaque());
        assertEquals(String.format("#%06X", rgb), c.toString());
    }

    @Test
    void rgbaKeepsItsAlpha() {
        Color c = Color.fromRgba(0x11223344);
        assertEquals(0x11, c.red());
        assertEquals(0x22, c.green());
        assertEquals(0x33, c.blue());
        assertEquals(0x44, c.alpha());
        assertEquals(0x11223344, c.toRgba());
        assertEquals(0x112233, c.toRgb());
        assertEquals("#11223344", c.toString());
        assertEquals(Color.rgba(0x11, 0x22, 0x33, 0xff), c.withAlpha(255));
        assertEquals(Color.RED.withAlpha(0), Color.fromRgba(0xff000000));
    }

    @Test
    void anRgbaValueGivenAsRgbIsRefused() {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> Color.fromRgb(0xff0000ff));
        assertTrue(e.getMessage().contains("0xff0000ff") && e.getMessage().contains("fromRgba"), e.getMessage());
        assertThrows(IllegalArgumentException.class, () -> Color.fromRgb(-1));
    }

    @ParameterizedTest
    @CsvSource({"-1, 0, 0, 255", "256, 0, 0, 255", "0, 300, 0, 255", "0, 0, -5, 255", "0, 0, 0, 256"})
    void componentsOutsideAByteAreRefused(int r, int g, int b, int a) {
        assertThrows(IllegalArgumentException.class, () -> Color.rgba(r, g, b, a));
    }

    @Test
    void alphaZeroIsRefusedWhereItDrawsNothing() {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                () -> Color.visible("Gfx.box", Color.fromRgba(0xff0000)));
        assertTrue(e.getMessage().startsWith("Gfx.box: ") && e.getMessage().contains("alpha 0"), e.getMessage());
        assertEquals(Color.RED, Color.visible("x", Color.RED));
    }

    @Test
    void fillAndPalettesTakeColours() {
        try (SDLSurface s = Video.createRGBSurface(0, 4, 4, 32, Masks.R, Masks.G, Masks.B, 0);
             SDLSurface p = Video.createRGBSurface(0, 4, 4, 8, 0, 0, 0, 0)) {
            s.fill(Color.fromRgb(0x336699));
            assertEquals(s.mapRGB(0x33, 0x66, 0x99), s.getPixel(3, 3));
            s.fill(1, 1, 2, 2, Color.YELLOW);
            assertEquals(s.mapRGB(255, 255, 0), s.getPixel(1, 1));
            assertEquals(s.mapRGB(0x33, 0x66, 0x99), s.getPixel(0, 0));
            Color[] colours = {Color.fromRgb(0x010203), Color.RED, Color.fromRgb(0xa0b0c0)};
            assertTrue(p.setColors(colours, 5));
            Color[] got = p.palette();
            assertArrayEquals(colours, java.util.Arrays.copyOfRange(got, 5, 8));
            assertEquals(SDLSurface.bgr(0xa0, 0xb0, 0xc0), p.paletteBgr()[7]);
            p.fill(Color.RED);
            assertEquals(6, p.getPixel(0, 0));
        }
    }

    @Test
    void createRgbaMakesATransparentSurfaceWithRedGreenBlueAlphaBytes() {
        try (SDLSurface s = SDLSurface.createRGBA(3, 2)) {
            assertEquals(3, s.width());
            assertEquals(2, s.height());
            assertTrue((s.flags() & SDLSurface.SDL_SRCALPHA) != 0, "blits blend");
            assertArrayEquals(new byte[s.pitch() * 2], s.pixels(), "transparent black");
            s.fill(Color.fromRgba(0x11223344));
            byte[] p = s.pixels();
            assertArrayEquals(new byte[] {0x11, 0x22, 0x33, 0x44}, java.util.Arrays.copyOf(p, 4));
        }
        assertThrows(sdl.core.SDLException.class, () -> SDLSurface.createRGBA(-1, 2));
    }
}
