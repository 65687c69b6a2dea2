package sdl.ext.sfont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.NativeOutput;
import zuvi.testing.TestLib;
import zuvi.testing.Masks;

/**
 * The blocking line input on one thread while another stops video or replaces the display: the
 * input ends with the line typed so far, and the other thread's call goes through.
 */
class LineInputVideoStopTest {
    private static final String SANS = TestLib.source().resolve("assets/fonts/sans24.bmp").toString();

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"quit on the display", "quit video on the display", "new mode on the display",
        "quit on an off-screen surface"})
    void inputEndsWhenVideoStopsOnAnotherThread(String what) throws Exception {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
        int screen = NativeOutput.call(() -> Video.SDLSetVideoMode(320, 240, 32, 0)).value;
        boolean offScreen = what.contains("off-screen");
        int target = offScreen ? Video.SDLCreateRGBSurface(0, 320, 60, 32, Masks.R, Masks.G, Masks.B, 0) : screen;
        SDLSurface.SDLFillRect(target, 0, 0, 320, 60, 0);
        SDLSurface font = SDLSurface.fromBitmap(SANS);
        SFont.initFont(font);

        SFont input = new SFont();
        AtomicReference<Throwable> failure = new AtomicReference<>();
        Thread typing = new Thread(() -> {
            // Not inside NativeOutput: it would hold its lock for as long as the input runs.
            try {
                input.getInputString(target, 4, 4, 300, "typed so far");
            } catch (Throwable e) {
                failure.set(e);
            }
        });
        typing.start();
        // The input draws its initial line before it waits for keys.
        byte[] pixels = new byte[320 * 60 * 4];
        for (int i = 0; i < 2000 && !lit(pixels); i++) {
            Thread.sleep(5);
            SDLSurface.loadSurfacePixels(target, pixels);
        }
        assertTrue(lit(pixels), "the input has drawn its line");
        assertTrue(typing.isAlive());

        if (what.startsWith("new mode")) {
            Video.SDLSetVideoMode(200, 100, 32, 0);
        } else if (what.startsWith("quit video")) {
            Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO);
        } else {
            Main.SDLQuit();
        }
        typing.join(60_000);
        assertFalse(typing.isAlive(), "the input ended");
        if (failure.get() != null) {
            throw new AssertionError(failure.get());
        }
        assertEquals("typed so far", input.inputString());
        if (!what.startsWith("new mode")) {
            // Without video a new input is refused at once instead of waiting for ever (the
            // display's handle died with it).
            SFont again = new SFont();
            RuntimeException e = assertThrows(RuntimeException.class, () -> again.getInputString(target, 0, 0, 9, ""));
            assertEquals(offScreen ? "Video is not initialised!" : "Surface handle is NULL!", e.getMessage());
            assertNull(again.inputString());
        }
        font.close();
        if (offScreen) {
            SDLSurface.freeSurface(target);
        }
        Main.SDLQuit();
    }

    private static boolean lit(byte[] pixels) {
        for (byte b : pixels) {
            if (b != 0) {
                return true;
            }
        }
        return false;
    }
}
