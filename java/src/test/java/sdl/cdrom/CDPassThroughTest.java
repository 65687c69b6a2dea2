package sdl.cdrom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/**
 * Arguments and results between Java and SDL's CD functions, checked against a stand-in for
 * those functions preloaded into a child JVM (no drive exists here). The stand-in logs each call
 * it receives and answers with scripted values.
 */
class CDPassThroughTest {
    @TempDir
    Path tmp;

    /** Runs a script child with the stand-in; returns its printed key=value lines. */
    private Map<String, String> runChild(Class<?> main, int drives, int result) throws IOException {
        Path log = tmp.resolve("calls.log");
        Files.deleteIfExists(log);
        Map<String, String> env = new HashMap<>();
        String stub = TestLib.build().resolve("libzuvicdstub.so").toAbsolutePath().toString();
        String pre = System.getenv("LD_PRELOAD");
        env.put("LD_PRELOAD", pre == null || pre.isEmpty() ? stub : pre + " " + stub);
        env.put("ZUVI_CDSTUB_LOG", log.toString());
        env.put("ZUVI_CDSTUB_DRIVES", Integer.toString(drives));
        env.put("ZUVI_CDSTUB_RESULT", Integer.toString(result));
        ChildJvm.Result r = ChildJvm.run(main.getName(), env, 300); // generous: VMs start slowly under load
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        Map<String, String> out = new LinkedHashMap<>();
        for (String line : r.stdout.split("\n")) {
            int eq = line.indexOf('=');
            if (eq > 0) {
                out.put(line.substring(0, eq), line.substring(eq + 1));
            }
        }
        out.put("log", Files.exists(log) ? String.join("|", Files.readAllLines(log)) : "");
        return out;
    }

    @ParameterizedTest
    @ValueSource(ints = {0, -1, 7})
    void everyControlReachesSdlWithItsArgumentsAndReturnsSdlsResult(int result) throws IOException {
        Map<String, String> out = runChild(Controls.class, 2, result);
        assertEquals("2", out.get("drives"));
        assertEquals("40 1 3 1 4500", out.get("fields"), "the drive as SDL opened it");
        assertEquals("2", out.get("status"));
        assertEquals("1", out.get("fieldStatusAfterStatus"), "fields show the drive at open only");
        String r = Integer.toString(result);
        for (String k : List.of("play", "playTracks", "pause", "resume", "stop", "eject")) {
            assertEquals(r, out.get(k), k);
        }
        assertEquals("/dev/stubcd1|null", out.get("names"));
        assertEquals("numdrives|open 0|status 40|play 40 0 750|playtracks 40 1 2 3 4|pause 40|resume 40"
                + "|stop 40|eject 40|name 1|name 2|close 40", out.get("log"));
    }

    @Test
    void aClosedDriveNeverReachesSdlAgain() throws IOException {
        Map<String, String> out = runChild(AfterClose.class, 1, 0);
        assertEquals("0 -1 -1 -1 -1 -1 -1", out.get("afterClose"));
        String log = out.get("log");
        assertFalse(log.contains("USED AFTER CLOSE"), log);
        assertTrue(log.endsWith("close 40"), "nothing after the close: " + log);
        assertEquals(1, log.split("close").length - 1, "closed once: " + log);
    }

    @Test
    void drivesOpenSeparatelyAndBadIndexesStayOutOfSdl() throws IOException {
        Map<String, String> out = runChild(TwoDrives.class, 2, 0);
        assertEquals("true", out.get("distinct"));
        assertEquals("0 0 0 41", out.get("badOpens"), "index 2 and -1 give 0, fields as before");
        assertEquals("null", out.get("negativeName"));
        String log = out.get("log");
        assertTrue(log.contains("open 0|open 1|open 2"), log);
        assertFalse(log.contains("-1"), "a negative index is not passed on: " + log);
        assertTrue(log.contains("status 40|status 41"), log);
    }

    @Test
    void theFaceReadsTheTrackTableAndTheLivePositionAsSdlLeavesThem() throws IOException {
        Map<String, String> out = runChild(FaceState.class, 2, 0);
        assertEquals("2 [/dev/stubcd0, /dev/stubcd1] /dev/stubcd1", out.get("names"));
        assertEquals("1:0:15000:150:true 2:0:20000:15150:true 3:4:30000:35150:false", out.get("tracks"));
        // The drive opened at track 1, frame 4500 (1:00); each status call moves it on a second.
        assertEquals("2 1 4575 [1, 1, 0]", out.get("first"));
        assertEquals("2 1 4650 [1, 2, 0]", out.get("second"));
        assertEquals("IllegalArgumentException IllegalStateException", out.get("refused"));
        String log = out.get("log");
        assertTrue(log.endsWith("status 40|status 40|close 40"), "one SDL_CDStatus per state(): " + log);
    }

