package sdl.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.Masks;
import zuvi.testing.WithSdl;

/**
 * Converting an 8-bit surface whose colour key lies outside its palette: SDL reads the key as a
 * palette index while it keeps it on the copy (SIGSEGV seen), so those conversions are refused with
 * the reason, and the source is left as it was; conversions that drop the key still work.
 */
@WithSdl(Main.SDL_INIT_VIDEO)
class PaletteColourKeyConversionTest {
    static final int KEY = SDLSurface.SDL_SRCCOLORKEY;

    @BeforeEach
    void display() {
        assertNotEquals(0, Video.SDLSetVideoMode(64, 48, 32, 0));
    }

    /** A conversion of the surface a handle names: the copy's flags (the copy freed), null when refused. */
    interface Op {
        Integer copyFlags(SDLSurface source);
    }

    /** A fixed native's result: a new surface, or (refused) a handle whose record holds none. */
    static Integer fixed(int copy) {
        assertNotEquals(0, copy);
        try (SDLSurface c = new SDLSurface(copy)) {
            return c.flags();
        } catch (SDLException e) {
            assertTrue(e.getMessage().contains("outside the surface's palette of 256 colours"), e.getMessage());
            return null;
        }
    }

    static Integer convert(SDLSurface source, int amask, int flags) {
        try (SDLSurface like = Video.createRGBSurface(0, 1, 1, 32, Masks.R, Masks.G, Masks.B, amask)) {
            return fixed(SDLSurface.SDLConvertSurface(source.handle(), SDLSurface.getPixelFormatHandle(like.handle()),
                    flags));
        }
    }

    interface Conversion {
        SDLSurface apply(SDLSurface s);
    }

    /** The face's conversion; null when it raised SDLException naming the reason. */
    static Integer face(SDLSurface source, Conversion c) {
        try (SDLSurface copy = c.apply(source)) {
            return copy.flags();
        } catch (SDLException e) {
            assertTrue(e.getMessage().contains("outside the surface's palette of 256 colours"), e.getMessage());
            return null;
        }
    }

    /** Each conversion that keeps the key. */
    static Stream<Arguments> conversionsKeepingTheKey() {
        return Stream.of(
                Arguments.of("SDLDisplayFormat", (Op) s -> fixed(SDLSurface.SDLDisplayFormat(s.handle()))),
                Arguments.of("SDLConvertSurface with the key", (Op) s -> convert(s, Masks.A, KEY)),
                Arguments.of("SDLConvertSurface to no alpha", (Op) s -> convert(s, 0, 0)),
                Arguments.of("toDisplayFormat", (Op) s -> face(s, SDLSurface::toDisplayFormat)),
                Arguments.of("convertTo with the key", (Op) s -> face(s, source -> {
                    try (SDLSurface like = Video.createRGBSurface(0, 1, 1, 32, Masks.R, Masks.G, Masks.B, 0)) {
                        return source.convertTo(like, KEY);
                    }
                })));
    }

    static SDLSurface eightBit(int key) {
        SDLSurface s = Video.createRGBSurface(0, 8, 8, 8, 0, 0, 0, 0);
        s.setColorKey(KEY, key);
        return s;
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("conversionsKeepingTheKey")
    void aKeyOutsideThePaletteIsRefusedAndLeftOnTheSource(String name, Op conversion) {
        for (int key : new int[] {256, 0x12345678, 0x7fffffff, -1}) {
            try (SDLSurface source = eightBit(key)) {
                assertEquals(null, conversion.copyFlags(source), name + " of a surface keyed " + key);
                assertTrue(Main.SDLGetError().contains("colour key " + Integer.toUnsignedString(key)
                        + " is outside the surface's palette of 256 colours"), Main.SDLGetError());
                assertEquals(KEY, source.flags() & KEY, "the source keeps its key");
                assertEquals(key, source.pixelFormat().getColorKey(), "and its value");
            }
        }
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("conversionsKeepingTheKey")
    void aKeyInsideThePaletteIsKeptOnTheCopy(String name, Op conversion) {
        try (SDLSurface source = eightBit(255)) {
            Integer flags = conversion.copyFlags(source);
            assertNotEquals(null, flags, name);
            assertEquals(KEY, flags & KEY, name + ": the copy is keyed");
        }
    }

    @Test
    void conversionsDroppingTheKeyStillWork() {
        try (SDLSurface source = eightBit(0x7fffffff)) {
            Integer withAlpha = convert(source, Masks.A, 0);
            assertNotEquals(null, withAlpha, "to a format with alpha, without the key flag");
            assertEquals(0, withAlpha & KEY);
            assertNotEquals(null, fixed(SDLSurface.SDLDisplayFormatAlpha(source.handle())));
            assertNotEquals(null, face(source, SDLSurface::toDisplayFormatAlpha));
        }
    }
}
