package sdl.ext.gfx;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.video.Color;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.WithSdl;
import zuvi.testing.Masks;

/** Each primitive draws where its geometry says and nowhere else; bad sizes and counts never reach SDL_gfx. */
@WithSdl(Main.SDL_INIT_VIDEO)
class GfxTest {
    static final int W = 64, H = 48;
    static final Color RED = Color.RED;
    SDLSurface s;

    @BeforeEach
    void init() {
        s = Video.createRGBSurface(0, W, H, 32, Masks.R, Masks.G, Masks.B, 0);
    }

    @AfterEach
    void quit() {
        s.close();
    }

    static int[] pixels(SDLSurface s) {
        byte[] b = s.pixels();
        int[] p = new int[s.width() * s.height()];
        ByteBuffer bb = ByteBuffer.wrap(b).order(ByteOrder.nativeOrder());
        for (int y = 0; y < s.height(); y++) {
            for (int x = 0; x < s.width(); x++) {
                p[y * s.width() + x] = bb.getInt(y * s.pitch() + x * 4) & 0xffffff;
            }
        }
        return p;
    }

    /** Name, drawing, the box every changed pixel lies in (x0 y0 x1 y1, inclusive), a pixel that must be red. */
    static Stream<Arguments> shapes() {
        return Stream.of(
                shape("pixel", s -> Gfx.pixel(s, 5, 7, RED), 5, 7, 5, 7, 5, 7),
                shape("hline", s -> Gfx.hline(s, 3, 40, 10, RED), 3, 10, 40, 10, 40, 10),
                shape("vline", s -> Gfx.vline(s, 9, 2, 30, RED), 9, 2, 9, 30, 9, 30),
                shape("line", s -> Gfx.line(s, 2, 2, 50, 30, RED), 2, 2, 50, 30, 50, 30),
                shape("aaline", s -> Gfx.aaLine(s, 2, 40, 60, 5, RED), 1, 4, 61, 41, 2, 40),
                shape("thick line", s -> Gfx.thickLine(s, 10, 20, 50, 20, 5, RED), 10, 17, 50, 23, 30, 22),
                shape("rectangle", s -> Gfx.rectangle(s, 4, 5, 30, 20, RED), 4, 5, 30, 20, 30, 12),
                shape("rounded rectangle", s -> Gfx.roundedRectangle(s, 4, 5, 30, 20, 5, RED), 4, 5, 30, 20, 17, 5),
                shape("box", s -> Gfx.box(s, 4, 5, 30, 20, RED), 4, 5, 30, 20, 17, 12),
                shape("rounded box", s -> Gfx.roundedBox(s, 4, 5, 30, 20, 6, RED), 4, 5, 30, 20, 17, 12),
                shape("circle", s -> Gfx.circle(s, 30, 24, 10, RED), 20, 14, 40, 34, 40, 24),
                shape("aacircle", s -> Gfx.aaCircle(s, 30, 24, 10, RED), 19, 13, 41, 35, 30, 14),
                shape("filled circle", s -> Gfx.filledCircle(s, 30, 24, 10, RED), 20, 14, 40, 34, 30, 24),
                shape("arc", s -> Gfx.arc(s, 30, 24, 10, 0, 90, RED), 30, 24, 40, 34, 40, 26),
                shape("ellipse", s -> Gfx.ellipse(s, 30, 24, 20, 8, RED), 10, 16, 50, 32, 50, 24),
                shape("aaellipse", s -> Gfx.aaEllipse(s, 30, 24, 20, 8, RED), 9, 15, 51, 33, 30, 16),
                shape("filled ellipse", s -> Gfx.filledEllipse(s, 30, 24, 20, 8, RED), 10, 16, 50, 32, 45, 24),
                shape("pie", s -> Gfx.pie(s, 30, 24, 12, 0, 90, RED), 30, 24, 42, 36, 36, 24),
                shape("filled pie", s -> Gfx.filledPie(s, 30, 24, 12, 0, 90, RED), 30, 24, 42, 36, 34, 28),
                shape("trigon", s -> Gfx.trigon(s, 5, 5, 40, 5, 5, 40, RED), 5, 5, 40, 40, 20, 5),
                shape("aatrigon", s -> Gfx.aaTrigon(s, 5, 5, 40, 5, 5, 40, RED), 4, 4, 41, 41, 5, 20),
                shape("filled trigon", s -> Gfx.filledTrigon(s, 5, 5, 40, 5, 5, 40, RED), 5, 5, 40, 40, 12, 12),
                shape("polygon", s -> Gfx.polygon(s, new int[] {5, 50, 50, 5}, new int[] {5, 5, 40, 40}, RED),
                        5, 5, 50, 40, 50, 20),
                shape("aapolygon", s -> Gfx.aaPolygon(s, new int[] {5, 50, 50, 5}, new int[] {5, 5, 40, 40}, RED),
                        4, 4, 51, 41, 20, 40),
                shape("filled polygon",
                        s -> Gfx.filledPolygon(s, new int[] {5, 50, 50, 5}, new int[] {5, 5, 40, 40}, RED),
                        5, 5, 50, 40, 30, 30),
                shape("bezier", s -> Gfx.bezier(s, new int[] {5, 30, 55}, new int[] {40, 0, 40}, 40, RED),
                        5, 5, 55, 40, 5, 40),
                // Far outside the surface: clipped, nothing drawn, nothing wrapped around.
                shape("clipped line", s -> Gfx.line(s, -30000, -30000, -20000, 32767, RED), -1, -1, -1, -1, -1, -1),
                shape("clipped circle", s -> Gfx.filledCircle(s, 32000, 32000, 30000, RED), -1, -1, -1, -1, -1, -1));
    }

