package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static zuvi.testing.Masks.R;
import static zuvi.testing.Masks.G;
import static zuvi.testing.Masks.B;
import static zuvi.testing.Masks.A;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import zuvi.testing.NativeMemory;
import zuvi.testing.Registry;
import zuvi.testing.WithSdl;

/** Drawing operations checked on the pixels they produce. */
@WithSdl(Main.SDL_INIT_VIDEO)
class SurfaceDrawingTest {
    static SDLSurface rgb(int w, int h) {
        return Video.createRGBSurface(0, w, h, 32, R, G, B, 0);
    }

    /** The 32-bit pixel at (x, y), in native byte order. */
    static int pixel(SDLSurface s, int x, int y) {
        byte[] p = s.pixels();
        return ByteBuffer.wrap(p).order(ByteOrder.nativeOrder()).getInt(y * s.pitch() + x * 4);
    }

    /** Where in a w × h surface the given value sits, as a string of '#' and '.' rows. */
    static String map(SDLSurface s, int value) {
        StringBuilder b = new StringBuilder();
        for (int y = 0; y < s.height(); y++) {
            for (int x = 0; x < s.width(); x++) {
                b.append(pixel(s, x, y) == value ? '#' : '.');
            }
            b.append('\n');
        }
        return b.toString();
    }

    @Test
    void fillRectColoursExactlyItsRectangle() {
        try (SDLSurface s = rgb(6, 4)) {
            assertEquals(0, SDLSurface.SDLFillRect(s.handle(), 1, 1, 3, 2, 0x123456));
            assertEquals("......\n.###..\n.###..\n......\n", map(s, 0x123456));
        }
    }

    @ParameterizedTest(name = "x={0} y={1} w={2} h={3}")
    @CsvSource({
        // x of 2^16 + 4 reaches SDL as 4; a width of -1 as 65535 (clipped to the surface)
        "65540, 0, 1, 1, '....#.\n......\n'",
        "2, 65537, 1, 1, '......\n..#...\n'",
        "3, 0, -1, 1, '...###\n......\n'",
        "0, 1, 2, -1, '......\n##....\n'",
        // a negative x stays negative: the rectangle starts left of the surface
        "-2, 0, 3, 1, '#.....\n......\n'",
        "65534, 0, 3, 1, '#.....\n......\n'",
    })
    void rectanglesAreCutTo16Bits(int x, int y, int w, int h, String expected) {
        try (SDLSurface s = rgb(6, 2)) {
            SDLSurface.SDLFillRect(s.handle(), x, y, w, h, 0x00abcdef);
            assertEquals(expected.replace("\\n", "\n"), map(s, 0x00abcdef));
        }
    }

    @Test
    void blitCopiesTheSourceRectangleToTheDestination() {
        try (SDLSurface src = rgb(4, 4); SDLSurface dst = rgb(6, 3)) {
            src.fillPixel(0x111111);
            SDLSurface.SDLFillRect(src.handle(), 2, 1, 1, 1, 0x222222);
            assertEquals(0, SDLSurface.blitSurface(src.handle(), 1, 1, 2, 2, dst.handle(), 3, 1, 0, 0));
            assertEquals("......\n....#.\n......\n", map(dst, 0x222222));
            assertEquals("......\n...#..\n...##.\n", map(dst, 0x111111));
            // clipped at the destination's edge; the source is left alone
            assertEquals(0, SDLSurface.blitSurface(src.handle(), 0, 0, 4, 4, dst.handle(), 4, 2, 0, 0));
            assertEquals("......\n...#..\n...###\n", map(dst, 0x111111));
            assertEquals(0x222222, pixel(src, 2, 1));
        }
    }

    @Test
    void colorKeyMakesThatValueTransparentInBlits() {
        try (SDLSurface src = rgb(3, 1); SDLSurface dst = rgb(3, 1)) {
            dst.fillPixel(0x0000ff);
            src.fillPixel(0x00ff00);
            SDLSurface.SDLFillRect(src.handle(), 1, 0, 1, 1, 0xff00ff);
            assertEquals(0, SDLSurface.SDLSetColorKey(src.handle(), SDLSurface.SDL_SRCCOLORKEY, 0xff00ff));
            src.refresh();
            assertTrue((src.flags() & SDLSurface.SDL_SRCCOLORKEY) != 0);
            src.blit(dst, 0, 0);
            assertEquals("#.#\n", map(dst, 0x00ff00));
            assertEquals(".#.\n", map(dst, 0x0000ff), "the key colour let the destination through");
            // switched off, the key colour is copied like any other
            assertEquals(0, SDLSurface.SDLSetColorKey(src.handle(), 0, 0));
            src.blit(dst, 0, 0);
            assertEquals(".#.\n", map(dst, 0xff00ff));
        }
    }

