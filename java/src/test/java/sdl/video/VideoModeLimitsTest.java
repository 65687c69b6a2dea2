package sdl.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.WithSdl;

/** Display sizes past SDL's 16-bit coordinates are refused and leave the open display as it was. */
@WithSdl(Main.SDL_INIT_VIDEO)
class VideoModeLimitsTest {
    @ParameterizedTest(name = "{0} x {1}")
    @CsvSource({"64, 32768", "64, 40000", "64, 65535", "16384, 16", "40000, 16"})
    void aModeSdlCannotAddressIsRefusedAndTheCursorStaysSafe(int width, int height) {
        int display = Video.SDLSetVideoMode(64, 48, 16, 0);
        int refused = Video.SDLSetVideoMode(width, height, 16, 0);
        SDLException e = assertThrows(SDLException.class, () -> new SDLSurface(refused));
        assertEquals("no surface: video mode " + width + "x" + height + " at 16 bits per pixel is out of range",
                e.getMessage(), "SDL's reason, not a bare handle message");
        try (SDLSurface open = new SDLSurface(Video.SDLGetVideoSurface())) {
            assertEquals(64, open.width(), "the open display stays");
            assertEquals(48, open.height());
        }
        Video.SDLWarpMouse((short) 32, (short) 0);  // draws SDL's software cursor on the display
        SDLSurface.freeSurface(display);
    }

    @ParameterizedTest(name = "{0} x {1}")
    @CsvSource({"64, 32767", "16383, 4"})
    void theLargestAddressableModesOpen(int width, int height) {
        try (SDLSurface display = new SDLSurface(Video.SDLSetVideoMode(width, height, 16, 0))) {
            assertEquals(width, display.width());
            assertEquals(height, display.height());
            Video.SDLWarpMouse((short) 32, (short) 0);
        }
    }
}
