package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Map;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;
import java.util.stream.Stream;
import zuvi.testing.ChildJvm;
import zuvi.testing.InputProbe;

/** SDL's error text, ticks and delays, and the exceptions of the Java face that carry the text. */
class GameExtensionsTest {
    @AfterEach
    void quit() {
        Main.SDLQuit();
    }

    static Stream<Arguments> errorTexts() {
        return Stream.of(
                Arguments.of(new byte[0], ""),
                Arguments.of("Couldn't open bmp".getBytes(), "Couldn't open bmp"),
                // UTF-8, including a character outside the BMP (a surrogate pair in Java)
                Arguments.of(new byte[] {'f', (byte) 0xC3, (byte) 0xA9, ' ', (byte) 0xF0, (byte) 0x9F, (byte) 0x8E, (byte) 0xAE},
                        "f\u00e9 \uD83C\uDFAE"),
                // Latin-1 file name, a truncated sequence, an overlong NUL, an encoded surrogate
                Arguments.of(new byte[] {'a', (byte) 0xE9, 'b'}, "a\uFFFDb"),
                Arguments.of(new byte[] {'x', (byte) 0xE2, (byte) 0x82}, "x\uFFFD\uFFFD"),
                Arguments.of(new byte[] {(byte) 0xC0, (byte) 0x80}, "\uFFFD\uFFFD"),
                Arguments.of(new byte[] {(byte) 0xED, (byte) 0xA0, (byte) 0x80}, "\uFFFD\uFFFD\uFFFD"));
    }

    @ParameterizedTest
    @MethodSource("errorTexts")
    void getErrorGivesSdlsTextAndNeverMalformedStrings(byte[] set, String expected) {
        InputProbe.setError(set);
        assertEquals(expected, Main.SDLGetError());
        assertEquals(expected, Main.lastError());
    }

    @Test
    void ticksAdvanceAtLeastByTheDelay() {
        Main.init(Main.SDL_INIT_TIMER);
        long t0 = Main.ticks();
        Main.SDLDelay(60);
        long t1 = Main.ticks();
        Main.delay(40);
        long t2 = Main.ticks();
        assertTrue(t1 - t0 >= 55, "SDLDelay(60) waited " + (t1 - t0) + " ms");
        assertTrue(t2 - t1 >= 35, "delay(40) waited " + (t2 - t1) + " ms");
        assertTrue(Integer.toUnsignedLong(Main.SDLGetTicks()) >= t2);
    }

    @ParameterizedTest
    @ValueSource(ints = {-1, -1000, Integer.MIN_VALUE})
    void negativeDelayIsRefusedAtOnce(int ms) {
        Main.init(Main.SDL_INIT_TIMER);
        long t0 = Main.ticks();
        RuntimeException e = assertThrows(RuntimeException.class, () -> Main.SDLDelay(ms));
        assertEquals("SDLDelay: the delay must not be negative", e.getMessage());
        IllegalArgumentException iae = assertThrows(IllegalArgumentException.class, () -> Main.delay(ms));
        assertEquals("delay must not be negative: " + ms, iae.getMessage());
        assertTrue(Main.ticks() - t0 < 5000, "no wait happened");
    }

    @Test
    void initFailureCarriesSdlsErrorText() {
        ChildJvm.Result r = ChildJvm.run(InitThrows.class, Map.of("SDL_VIDEODRIVER", "no-such-driver"));
        assertEquals(0, r.exitCode, r.toString());
        assertEquals("SDL_Init failed: No available video device\nsdl error: No available video device\n"
                + "running false\n", r.stdout.substring(r.stdout.indexOf("SDL_Init")), r.toString());
    }

    @Test
    void initAndIsRunningFollowSdl() {
        Main.init(Main.SDL_INIT_VIDEO);
        assertTrue(Main.isRunning(Main.SDL_INIT_VIDEO));
        assertTrue(!Main.isRunning(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO));
        Main.initSubSystem(Main.SDL_INIT_AUDIO);
        assertTrue(Main.isRunning(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO));
        Main.quit();
        assertTrue(!Main.isRunning(Main.SDL_INIT_VIDEO));
    }

    @Test
    void oneSubsystemStopsAndTheOthersRun() {
        Main.init(Main.SDL_INIT_VIDEO | Main.SDL_INIT_TIMER);
        sdl.video.Video.setVideoMode(16, 16, 32, 0);
        sdl.event.SDLKeyboard.setUnicode(true);
        assertTrue(sdl.event.SDLKeyboard.isUnicode());
        assertTrue(sdl.event.SDLKeyboard.setUnicode(false));
        assertTrue(!sdl.event.SDLKeyboard.isUnicode());
        assertEquals(0, sdl.event.SDLKeyboard.modifiers(), "no key is held on the dummy driver");
        Main.quitSubSystem(Main.SDL_INIT_VIDEO);
        assertTrue(!Main.isRunning(Main.SDL_INIT_VIDEO));
        assertTrue(Main.isRunning(Main.SDL_INIT_TIMER));
        Main.quitSubSystem(Main.SDL_INIT_VIDEO);      // not running: left alone
        assertTrue(Main.isRunning(Main.SDL_INIT_TIMER));
    }

    /** Child: Main.init with a video driver that does not exist. */
    public static final class InitThrows {
        public static void main(String[] args) {
            try {
                Main.init(Main.SDL_INIT_VIDEO);
                System.out.println("no exception");
            } catch (SDLException e) {
                System.out.println(e.getMessage());
                System.out.println("sdl error: " + e.getSdlError());
            }
            System.out.println("running " + Main.isRunning(Main.SDL_INIT_VIDEO));
        }
    }
}