    @Test
    void surfaceAlphaBlendsTheBlit() {
        try (SDLSurface src = rgb(1, 1); SDLSurface dst = rgb(1, 1)) {
            src.fillPixel(0xff0000);
            dst.fillPixel(0x0000ff);
            // alpha 128 given as the Java byte -128: SDL sees 128
            assertEquals(0, SDLSurface.SDLSetAlpha(src.handle(), SDLSurface.SDL_SRCALPHA, (byte) -128));
            src.blit(dst, 0, 0);
            int p = pixel(dst, 0, 0);
            int red = p >> 16 & 0xff, blue = p & 0xff;
            assertTrue(Math.abs(red - 128) <= 2 && Math.abs(blue - 127) <= 2, Integer.toHexString(p));
        }
    }

    @Test
    void clipRectangleLimitsFillsAndBlits() {
        try (SDLSurface s = rgb(5, 3); SDLSurface src = rgb(5, 3)) {
            SDLSurface.SDLSetClipRect(s.handle(), 1, 1, 2, 5);
            s.fillPixel(0x010203);
            assertEquals(".....\n.##..\n.##..\n", map(s, 0x010203));
            src.fillPixel(0x040506);
            src.blit(s, 0, 0);
            assertEquals(".....\n.##..\n.##..\n", map(s, 0x040506));
        }
    }

    @Test
    void conversionChangesTheFormatAndKeepsTheColours() {
        try (SDLSurface s = rgb(2, 1)) {
            SDLSurface.SDLFillRect(s.handle(), 0, 0, 1, 1, 0xff0000);
            SDLSurface.SDLFillRect(s.handle(), 1, 0, 1, 1, 0x00ff00);
            // to a 16-bit 565 surface's format
            try (SDLSurface f16 = Video.createRGBSurface(0, 1, 1, 16, 0xf800, 0x07e0, 0x001f, 0)) {
                int h = SDLSurface.SDLConvertSurface(s.handle(), f16.formatHandle(), 0);
                try (SDLSurface c = new SDLSurface(h)) {
                    assertEquals(4, c.pitch(), "2 pixels of 2 bytes");
                    byte[] p = c.pixels();
                    ByteBuffer bb = ByteBuffer.wrap(p).order(ByteOrder.nativeOrder());
                    assertEquals(0xf800, bb.getShort(0) & 0xffff);
                    assertEquals(0x07e0, bb.getShort(2) & 0xffff);
                }
            }
            // the dummy display is 32-bit BGRA-less RGB: display format keeps the pixels
            Video.SDLSetVideoMode(8, 8, 32, 0);
            try (SDLSurface d = s.toDisplayFormat(); SDLSurface da = s.toDisplayFormatAlpha()) {
                assertEquals(0xff0000, pixel(d, 0, 0) & 0xffffff);
                assertEquals(0x00ff00, pixel(d, 1, 0) & 0xffffff);
                byte[] rgba = new byte[4];
                Video.SDLGetRGBA(pixel(da, 0, 0), da.formatHandle(), rgba);
                assertArrayEquals(new byte[] {-1, 0, 0, -1}, rgba, "opaque red with alpha");
            }
        }
    }

    @Test
    void mapRgbTakesComponentsAsUnsignedBytes() {
        try (SDLSurface s = rgb(1, 1); SDLSurface s16 = Video.createRGBSurface(0, 1, 1, 16, 0xf800, 0x07e0, 0x001f, 0)) {
            int f = s.formatHandle();
            assertEquals(0x00ff0000, SDLSurface.SDLMapRGB(f, (byte) -1, (byte) 0, (byte) 0));
            assertEquals(0x00123456, SDLSurface.SDLMapRGB(f, (byte) 0x12, (byte) 0x34, (byte) 0x56));
            assertEquals(0xffff, SDLSurface.SDLMapRGB(s16.formatHandle(), (byte) -1, (byte) -1, (byte) -1));
            byte[] rgb = new byte[3];
            Video.SDLGetRGB(0x00ff0000, f, rgb);
            assertArrayEquals(new byte[] {-1, 0, 0}, rgb);
            byte[] wrong = {5, 5, 5, 5};
            Video.SDLGetRGB(0x00ff0000, f, wrong);
            assertArrayEquals(new byte[] {5, 5, 5, 5}, wrong, "SDLGetRGB takes exactly 3");
            byte[] three = {5, 5, 5};
            Video.SDLGetRGBA(0x00ff0000, f, three);
            assertArrayEquals(new byte[] {5, 5, 5}, three, "SDLGetRGBA takes exactly 4");
        }
    }

    @Test
    void setColorSetsThePaletteAndBlitsShowIt() {
        try (SDLSurface p8 = Video.createRGBSurface(0, 2, 1, 8, 0, 0, 0, 0); SDLSurface dst = rgb(2, 1)) {
            // bytes 0x11 0x22 0x33 0x00 from lowest to highest: red 0x11, green 0x22, blue 0x33
            int[] colours = {0x00332211, SDLSurface.bgr(0xff, 0x80, 0x01)};
            assertEquals(1, SDLSurface.SDLSetColor(p8.handle(), colours, 3, 2));
            p8.setPixels(new byte[] {3, 4, 0, 0});
            p8.blit(dst, 0, 0);
            assertEquals(0x112233, pixel(dst, 0, 0) & 0xffffff);
            assertEquals(0xff8001, pixel(dst, 1, 0) & 0xffffff);
        }
    }

