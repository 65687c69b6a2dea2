package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static zuvi.testing.Masks.B;
import static zuvi.testing.Masks.G;
import static zuvi.testing.Masks.R;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.Random;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.ext.gfx.Gfx;
import sdl.ext.sfont.Font;
import sdl.ext.ttf.TrueTypeFont;
import zuvi.testing.TestLib;
import zuvi.testing.VideoProbe;
import zuvi.testing.WithSdl;

/**
 * A sprite the program asked RLE for blits from a table of its own once SDL has encoded it: every
 * way of writing the sprite (its pixels, its key, its alpha) must make the next blit draw what SDL
 * draws for the sprite as it is now. The reference is a fresh surface with the sprite's pixels and
 * settings, whose first blit is SDL's own.
 */
@WithSdl(Main.SDL_INIT_VIDEO)
class RleSpriteWritesTest {
    static final int KEY = 0x00ff00ff;
    static final int OTHER_KEY = 0x00203040;
    static final int W = 24;
    static final int H = 20;

    /** One way of writing the sprite, and how to give the reference the same settings. */
    record Write(String name, Consumer<SDLSurface> write, Consumer<SDLSurface> settings) {
        @Override
        public String toString() {
            return name;
        }
    }

    static Consumer<SDLSurface> keyed(int key) {
        return s -> s.setColorKey(SDLSurface.SDL_SRCCOLORKEY | SDLSurface.SDL_RLEACCEL, key);
    }

    static byte[] noise(int seed, int n) {
        byte[] b = new byte[n];
        new Random(seed).nextBytes(b);
        for (int i = 3; i < n; i += 4) b[i] = 0;  // no stray padding bits: the key is compared whole
        return b;
    }

    static Stream<Arguments> writes() {
        Consumer<SDLSurface> same = keyed(KEY);
        return Stream.of(
                new Write("SDLFillRect", s -> SDLSurface.SDLFillRect(s.handle(), 3, 2, 6, 5, 0x00123456), same),
                new Write("fill", s -> s.fill(10, 4, 5, 9, Color.fromRgb(0x00654321)), same),
                new Write("fill with the key", s -> s.fill(2, 2, 8, 8, Color.fromRgb(KEY)), same),
                new Write("blitSurface into it", s -> {
                    try (SDLSurface o = Video.createRGBSurface(0, 5, 5, 32, R, G, B, 0)) {
                        o.setPixels(noise(5, o.pitch() * 5));
                        SDLSurface.blitSurface(o.handle(), 0, 0, 5, 5, s.handle(), 7, 7, 0, 0);
                    }
                }, same),
                new Write("blit into it", s -> {
                    try (SDLSurface o = Video.createRGBSurface(0, 6, 3, 32, R, G, B, 0)) {
                        o.setPixels(noise(6, o.pitch() * 3));
                        o.blit(s, 15, 1);
                    }
                }, same),
                new Write("updateRawPixels", s -> SDLSurface.updateRawPixels(s.handle(), noise(7, s.pitch() * H)), same),
                new Write("setPixels", s -> s.setPixels(noise(8, s.pitch() * H)), same),
                new Write("setPixel", s -> s.setPixel(4, 4, 0x00777777), same),
                new Write("lock, setPixels, unlock", s -> {
                    s.lock();
                    try {
                        s.setPixels(noise(9, s.pitch() * H));
                    } finally {
                        s.unlock();
                    }
                }, same),
                new Write("SDLSetColorKey, another key", s -> SDLSurface.SDLSetColorKey(s.handle(),
                        SDLSurface.SDL_SRCCOLORKEY | SDLSurface.SDL_RLEACCEL, OTHER_KEY), keyed(OTHER_KEY)),
                new Write("setColorKey, another key", keyed(OTHER_KEY), keyed(OTHER_KEY)),
                new Write("setColorKey off and on", s -> {
                    s.setColorKey(0, 0);
                    keyed(KEY).accept(s);
                }, same),
                new Write("SDLSetAlpha, blending", s -> SDLSurface.SDLSetAlpha(s.handle(),
                        SDLSurface.SDL_SRCALPHA | SDLSurface.SDL_RLEACCEL, (byte) 128), s -> {
                            same.accept(s);
                            s.setAlpha(SDLSurface.SDL_SRCALPHA | SDLSurface.SDL_RLEACCEL, 128);
                        }),
                new Write("setAlpha on and off", s -> {
                    s.setAlpha(SDLSurface.SDL_SRCALPHA, 128);
                    s.setAlpha(0, 255);
                }, same),
                new Write("Gfx box", s -> Gfx.gfxRect(s.handle(), 1, 2, 3, 12, 9, 0, 0x10a0e0ff), same),
                new Write("Gfx line", s -> Gfx.gfxLine(s.handle(), 0, 0, 19, 23, 0, 0xe0e0e0ff), same),
                new Write("Font.draw", s -> {
                    try (Font f = Font.loadShipped(Font.MONO_14)) {
                        f.draw(s, "Zq", 1, 1);
                    }
                }, same),
                new Write("TrueTypeFont.draw", s -> {
                    try (TrueTypeFont f = TrueTypeFont.open(TestLib.fixture("fonts/DejaVuSans.ttf").toString(), 14)) {
                        f.draw(s, "Wg", 1, 0, Color.fromRgb(0x00e0c0a0));
                    }
                }, same),
                new Write("converted (SDL takes its key off and back)", s -> {
                    try (SDLSurface c = s.convertTo(s, 0)) {
                        assertEquals(W, c.width());
                    }
                }, same))
                .map(Arguments::of);
    }

