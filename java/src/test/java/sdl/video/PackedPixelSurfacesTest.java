package sdl.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.ext.gfx.Gfx;
import sdl.ext.gfx.Rotozoom;
import sdl.ext.png.PNG;
import sdl.ext.sfont.Font;
import sdl.ext.sfont.SFont;
import zuvi.testing.WithSdl;

/**
 * Surfaces of 0, 1 or 4 bits a pixel (SDL makes them: no bytes at all, or several pixels a byte)
 * are refused by every operation that walks pixels a whole byte at a time, before it reads or
 * writes past the rows or loops without advancing; the surface's bytes stay as they were.
 */
@WithSdl(Main.SDL_INIT_VIDEO)
class PackedPixelSurfacesTest {
    @TempDir
    static Path dir;

    static final Color W = Color.WHITE;

    static Stream<Arguments> cases() {
        Object[][] ops = {
            {"gfx hline", IllegalArgumentException.class, (Consumer<SDLSurface>) s -> Gfx.hline(s, 0, 30, 2, W)},
            {"gfx vline", IllegalArgumentException.class, (Consumer<SDLSurface>) s -> Gfx.vline(s, 3, 0, 6, W)},
            {"gfx box", IllegalArgumentException.class, (Consumer<SDLSurface>) s -> Gfx.box(s, 0, 0, 36, 6, W)},
            {"gfx filled circle", IllegalArgumentException.class,
                (Consumer<SDLSurface>) s -> Gfx.filledCircle(s, 10, 3, 8, W)},
            {"gfx pixel", IllegalArgumentException.class, (Consumer<SDLSurface>) s -> Gfx.pixel(s, 36, 6, W)},
            {"rotozoom", IllegalArgumentException.class,
                (Consumer<SDLSurface>) s -> Rotozoom.rotozoom(s, 30, 2, false).close()},
            {"zoom", IllegalArgumentException.class, (Consumer<SDLSurface>) s -> Rotozoom.zoom(s, 2, 2, false).close()},
            {"Font.fromSurface", SDLException.class, (Consumer<SDLSurface>) s -> Font.fromSurface(s).close()},
            {"SFont.initFont", RuntimeException.class, (Consumer<SDLSurface>) s -> SFont.initFont(s.handle())},
            {"PNG save", SDLException.class,
                (Consumer<SDLSurface>) s -> PNG.save(s, dir.resolve("packed.png").toString())},
        };
        return Stream.of(0, 1, 4).flatMap(depth -> Arrays.stream(ops).map(op -> Arguments.of(depth, op[0], op[1], op[2])));
    }

    @ParameterizedTest(name = "depth {0}: {1}")
    @MethodSource("cases")
    void packedOrEmptyPixelsAreRefused(int depth, String name, Class<? extends Throwable> type,
            Consumer<SDLSurface> op) throws Exception {
        // 37 x 7: at depth 1 a row is 8 bytes, at depth 4 20, at depth 0 none.
        try (SDLSurface s = Video.createRGBSurface(0, 37, 7, depth, 0, 0, 0, 0)) {
            assertEquals(depth, s.bitsPerPixel());
            byte[] before = s.pixels();
            Throwable t = assertThrows(type, () -> op.accept(s), name);
            assertTrue(String.valueOf(t.getMessage()).contains("fewer than 8 bits a pixel"), name + ": " + t);
            assertArrayEquals(before, s.pixels(), name + " changed the pixels");
        }
        assertFalse(Files.exists(dir.resolve("packed.png")), "no file written");
    }

    static void assertArrayEquals(byte[] a, byte[] b, String message) {
        assertTrue(Arrays.equals(a, b), message);
    }
}
