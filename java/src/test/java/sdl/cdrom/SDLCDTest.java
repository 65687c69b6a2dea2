package sdl.cdrom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.mpeg.SDLMpeg;
import sdl.mpeg.SDLMpegVersion;
import zuvi.testing.NativeOutput;
import zuvi.testing.WithSdl;

/** SDL's real CD-ROM functions on a machine without a drive. */
@WithSdl(Main.SDL_INIT_CDROM)
class SDLCDTest {
    private static int[] fields(SDLCD cd) {
        return new int[] {cd.m_DriveNb, cd.m_Status, cd.m_NbTracks, cd.m_CurrentTrack, cd.m_CurrentFrame};
    }

    @Test
    void noDriveIsCountedOpenedOrNamed() {
        assertEquals(0, SDLCD.SDLCDNumDrives());
        SDLCD cd = new SDLCD();
        cd.m_DriveNb = 11;
        cd.m_Status = 12;
        cd.m_NbTracks = 13;
        cd.m_CurrentTrack = 14;
        cd.m_CurrentFrame = 15;
        for (int drive : new int[] {0, 1, -1, Integer.MIN_VALUE}) {
            assertEquals(0, cd.SDLCDOpen(drive), "drive " + drive);
            assertNull(SDLCD.SDLCDName(drive), "drive " + drive);
        }
        assertArrayEquals(new int[] {11, 12, 13, 14, 15}, fields(cd), "a failed open writes no field");
    }

    @Test
    void countIsMinusOneOnceSdlHasStopped() {
        Main.SDLQuit();
        assertEquals(-1, SDLCD.SDLCDNumDrives());
    }

    @ParameterizedTest
    @org.junit.jupiter.params.provider.CsvSource(delimiter = '|', value = {
        "true  | 0  | this system has no CD-ROM drive",
        "true  | -1 | this system has no CD-ROM drive",
        "false | 0  | the CD-ROM subsystem is not running (start it with Main.SDL_INIT_CDROM)",
    })
    void openingAMissingDriveThrowsWithTheDriveAndTheReason(boolean running, int drive, String reason) {
        if (!running) {
            Main.SDLQuitSubSystem(Main.SDL_INIT_CDROM);
        }
        SDLException e = assertThrows(SDLException.class, () -> SDLCD.open(drive));
        assertEquals("SDLCD.open: cannot open CD-ROM drive " + drive + ": " + reason, e.getMessage());
        assertEquals(reason, e.getSdlError());
    }

    /** 0, a handle of another kind, and one never handed out: each answered as for 0, silently. */
    @ParameterizedTest
    @ValueSource(strings = {"zero", "foreign", "never-issued"})
    void handlesThatNameNoDriveGetTheValuesForZero(String which) {
        int version = SDLMpeg.getSMPEGVersion();
        int h = switch (which) {
            case "zero" -> 0;
            case "foreign" -> version;
            default -> 0x7ff0_0fff;
        };
        String out = NativeOutput.capture(() -> {
            assertEquals(SDLCD.CD_TRAYEMPTY, SDLCD.SDLCDStatus(h));
            assertEquals(-1, SDLCD.SDLCDPlay(h, 0, 75));
            assertEquals(-1, SDLCD.SDLCDPlayTracks(h, 0, 0, 1, 0));
            assertEquals(-1, SDLCD.SDLCDPause(h));
            assertEquals(-1, SDLCD.SDLCDResume(h));
            assertEquals(-1, SDLCD.SDLCDStop(h));
            assertEquals(-1, SDLCD.SDLCDEject(h));
            SDLCD.SDLCDClose(h);
        });
        assertEquals("", out);
        // Closing a foreign handle must not have freed the record behind it.
        SDLMpegVersion v = new SDLMpegVersion();
        v.loadData(version);
        assertEquals("0.4.0", v.toString());
        SDLMpegVersion.free(version);
    }
}