    /** Child: the face's names, track table and position of drive 0. */
    public static final class FaceState {
        public static void main(String[] args) {
            Main.init(Main.SDL_INIT_CDROM);
            System.out.println("names=" + SDLCD.driveCount() + " " + SDLCD.driveNames() + " " + SDLCD.driveName(1));
            StringBuilder refused = new StringBuilder();
            try {
                SDLCD.driveName(2);
            } catch (IllegalArgumentException e) {
                refused.append("IllegalArgumentException");
            }
            SDLCD.Drive drive = SDLCD.open(0);
            SDLCD.State a = drive.state();
            StringBuilder tracks = new StringBuilder();
            for (SDLCD.Track t : a.tracks()) {
                tracks.append(tracks.length() == 0 ? "" : " ").append(t.number()).append(':').append(t.type())
                        .append(':').append(t.length()).append(':').append(t.offset()).append(':').append(t.isAudio());
            }
            System.out.println("tracks=" + tracks);
            System.out.println("first=" + a.status() + " " + a.currentTrack() + " " + a.currentFrame() + " "
                    + java.util.Arrays.toString(SDLCD.State.toMsf(a.currentFrame())));
            SDLCD.State b = drive.state();
            System.out.println("second=" + b.status() + " " + b.currentTrack() + " " + b.currentFrame() + " "
                    + java.util.Arrays.toString(SDLCD.State.toMsf(b.currentFrame())));
            drive.close();
            try {
                drive.state();
            } catch (IllegalStateException e) {
                refused.append(" IllegalStateException");
            }
            System.out.println("refused=" + refused);
            Main.quit();
        }
    }

    /** Child: every control once on drive 0, printing the results. */
    public static final class Controls {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_CDROM);
            System.out.println("drives=" + SDLCD.SDLCDNumDrives());
            SDLCD cd = new SDLCD();
            int h = cd.SDLCDOpen(0);
            System.out.println("fields=" + cd.m_DriveNb + " " + cd.m_Status + " " + cd.m_NbTracks + " "
                    + cd.m_CurrentTrack + " " + cd.m_CurrentFrame);
            System.out.println("status=" + SDLCD.SDLCDStatus(h));
            System.out.println("fieldStatusAfterStatus=" + cd.m_Status);
            System.out.println("play=" + SDLCD.SDLCDPlay(h, 0, 750));
            System.out.println("playTracks=" + SDLCD.SDLCDPlayTracks(h, 1, 2, 3, 4));
            System.out.println("pause=" + SDLCD.SDLCDPause(h));
            System.out.println("resume=" + SDLCD.SDLCDResume(h));
            System.out.println("stop=" + SDLCD.SDLCDStop(h));
            System.out.println("eject=" + SDLCD.SDLCDEject(h));
            System.out.println("names=" + SDLCD.SDLCDName(1) + "|" + SDLCD.SDLCDName(2));
            SDLCD.SDLCDClose(h);
            Main.SDLQuit();
        }
    }

    /** Child: every method on a drive after its close, and a second close. */
    public static final class AfterClose {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_CDROM);
            SDLCD.Drive drive = SDLCD.open(0);
            int h = drive.handle();
            drive.close();
            drive.close();
            SDLCD.SDLCDClose(h);
            System.out.println("afterClose=" + SDLCD.SDLCDStatus(h) + " " + SDLCD.SDLCDPlay(h, 0, 750) + " "
                    + SDLCD.SDLCDPlayTracks(h, 0, 0, 1, 0) + " " + SDLCD.SDLCDPause(h) + " "
                    + SDLCD.SDLCDResume(h) + " " + SDLCD.SDLCDStop(h) + " " + SDLCD.SDLCDEject(h));
            Main.SDLQuit();
        }
    }

    /** Child: two drives at once, then indexes out of range. */
    public static final class TwoDrives {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_CDROM);
            SDLCD a = new SDLCD();
            SDLCD b = new SDLCD();
            int ha = a.SDLCDOpen(0);
            int hb = b.SDLCDOpen(1);
            System.out.println("distinct=" + (ha != hb && ha != 0 && hb != 0 && a.m_DriveNb == 40 && b.m_DriveNb == 41));
            System.out.println("badOpens=" + b.SDLCDOpen(2) + " " + b.SDLCDOpen(-1) + " " + b.SDLCDOpen(Integer.MIN_VALUE)
                    + " " + b.m_DriveNb);
            System.out.println("negativeName=" + SDLCD.SDLCDName(-1));
            SDLCD.SDLCDStatus(ha);
            SDLCD.SDLCDStatus(hb);
            SDLCD.SDLCDClose(ha);
            SDLCD.SDLCDClose(hb);
            Main.SDLQuit();
        }
    }
}