    /** The sprite: a frame of the key, holes of the key, noise elsewhere. */
    static SDLSurface sprite() {
        SDLSurface s = Video.createRGBSurface(0, W, H, 32, R, G, B, 0);
        s.setPixels(noise(1, s.pitch() * H));
        s.fill(Color.fromRgb(KEY));
        s.fill(2, 2, W - 4, H - 4, Color.fromRgb(0x00336699));
        s.fill(5, 5, 3, 4, Color.fromRgb(KEY));
        s.setPixel(12, 6, 0x00abcdef);
        s.setPixel(13, 6, KEY);
        return s;
    }

    static SDLSurface target() {
        SDLSurface t = Video.createRGBSurface(0, 40, 30, 32, R, G, B, 0);
        t.setPixels(noise(2, t.pitch() * 30));
        return t;
    }

    static int[] ints(byte[] b) {
        int[] v = new int[b.length / 4];
        ByteBuffer.wrap(b).order(ByteOrder.nativeOrder()).asIntBuffer().get(v);
        return v;
    }

    /** SDL_UpperBlit of the reference, straight from C, as the rectangle SDL wrote back. */
    static Rect sdlBlit(SDLSurface src, int sx, int sy, int sw, int sh, SDLSurface dst, int x, int y) {
        int[] r = new int[4];
        assertEquals(0, VideoProbe.upperBlit(src.handle(), sx, sy, sw, sh, dst.handle(), x, y, r));
        return new Rect(r[0], r[1], r[2], r[3]);
    }

    static void assertSameRect(Rect want, Rect got, String what) {
        assertEquals(want.x() + "," + want.y() + " " + want.width() + "x" + want.height(),
                got.x() + "," + got.y() + " " + got.width() + "x" + got.height(), what);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("writes")
    void theBlitAfterAWriteDrawsWhatSdlDraws(Write w) {
        try (SDLSurface s = sprite(); SDLSurface scratch = target()) {
            keyed(KEY).accept(s);
            s.blit(scratch, 1, 1);  // SDL encodes the sprite; the table is made
            s.blit(scratch, 2, 2);  // from the table
            w.write().accept(s);
            try (SDLSurface ref = Video.createRGBSurface(0, W, H, 32, R, G, B, 0);
                    SDLSurface got = target(); SDLSurface want = target()) {
                ref.setPixels(s.pixels());
                w.settings().accept(ref);
                // A whole blit and a clipped one, each time after the write.
                assertSameRect(sdlBlit(ref, 0, 0, W, H, want, 9, 6), s.blit(got, 9, 6), w.name());
                assertSameRect(sdlBlit(ref, 3, 2, 15, 30, want, -4, 17), s.blit(3, 2, 15, 30, got, -4, 17), w.name());
                assertArrayEquals(ints(want.pixels()), ints(got.pixels()), w.name());
                // And once more, now that both are encoded.
                assertSameRect(sdlBlit(ref, 0, 0, W, H, want, 20, 0), s.blit(got, 20, 0), w.name());
                assertArrayEquals(ints(want.pixels()), ints(got.pixels()), w.name());
            }
        }
    }
}
