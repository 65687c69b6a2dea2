package sdl.mpeg;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.function.IntConsumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.NativeOutput;
import zuvi.testing.WithSdl;

/** The picture of a player drawn on surfaces (SDL's dummy video driver). */
@WithSdl(Main.SDL_INIT_VIDEO)
class MpegDisplayTest {
    static final int GREEN = 0x00ff00;

    @BeforeEach
    void init() {
        assertNotEquals(0, Video.SDLSetVideoMode(320, 240, 32, 0));
    }

    /** A 32-bit RGB surface filled with green. */
    static int surface(int w, int h) {
        int s = Video.SDLCreateRGBSurface(0, w, h, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
        assertNotEquals(0, s);
        SDLSurface.SDLFillRect(s, 0, 0, w, h, GREEN);
        return s;
    }

    static int[] pixels(int s, int w, int h) {
        byte[] b = new byte[w * h * 4];
        SDLSurface.loadSurfacePixels(s, b);
        int[] p = new int[w * h];
        for (int i = 0; i < p.length; i++) {
            p[i] = (b[4 * i] & 0xff) | (b[4 * i + 1] & 0xff) << 8 | (b[4 * i + 2] & 0xff) << 16;
        }
        return p;
    }

    /** 'R', 'G', 'B' for a pixel near pure red, green or blue, else '?'. */
    static char colour(int p) {
        int r = p >> 16 & 0xff;
        int g = p >> 8 & 0xff;
        int b = p & 0xff;
        if (r > 160 && g < 90 && b < 90) {
            return 'R';
        }
        if (g > 160 && r < 90 && b < 90) {
            return 'G';
        }
        if (b > 160 && r < 90 && g < 90) {
            return 'B';
        }
        return '?';
    }

    /** Each pixel of the 100 x 80 surface s: blue inside the picture at x, y of w x h, green outside. */
    static void assertPictureAt(int s, int x, int y, int w, int h) {
        int[] p = pixels(s, 100, 80);
        for (int py = 0; py < 80; py++) {
            for (int px = 0; px < 100; px++) {
                boolean inside = px >= x && px < x + w && py >= y && py < y + h;
                assertEquals(inside ? 'B' : 'G', colour(p[py * 100 + px]), "pixel " + px + "," + py);
            }
        }
    }

    static int open(String name, boolean audioOff) {
        SDLMpegInfo info = new SDLMpegInfo();
        int player = SDLMpegTest.open(name, info);
        assertNotEquals(0, player);
        if (audioOff) {
            SDLMpeg.SMPEGEnableAudio(player, 0);
        }
        return player;
    }

    static void waitEnd(int player) throws InterruptedException {
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (SDLMpeg.SMPEGStatus(player) == SDLMpeg.SMPEG_PLAYING && System.nanoTime() < deadline) {
            Thread.sleep(10);
        }
        assertEquals(SDLMpeg.SMPEG_STOPPED, SDLMpeg.SMPEGStatus(player));
    }

    @Test
    void framesArriveOnTheSurfaceAndTheLastOneStays() throws Exception {
        int s = surface(64, 48);
        int player = open("video.mpg", false);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, s));
        SDLMpeg.SMPEGPlay(player);
        StringBuilder seen = new StringBuilder();
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (SDLMpeg.SMPEGStatus(player) == SDLMpeg.SMPEG_PLAYING && System.nanoTime() < deadline) {
            SDLMpeg.SMPEGLockDisplay(player);
            char c = colour(pixels(s, 64, 48)[24 * 64 + 32]);
            SDLMpeg.SMPEGUnlockDisplay(player);
            if (seen.length() == 0 || seen.charAt(seen.length() - 1) != c) {
                seen.append(c);
            }
            Thread.sleep(5);
        }
        assertTrue(seen.toString().matches("G?R+B+"), "green, then the red frames, then the blue ones: " + seen);
        int[] last = pixels(s, 64, 48);
        for (int p : last) {
            assertEquals('B', colour(p), "the whole surface shows the last (blue) frame");
        }
        SDLMpeg.SMPEGDelete(player);
        SDLSurface.freeSurface(s);
    }

    @Test
    void aDisplayGivenWhileVideoIsOffIsTheOneDrawnOn() throws Exception {
        int first = surface(64, 48);
        int second = surface(64, 48);
        int player = open("video.mpg", false);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, first));
        SDLMpeg.SMPEGEnableVideo(player, 0);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, second));
        // The player let go of the first surface for the second: freed, it is gone.
        SDLSurface.freeSurface(first);
        SDLMpeg.SMPEGEnableVideo(player, 1);
        SDLMpeg.SMPEGPlay(player);
        waitEnd(player);
        for (int p : pixels(second, 64, 48)) {
            assertEquals('B', colour(p), "the second display shows the last (blue) frame");
        }
        SDLMpeg.SMPEGDelete(player);
        SDLSurface.freeSurface(second);
    }

    @Test
    void aPlaceAndSizeGivenWhileVideoIsOffAreKept() throws Exception {
        int s = surface(100, 80);
        int player = open("video.mpg", false);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, s));
        SDLMpeg.SMPEGEnableVideo(player, 0);
        SDLMpeg.SMPEGScaleXY(player, 32, 24);
        SDLMpeg.SMPEGMove(player, 10, 20);
        SDLMpeg.SMPEGEnableVideo(player, 1);
        SDLMpeg.SMPEGPlay(player);
        waitEnd(player);
        assertPictureAt(s, 10, 20, 32, 24);
        SDLMpeg.SMPEGDelete(player);
        SDLSurface.freeSurface(s);
    }

    @ParameterizedTest(name = "move {0},{1} scale {2}x{3}")
    @CsvSource({
        "0,  0,  0,  0,  0,  0,  100, 80", // no move or scale: the picture fills the surface
        "10, 20, 32, 24, 10, 20, 32,  24",
        "50, 40, 50, 40, 50, 40, 50,  40", // touching the far corner
        "0,  0,  64, 48, 0,  0,  64,  48",
        // A picture that would reach outside the surface (SDL clips frames to the screen only)
        // fills it instead.
        "10, 20, 0,  0,  0,  0,  100, 80",
        "0,  0,  640, 480, 0, 0,  100, 80",
        "60, 50, 50, 40, 0,  0,  100, 80",
    })
    void movedAndScaledPicturesLandInTheirRectangle(int x, int y, int w, int h, int ex, int ey, int ew, int eh)
            throws Exception {
        int s = surface(100, 80);
        int player = open("video.mpg", false);
        if (x != 0 || y != 0) {
            SDLMpeg.SMPEGMove(player, x, y);
        }
        if (w != 0) {
            SDLMpeg.SMPEGScaleXY(player, w, h);
        }
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, s));
        SDLMpeg.SMPEGPlay(player);
        waitEnd(player);
        assertPictureAt(s, ex, ey, ew, eh);
        SDLMpeg.SMPEGDelete(player);
        SDLSurface.freeSurface(s);
    }

    @Test
    void aMoveOrScaleThatWouldReachOutsideTheSurfaceIsRefused() throws Exception {
        int s = surface(100, 80);
        int player = open("video.mpg", false);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, s));
        SDLMpeg.SMPEGScaleXY(player, 32, 24);
        SDLMpeg.SMPEGMove(player, 10, 20);
        SDLMpeg.SMPEGScaleXY(player, 640, 480); // past the surface: refused
        SDLMpeg.SMPEGMove(player, 90, 70);      // likewise
        SDLMpeg.SMPEGMove(player, -1, 0);
        SDLMpeg.SMPEGPlay(player);
        waitEnd(player);
        assertPictureAt(s, 10, 20, 32, 24);
        SDLMpeg.SMPEGDelete(player);
        SDLSurface.freeSurface(s);
    }

    @Test
    void theDisplayLockKeepsFramesOffTheSurface() throws Exception {
        int s = surface(160, 120);
        int player = open("av.mpg", true);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, s));
        SDLMpeg.SMPEGLoop(player, 1);
        SDLMpeg.SMPEGPlay(player);
        // Unlocked, the moving test pattern changes the surface within a few frames.
        int[] first = pixels(s, 160, 120);
        boolean changed = false;
        long deadline = System.nanoTime() + 10_000_000_000L;
        while (!changed && System.nanoTime() < deadline) {
            Thread.sleep(20);
            changed = !Arrays.equals(first, pixels(s, 160, 120));
        }
        assertTrue(changed, "frames arrive");
        // Locked, nothing is drawn for as long as it is held.
        assertEquals(0, SDLMpeg.SMPEGLockDisplay(player));
        int[] held = pixels(s, 160, 120);
        Thread.sleep(400);
        assertArrayEquals(held, pixels(s, 160, 120), "no frame is drawn while Java holds the lock");
        assertEquals(0, SDLMpeg.SMPEGUnlockDisplay(player));
        SDLMpeg.SMPEGDelete(player);
        SDLSurface.freeSurface(s);
    }

    /** Controls that wait for the player's threads, called while holding its display lock. */
    static Stream<Arguments> waitingControls() {
        return Stream.of(
                Arguments.of("stop", (IntConsumer) SDLMpeg::SMPEGStop),
                Arguments.of("rewind", (IntConsumer) SDLMpeg::SMPEGRewind),
                Arguments.of("seek", (IntConsumer) h -> SDLMpeg.SMPEGSeek(h, 0)),
                Arguments.of("skip", (IntConsumer) h -> SDLMpeg.SMPEGSkip(h, 1)),
                Arguments.of("pause", (IntConsumer) SDLMpeg::SMPEGPause),
                Arguments.of("enableVideo", (IntConsumer) h -> SDLMpeg.SMPEGEnableVideo(h, 0)),
                Arguments.of("setDisplay", (IntConsumer) h -> SDLMpeg.SMPEGSetDisplay(h, surface(160, 120))),
                Arguments.of("delete", (IntConsumer) SDLMpeg::SMPEGDelete));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("waitingControls")
    void holdingTheDisplayLockNeverDeadlocksAControl(String name, IntConsumer control) throws Exception {
        int s = surface(160, 120);
        int player = open("av.mpg", true);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, s));
        SDLMpeg.SMPEGLoop(player, 1);
        int[] unlocked = {-9};
        Thread t = new Thread(() -> {
            SDLMpeg.SMPEGPlay(player);
            SDLMpeg.SMPEGLockDisplay(player);
            SDLMpeg.SMPEGLockDisplay(player);
            try {
                Thread.sleep(200); // the video thread is now waiting for the lock
            } catch (InterruptedException e) {
                return;
            }
            control.accept(player);
            unlocked[0] = SDLMpeg.SMPEGUnlockDisplay(player);
            SDLMpeg.SMPEGUnlockDisplay(player);
        });
        t.setDaemon(true);
        t.start();
        t.join(60_000);
        assertFalse(t.isAlive(), name + " with the lock held did not return");
        if (name.equals("delete")) {
            assertEquals(-1, unlocked[0], "the lock went with the player");
        } else {
            assertEquals(0, unlocked[0], "the hold is taken back after the control");
            assertEquals(0, SDLMpeg.SMPEGLockDisplay(player), "and given back in full");
            assertEquals(0, SDLMpeg.SMPEGUnlockDisplay(player));
            SDLMpeg.SMPEGDelete(player);
        }
        SDLSurface.freeSurface(s);
    }

    @Test
    void aSurfaceFreedByJavaStaysAliveForThePlayer() throws Exception {
        int s = surface(64, 48);
        int player = open("video.mpg", false);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, s));
        SDLSurface.freeSurface(s);
        SDLMpeg.SMPEGPlay(player);
        waitEnd(player);
        SDLMpeg.SMPEGDelete(player);
    }

    @Test
    void surfacesThePlayerCannotUseAreRefused() {
        int player = open("video.mpg", false);
        int freed = surface(64, 48);
        SDLSurface.freeSurface(freed);
        int foreign = SDLMpeg.getSMPEGVersion();
        for (int bad : new int[] {0, freed, foreign}) {
            NativeOutput.Captured<Integer> c = NativeOutput.call(() -> SDLMpeg.SMPEGSetDisplay(player, bad));
            assertEquals(-1, c.value);
            assertEquals("--JNI-- SDLMpeg:setDisplay surface is null\n", c.text());
        }
        SDLMpegVersion.free(foreign);
        // Pixels the caller gave: they die with the record, which the player could outlive.
        int over = Video.SDLCreateRGBSurfaceFrom(new byte[64 * 48 * 4], 0, 64, 48, 32, 256, 0xff0000, 0xff00, 0xff, 0);
        assertNotEquals(0, over);
        assertEquals(-1, SDLMpeg.SMPEGSetDisplay(player, over));
        SDLSurface.freeSurface(over);
        // Without video there is no picture conversion.
        int s = surface(64, 48);
        Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO);
        assertEquals(-1, SDLMpeg.SMPEGSetDisplay(player, s));
        SDLSurface.freeSurface(s);
        SDLMpeg.SMPEGDelete(player);
    }

    @Test
    void aNewVideoModeStopsAPlayerOnAnRgbSurfaceWhichThenPlaysOn() throws Exception {
        int s = surface(160, 120);
        int player = open("av.mpg", true);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, s));
        // no loop: SMPEG restarts a stopped looping player when its status is read
        SDLMpeg.SMPEGPlay(player);
        Thread.sleep(300);
        assertNotEquals(0, Video.SDLSetVideoMode(200, 100, 32, 0));
        assertEquals(SDLMpeg.SMPEG_STOPPED, SDLMpeg.SMPEGStatus(player), "stopped while the mode changed");
        SDLMpeg.SMPEGPlay(player);
        int[] first = pixels(s, 160, 120);
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (Arrays.equals(first, pixels(s, 160, 120)) && System.nanoTime() < deadline) {
            Thread.sleep(20);
        }
        assertFalse(Arrays.equals(first, pixels(s, 160, 120)), "it keeps its surface and draws on");
        SDLMpeg.SMPEGDelete(player);
        SDLSurface.freeSurface(s);
    }

    /** What SDL does to the screen while a player draws on it. */
    static Stream<Arguments> screenEnds() {
        return Stream.of(
                Arguments.of("new video mode", (Runnable) () -> Video.SDLSetVideoMode(200, 100, 32, 0)),
                Arguments.of("video stopped", (Runnable) () -> Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO)),
                Arguments.of("SDL stopped", (Runnable) Main::SDLQuit));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("screenEnds")
    void whenSdlReplacesTheScreenThePlayerStopsDrawingOnIt(String name, Runnable end) throws Exception {
        int screen = Video.SDLGetVideoSurface();
        int player = open("av.mpg", true);
        assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, screen));
        SDLMpeg.SMPEGLoop(player, 1);
        SDLMpeg.SMPEGPlay(player);
        Thread.sleep(300);
        end.run();
        assertEquals(SDLMpeg.SMPEG_STOPPED, SDLMpeg.SMPEGStatus(player), "stopped with its screen");
        // Played again, it runs without a picture until it gets a display again.
        SDLMpeg.SMPEGEnableVideo(player, 1);
        SDLMpeg.SMPEGPlay(player);
        Thread.sleep(300);
        SDLMpeg.SMPEGStop(player);
        if (name.equals("new video mode")) {
            int s = surface(160, 120);
            assertEquals(0, SDLMpeg.SMPEGSetDisplay(player, s));
            SDLMpeg.SMPEGRewind(player);
            SDLMpeg.SMPEGPlay(player);
            int[] first = pixels(s, 160, 120);
            long deadline = System.nanoTime() + 10_000_000_000L;
            while (Arrays.equals(first, pixels(s, 160, 120)) && System.nanoTime() < deadline) {
                Thread.sleep(20);
            }
            assertFalse(Arrays.equals(first, pixels(s, 160, 120)), "a new display shows the picture again");
            SDLMpeg.SMPEGDelete(player);
            SDLSurface.freeSurface(s);
        } else {
            SDLMpeg.SMPEGDelete(player);
        }
        SDLSurface.freeSurface(screen);
    }
}