    static Arguments shape(String name, Consumer<SDLSurface> draw, int x0, int y0, int x1, int y1, int px, int py) {
        return Arguments.of(name, draw, new int[] {x0, y0, x1, y1, px, py});
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("shapes")
    void eachShapeDrawsInsideItsBoxOnly(String name, Consumer<SDLSurface> draw, int[] box) {
        draw.accept(s);
        int[] p = pixels(s);
        int changed = 0;
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                if (p[y * W + x] != 0) {
                    changed++;
                    assertTrue(x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3],
                            name + " drew at " + x + "," + y + " outside its box");
                }
            }
        }
        if (box[4] >= 0) {
            assertEquals(0xff0000, p[box[5] * W + box[4]], name + " at " + box[4] + "," + box[5]);
        } else {
            assertEquals(0, changed, name);
        }
    }

    @Test
    void alphaBlendsAndClipRectangleHolds() {
        Gfx.box(s, 0, 0, W - 1, H - 1, Color.rgba(0, 0, 200, 255));
        Gfx.box(s, 0, 0, W - 1, H - 1, Color.rgba(200, 0, 0, 128));
        int p = pixels(s)[0];
        assertTrue((p >> 16) > 80 && (p >> 16) < 120 && (p & 0xff) > 80 && (p & 0xff) < 120, Integer.toHexString(p));
        s.fillPixel(0);
        s.setClip(10, 10, 5, 5);
        Gfx.filledCircle(s, 30, 24, 40, RED);
        int[] q = pixels(s);
        for (int i = 0; i < q.length; i++) {
            int x = i % W, y = i / W;
            assertEquals(x >= 10 && x < 15 && y >= 10 && y < 15 ? 0xff0000 : 0, q[i], x + "," + y);
        }
    }

    @Test
    void texturedPolygonTakesTheTexturesPixels() {
        try (SDLSurface tex = Video.createRGBSurface(0, 4, 4, 32, Masks.R, Masks.G, Masks.B, 0)) {
            tex.fillPixel(tex.mapRGB(0, 255, 0));
            Gfx.texturedPolygon(s, new int[] {0, 20, 20, 0}, new int[] {0, 0, 20, 20}, tex, 0, 0);
            assertEquals(0x00ff00, pixels(s)[10 * W + 10]);
            assertEquals(0, pixels(s)[30 * W + 30]);
        }
    }

    static Stream<Arguments> refusals() {
        int[] three = {1, 2, 3};
        return Stream.of(
                Arguments.of("null surface", (Runnable) () -> Gfx.pixel(null, 0, 0, RED), NullPointerException.class),
                Arguments.of("x 32768", run(s -> Gfx.line(s, 32768, 0, 1, 1, RED)), IllegalArgumentException.class),
                // An 0xRRGGBB red given as 0xRRGGBBAA is a green of alpha 0: SDL_gfx would draw nothing.
                Arguments.of("alpha 0", run(s -> Gfx.box(s, 0, 0, 9, 9, Color.fromRgba(0xff0000))),
                        IllegalArgumentException.class),
                Arguments.of("null colour", run(s -> Gfx.circle(s, 5, 5, 3, null)), NullPointerException.class),
                Arguments.of("y -32769", run(s -> Gfx.hline(s, 0, 1, -32769, RED)), IllegalArgumentException.class),
                Arguments.of("negative radius", run(s -> Gfx.circle(s, 5, 5, -1, RED)), IllegalArgumentException.class),
                Arguments.of("negative ellipse radius", run(s -> Gfx.filledEllipse(s, 5, 5, 3, -2, RED)),
                        IllegalArgumentException.class),
                Arguments.of("huge pie", run(s -> Gfx.filledPie(s, 5, 5, 30000, 0, 300, RED)),
                        IllegalArgumentException.class),
                Arguments.of("line width 0", run(s -> Gfx.thickLine(s, 0, 0, 5, 5, 0, RED)), IllegalArgumentException.class),
                Arguments.of("line width 256", run(s -> Gfx.thickLine(s, 0, 0, 5, 5, 256, RED)),
                        IllegalArgumentException.class),
                Arguments.of("arrays of different length", run(s -> Gfx.polygon(s, three, new int[] {1, 2}, RED)),
                        IllegalArgumentException.class),
                Arguments.of("two vertices", run(s -> Gfx.filledPolygon(s, new int[] {1, 2}, new int[] {1, 2}, RED)),
                        IllegalArgumentException.class),
                Arguments.of("null vertices", run(s -> Gfx.aaPolygon(s, null, three, RED)), NullPointerException.class),
                Arguments.of("vertex out of range", run(s -> Gfx.polygon(s, three, new int[] {1, 2, 40000}, RED)),
                        IllegalArgumentException.class),
                Arguments.of("too many vertices", run(s -> Gfx.polygon(s, new int[70000], new int[70000], RED)),
                        IllegalArgumentException.class),
                Arguments.of("fill that spans too much", run(s -> Gfx.filledPolygon(s, new int[60000],
                        tall(60000), RED)), IllegalArgumentException.class),
                Arguments.of("bezier steps 1", run(s -> Gfx.bezier(s, three, three, 1, RED)), IllegalArgumentException.class),
                Arguments.of("bezier work", run(s -> Gfx.bezier(s, new int[5000], new int[5000], 5000, RED)),
                        IllegalArgumentException.class),
                // Inside points x steps <= 2^22, but SDL_gfx's cost grows with points^3 x steps: 20 s and 165 s.
                Arguments.of("bezier 128 points x 1024 steps", run(s -> Gfx.bezier(s, new int[128], new int[128],
                        1024, RED)), IllegalArgumentException.class),
                Arguments.of("bezier 256 points x 1024 steps", run(s -> Gfx.bezier(s, new int[256], new int[256],
                        1024, RED)), IllegalArgumentException.class),
                Arguments.of("bezier 33 points x 1024 steps", run(s -> Gfx.bezier(s, new int[33], new int[33],
                        1024, RED)), IllegalArgumentException.class));
    }

    static int[] tall(int n) {
        int[] ys = new int[n];
        for (int i = 0; i < n; i++) {
            ys[i] = i % 2 == 0 ? -30000 : 30000;
        }
        return ys;
    }

    /** The drawing runs on the test's surface; set by the test before running. */
    static SDLSurface current;

    static Runnable run(Consumer<SDLSurface> c) {
        return () -> c.accept(current);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusals")
    void badSizesAndCountsAreRefusedAndDrawNothing(String name, Runnable call, Class<? extends Throwable> type) {
        current = s;
        assertThrows(type, call::run, name);
        for (int p : pixels(s)) {
            assertEquals(0, p, name + " drew");
        }
    }

    @Test
    void theLargestBezierAllowedIsDrawn() {
        int[] xs = new int[32], ys = new int[32];
        for (int i = 0; i < 32; i++) {
            xs[i] = 5 + i;
            ys[i] = 20;
        }
        Gfx.bezier(s, xs, ys, 1024, RED); // 32^3 x 1024 = 2^25
        assertEquals(0xff0000, pixels(s)[20 * W + 20]);
    }

    /**
     * SDL_gfx fills pies (and the corners of rounded boxes) through one static scan-line buffer: a
     * thread drawing large pies on a surface of its own must not change a small pie drawn at the
     * same time on another.
     */
    @Test
    void filledPiesOnTwoThreadsEachDrawTheirOwnShape() throws Exception {
        SDLSurface small = Video.createRGBSurface(0, 32, 32, 32, Masks.R, Masks.G, Masks.B, 0);
        SDLSurface big = Video.createRGBSurface(0, 96, 96, 32, Masks.R, Masks.G, Masks.B, 0);
        try {
            Consumer<SDLSurface> pie = t -> Gfx.filledPie(t, 16, 16, 12, 20, 300, RED);
            Consumer<SDLSurface> box = t -> Gfx.roundedBox(t, 2, 3, 29, 27, 9, RED);
            int[] piePixels = drawnAlone(small, pie);
            int[] boxPixels = drawnAlone(small, box);
            java.util.concurrent.atomic.AtomicBoolean done = new java.util.concurrent.atomic.AtomicBoolean();
            Thread other = new Thread(() -> {
                for (int r = 40; !done.get(); r = r % 300 + 37) {
                    Gfx.filledPie(big, 48, 48, r, 0, 350, RED);
                }
            });
            other.start();
            int wrong = 0;
            try {
                for (int i = 0; i < 3000; i++) {
                    boolean isPie = i % 2 == 0;
                    if (!java.util.Arrays.equals(isPie ? piePixels : boxPixels, drawnAlone(small, isPie ? pie : box))) {
                        wrong++;
                    }
                }
            } finally {
                done.set(true);
                other.join();
            }
            assertEquals(0, wrong, "small shapes changed by the other thread's pies");
        } finally {
            small.close();
            big.close();
        }
    }

    static int[] drawnAlone(SDLSurface t, Consumer<SDLSurface> draw) {
        t.fillPixel(0);
        draw.accept(t);
        return pixels(t);
    }

    @Test
    void aClosedSurfaceIsRefused() {
        SDLSurface t = Video.createRGBSurface(0, 8, 8, 32, Masks.R, Masks.G, Masks.B, 0);
        int h = t.handle();
        t.close();
        assertThrows(IllegalStateException.class, () -> Gfx.pixel(t, 1, 1, RED));
        assertThrows(IllegalStateException.class, () -> Gfx.gfxCircle(h, 2, 1, 1, 1, RED.toRgba()));
        assertThrows(IllegalStateException.class, () -> Gfx.gfxTexturedPolygon(s.handle(), new int[] {0, 1, 2},
                new int[] {0, 1, 2}, h, 0, 0));
    }
}