    @ParameterizedTest(name = "first={0} number={1} array={2}")
    @CsvSource({
        // refused: fewer colours than asked for, none asked, or a first index outside the palette
        "0, 3, 2, 0", "0, 0, 2, 0", "0, -1, 2, 0", "-1, 2, 2, 0", "256, 1, 1, 0", "2147483647, 2, 2, 0",
        // cut to the palette: not every colour set
        "255, 2, 2, 0",
        // a longer array gives its first colours
        "0, 2, 5, 1",
    })
    void setColorRangesStayInsideThePalette(int first, int number, int length, int expected) {
        try (SDLSurface p8 = Video.createRGBSurface(0, 1, 1, 8, 0, 0, 0, 0); SDLSurface dst = rgb(1, 1)) {
            assertEquals(1, SDLSurface.SDLSetColor(p8.handle(), new int[] {0x0000aa}, 0, 1));
            int[] colours = new int[length];
            java.util.Arrays.fill(colours, 0x00cc00);
            assertEquals(expected, SDLSurface.SDLSetColor(p8.handle(), colours, first, number));
            p8.blit(dst, 0, 0);
            int colour0 = pixel(dst, 0, 0) & 0xffffff;
            assertEquals(first == 0 && expected == 1 ? 0x00cc00 : 0xaa0000, colour0,
                    "colour 0 changes only when the call set it");
        }
    }

    /**
     * The smallest growth of the C heap over three windows of rounds: a leak grows it in every
     * window, while the VM's own allocations (a compiler thread that compiles late on a loaded
     * machine) come in one.
     */
    private static long leastHeapGrowth(Runnable round, int rounds) {
        long least = Long.MAX_VALUE;
        for (int window = 0; window < 3; window++) {
            long heap = NativeMemory.heapInUse();
            for (int i = 0; i < rounds; i++) {
                round.run();
            }
            least = Math.min(least, NativeMemory.heapInUse() - heap);
        }
        return least;
    }

    @Test
    void setColorTwiceThenFreeLeavesNothingBehind() {
        int[] table = new int[256];
        Runnable round = () -> {
            int h = Video.SDLCreateRGBSurface(0, 4, 4, 8, 0, 0, 0, 0);
            SDLSurface.SDLSetColor(h, table, 0, 256);  // 1 KB kept by the record ...
            SDLSurface.SDLSetColor(h, table, 0, 256);  // ... and replaced
            SDLSurface.getPixelFormatHandle(h);
            SDLSurface.freeSurface(h);
        };
        for (int i = 0; i < 500; i++) {
            round.run();  // warm up: the VM's own native allocations settle
        }
        int before = Registry.liveCount(Registry.ALL);
        long grown = leastHeapGrowth(round, 4000);
        assertEquals(before, Registry.liveCount(Registry.ALL));
        // a lost colour table would be 4 MB here
        assertTrue(grown < 1 << 20, "C heap grew by " + grown + " bytes");
    }

    @Test
    void gammaRampSetTwiceKeepsOneCopy() {
        short[] ramp = new short[256];
        for (int i = 0; i < 200; i++) {
            Video.SDLSetGammaRamp(ramp, ramp, ramp);  // refused by the dummy driver, copy kept
        }
        long grown = leastHeapGrowth(() -> Video.SDLSetGammaRamp(ramp, ramp, ramp), 4000);
        assertTrue(grown < 1 << 20, "C heap grew by " + grown + " bytes (a lost ramp would be 6 MB)");
        Video.SDLFreeVideo();
    }

    @Test
    void setColorOnATrueColourSurfaceReportsNotSet() {
        try (SDLSurface s = rgb(1, 1)) {
            assertEquals(0, SDLSurface.SDLSetColor(s.handle(), new int[] {1}, 0, 1));
        }
    }

    @Test
    void updateRectAndFlipOnTheDisplay() {
        int screen = Video.SDLSetVideoMode(32, 16, 32, 0);
        SDLSurface.SDLFillRect(screen, 0, 0, 4, 4, 0xff0000);
        assertEquals(0, SDLSurface.SDLFlip(screen));
        // whole surface, off-surface and overhanging rectangles: all quietly accepted
        for (int[] r : new int[][] {{0, 0, 0, 0}, {-10, -10, 20, 20}, {30, 14, 100, 100}, {1000, 1000, 5, 5}}) {
            SDLSurface.updateRect(screen, r[0], r[1], r[2], r[3]);
        }
        try (SDLSurface view = Video.videoSurface()) {
            assertEquals(0xff0000, pixel(view, 3, 3), "the display keeps what was drawn");
            assertEquals(0, pixel(view, 4, 4));
        }
        SDLSurface.freeSurface(screen);
    }
}
