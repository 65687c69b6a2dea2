package sdl.mpeg;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.time.Duration;
import java.util.concurrent.atomic.AtomicBoolean;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.WithSdl;

/**
 * Which files become players: the library opens a movie once, as a regular file that starts like
 * an MPEG stream, and SMPEG reads only that open file.
 */
@WithSdl(Main.SDL_INIT_VIDEO)
class MovieFileTest {
    /** Long enough for a loaded machine; SMPEG scanning a file it cannot use never returns. */
    static final Duration DEADLINE = Duration.ofSeconds(60);

    @TempDir
    Path dir;

    /** A path for each kind of refused file; made in dir. */
    String refusedFile(String kind) throws Exception {
        switch (kind) {
            case "directory":
                return dir.toString();
            case "endless device":
                return "/dev/zero";
            case "fifo": {
                Path fifo = dir.resolve("movie.mpg");
                Process p = new ProcessBuilder("mkfifo", fifo.toString()).start();
                assertEquals(0, p.waitFor());
                return fifo.toString();
            }
            case "missing":
                return dir.resolve("missing.mpg").toString();
            default: // a fixture
                return TestLib.fixture(kind).toAbsolutePath().toString();
        }
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "directory          | is not a regular file",
        "endless device     | is not a regular file",
        "fifo               | is not a regular file",
        "missing            | Couldn't open",
        "video/sample.bmp   | holds no MPEG stream",
        "video/blocks16x8.jpg | holds no MPEG stream",
        "video/rgb4x3.png   | holds no MPEG stream",
        "audio/stereo16.wav | holds no MPEG stream",
        "mpeg/text.mpg      | holds no MPEG stream",
    })
    void aFileThatHoldsNoMovieIsRefusedAtOnceWithItsReason(String kind, String reason) throws Exception {
        String file = refusedFile(kind);
        int before = Registry.liveCount(Registry.MPEG);
        SDLException e = assertTimeoutPreemptively(DEADLINE, () -> catchOpen(file));
        assertTrue(e.getMessage().startsWith("MpegPlayer.open: cannot play " + file + ": "), e.getMessage());
        assertTrue(e.getSdlError().contains(reason), e.getSdlError());
        // The traced native refuses it too, with its lines.
        int record = new SDLMpegInfo().save(0);
        NativeOutput.Captured<Integer> c = assertTimeoutPreemptively(DEADLINE,
                () -> NativeOutput.call(() -> SDLMpeg.SMPEGNew(file, record, 0)));
        SDLMpegInfo.free(record);
        assertEquals(0, c.value);
        String head = "--JNI-- SDLMpeg:New Inside \n"
                + "--JNI-- SDLMpeg:New Avant le lancement infoHandle: " + record + " file: " + file + " \n"
                + "--JNI-- SDLMpeg:New Apres le lancement \n"
                + "--JNI-- SDLMpeg:New fileName: " + file + " Error: ";
        String expected = switch (reason) {
            case "is not a regular file" -> file + " is not a regular file\n";
            case "Couldn't open" -> "Couldn't open " + file + "\n";
            default -> "Could not find the beginning of MPEG data\n\n";
        };
        assertEquals(head + expected, c.text());
        assertEquals(before, Registry.liveCount(Registry.MPEG));
    }

    /**
     * SMPEG never returns from opening a system stream whose headers end before the first audio or
     * video packet's header and a byte of its data (or whose next bytes are no start code), nor from a
     * bare video stream cut inside or right after its sequence header, and it crashes reading the
     * header of an audio frame it never found when the file ends inside the first audio packet: such
     * files are refused at once, with and without sound, by the face and by the traced native.
     */
    @ParameterizedTest(name = "{0} cut to {1} bytes, then {2} bytes of {3} (0: whole, {3} changed)")
    @CsvSource({
        "av.mpg,    20, 0,    none", // inside the system header
        "av.mpg,    30, 0,    none", // right after it
        "av.mpg,    40, 0,    none", // inside the first packet's header
        "av.mpg,    46, 0,    none", // right after it
        "audio.mpg, 38, 0,    none",
        "audio.mpg, 39, 0,    none", // inside the first audio packet: SMPEG reads a header it never found
        "audio.mpg, 607, 0,   none",
        "audio.mpg, 2047, 0,  none",
        "av.mpg,    2506, 0,  none",
        "video.mpg, 22, 0,    none",
        "green.m1v, 12, 0,    none",
        "av.mpg,    30, 1000, junk", // padded past the headers with bytes that are no start code
        "av.mpg,    30, 5000, zeros",
        "av.mpg,    0,  0,    length", // the first packet's length swallows the first audio packet
    })
    void aMovieCutOrPaddedBeforeItsFirstPacketIsRefusedAtOnce(String name, int cut, int pad, String padding)
            throws Exception {
        byte[] whole = Files.readAllBytes(TestLib.fixture("mpeg/" + name));
        byte[] bytes = java.util.Arrays.copyOf(whole, cut + pad);
        for (int i = cut; i < bytes.length; i++) {
            bytes[i] = padding.equals("junk") ? (byte) (i * 7 + 3) : 0;
        }
        if (padding.equals("length")) {
            bytes = whole.clone();
            bytes[34] = 0x7f; // 32639 bytes where the packet holds 2012
            bytes[35] = 0x7f;
        }
        Path file = dir.resolve("cut-" + name);
        Files.write(file, bytes);
        String path = file.toString();
        int before = Registry.liveCount(Registry.MPEG);
        for (boolean withAudio : new boolean[] {false, true}) {
            SDLException e = assertTimeoutPreemptively(DEADLINE, () -> assertThrows(SDLException.class,
                    () -> MpegPlayer.open(path, withAudio)));
            assertTrue(e.getSdlError().startsWith(path + " is cut or damaged: its MPEG stream "), e.getSdlError());
        }
        int record = new SDLMpegInfo().save(0);
        NativeOutput.Captured<Integer> c = assertTimeoutPreemptively(DEADLINE,
                () -> NativeOutput.call(() -> SDLMpeg.SMPEGNew(path, record, 1)));
        SDLMpegInfo.free(record);
        assertEquals(0, c.value);
        assertTrue(c.text().endsWith("Error: Could not find the beginning of MPEG data\n\n"), c.text());
        assertEquals(before, Registry.liveCount(Registry.MPEG));
    }

    /**
     * SMPEG reads a system stream 16 KB at a time: a first audio packet, or first packet of any
     * kind, of more than 8 KB across byte 16384 left it an audio stream it never parsed (SIGSEGV in
     * GetAudioInfo), whether the length field claims it (up to 64 KB, past what the walk reads) or
     * the packet really is that long. Packets just inside, or 2 KB ones across, still play.
     */
    @ParameterizedTest(name = "{0}: packet at {1} made {2} bytes by {3}")
    @CsvSource({
        "av.mpg, 30,   65535, claim, refused",  // the first video packet, past what the walk reads
        "av.mpg, 30,   65501, claim, refused",
        "av.mpg, 30,   16356, grow,  refused",  // ends 8 bytes past 16384
        "av.mpg, 2048, 20000, claim, refused",  // the first audio packet
        "av.mpg, 2048, 14348, grow,  refused",
        "av.mpg, 30,   16348, grow,  plays",    // ends at 16384
        "av.mpg, 30,   16000, grow,  plays",    // the 2 KB audio packet after it crosses 16384
        "av.mpg, 2048, 14000, claim, plays",
    })
    void aLongFirstPacketAcrossSmpegsFirstReadIsRefused(String name, int at, int length, String how,
            String expected) throws Exception {
        byte[] whole = Files.readAllBytes(TestLib.fixture("mpeg/" + name));
        int old = ((whole[at + 4] & 0xff) << 8) | (whole[at + 5] & 0xff);
        byte[] bytes;
        if (how.equals("grow")) {   // the packet's data really grows (zeros), the rest follows
            bytes = new byte[whole.length + length - old];
            System.arraycopy(whole, 0, bytes, 0, at + 6 + old);
            System.arraycopy(whole, at + 6 + old, bytes, at + 6 + length, whole.length - at - 6 - old);
        } else {
            bytes = whole.clone();
        }
        bytes[at + 4] = (byte) (length >> 8);
        bytes[at + 5] = (byte) length;
        Path file = dir.resolve(how + length + "-" + name);
        Files.write(file, bytes);
        String path = file.toString();
        for (boolean withAudio : new boolean[] {false, true}) {
            if (expected.equals("plays")) {
                try (MpegPlayer movie = assertTimeoutPreemptively(DEADLINE, () -> MpegPlayer.open(path, withAudio))) {
                    assertEquals(path, movie.file());
                }
                continue;
            }
            SDLException e = assertTimeoutPreemptively(DEADLINE, () -> assertThrows(SDLException.class,
                    () -> MpegPlayer.open(path, withAudio)));
            assertTrue(e.getSdlError().startsWith(path + " is cut or damaged: its MPEG stream has a first "), e.getSdlError());
            assertTrue(e.getSdlError().endsWith("packet SMPEG cannot read whole"), e.getSdlError());
        }
    }

    /** Cut later, a file is SMPEG's to judge: it opens it or says it found nothing, and returns. */
    @ParameterizedTest(name = "{0} cut to {1} bytes")
    @CsvSource({"av.mpg, 4096", "av.mpg, 9000", "audio.mpg, 2048", "audio.mpg, 5000", "green.m1v, 13",
            "video.mpg, 44"})
    void aMovieCutAfterItsFirstPacketStartsIsLeftToSmpeg(String name, int cut) throws Exception {
        byte[] whole = Files.readAllBytes(TestLib.fixture("mpeg/" + name));
        Path file = dir.resolve("cut-" + name);
        Files.write(file, java.util.Arrays.copyOf(whole, cut));
        assertTimeoutPreemptively(DEADLINE, () -> {
            try (MpegPlayer movie = MpegPlayer.open(file.toString(), false)) {
                assertEquals(file.toString(), movie.file());
            } catch (SDLException e) {
                // SMPEG's own reason varies with what its decoder reads past the cut (the
                // sanitizer build says "Not a valid MPEG video stream"): the file and a reason.
                String reason = e.getSdlError();
                assertTrue(reason.startsWith(file + ": ") && reason.length() > (file + ": ").length(), reason);
                assertFalse(reason.contains("is cut or damaged"), reason);
            }
        });
    }

    /** The exception MpegPlayer.open throws for file, with nothing printed. */
    static SDLException catchOpen(String file) {
        SDLException[] thrown = new SDLException[1];
        String printed = NativeOutput.capture(() -> thrown[0] = assertThrows(SDLException.class,
                () -> MpegPlayer.open(file, false)));
        assertEquals("", printed, "the face prints nothing");
        return thrown[0];
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({
        "av.mpg,    1, 1, 160",
        "video.mpg, 0, 1, 64",
        "audio.mpg, 1, 0, 0",
        "tone.mp2,  1, 0, 0",
        "green.m1v, 0, 1, 32",
    })
    void systemStreamsAndBareAudioAndVideoStreamsPlay(String name, int audio, int video, int width) {
        String file = TestLib.fixture("mpeg/" + name).toAbsolutePath().toString();
        try (MpegPlayer movie = assertTimeoutPreemptively(DEADLINE, () -> MpegPlayer.open(file, false))) {
            assertEquals(audio, movie.info().m_HasAudio);
            assertEquals(video, movie.info().m_HasVideo);
            assertEquals(width, movie.info().m_Width);
            assertEquals(file, movie.file());
        }
    }

    @Test
    void aPlayerReadsTheFileItOpenedEvenWhenTheNameIsGone() throws Exception {
        assertNotEquals(0, sdl.video.Video.SDLSetVideoMode(64, 48, 32, 0));
        Path movie = dir.resolve("%s%n.mpg");
        Files.copy(TestLib.fixture("mpeg/video.mpg"), movie);
        int s = MpegDisplayTest.surface(64, 48);
        try (MpegPlayer player = MpegPlayer.open(movie.toString(), false)) {
            Files.delete(movie);
            player.setDisplay(s);
            player.play();
            MpegDisplayTest.waitEnd(player.handle());
            // The last frame of the file (blue) came from the open file, read after its name went.
            assertEquals('B', MpegDisplayTest.colour(MpegDisplayTest.pixels(s, 64, 48)[24 * 64 + 32]));
        } finally {
            sdl.video.SDLSurface.freeSurface(s);
        }
    }

    @Test
    void aNameSwappedBetweenMovieAndNothingNeverReachesSmpegAsAName() throws Exception {
        // Another thread keeps moving a movie in and out under a name full of format directives:
        // each open either finds no file or plays the movie.
        Path name = dir.resolve("%n%n%s%s%n.mpg");
        Path aside = dir.resolve("aside.mpg");
        Files.copy(TestLib.fixture("mpeg/video.mpg"), aside);
        AtomicBoolean done = new AtomicBoolean();
        Thread swapper = new Thread(() -> {
            try {
                while (!done.get()) {
                    Files.move(aside, name, StandardCopyOption.ATOMIC_MOVE);
                    Files.move(name, aside, StandardCopyOption.ATOMIC_MOVE);
                }
            } catch (java.io.IOException e) {
                throw new RuntimeException(e);
            }
        });
        swapper.start();
        int played = 0;
        int missing = 0;
        try {
            for (int i = 0; i < 300; i++) {
                try (MpegPlayer p = MpegPlayer.open(name.toString(), false)) {
                    assertEquals(64, p.info().m_Width);
                    played++;
                } catch (SDLException e) {
                    assertEquals("Couldn't open " + name + ": No such file or directory", e.getSdlError());
                    missing++;
                }
            }
        } finally {
            done.set(true);
            swapper.join();
        }
        assertEquals(300, played + missing);
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "closed surface        | the surface is closed",
        "caller's pixels       | the surface draws on pixel memory given by the program",
        "video stopped         | video is not running",
    })
    void aRefusedDisplayNamesTheFileAndTheReason(String kind, String reason) {
        assertNotEquals(0, sdl.video.Video.SDLSetVideoMode(64, 48, 32, 0));
        String file = TestLib.fixture("mpeg/video.mpg").toAbsolutePath().toString();
        int surface = switch (kind) {
            case "closed surface" -> {
                int s = MpegDisplayTest.surface(8, 8);
                sdl.video.SDLSurface.freeSurface(s);
                yield s;
            }
            case "caller's pixels" -> sdl.video.Video.SDLCreateRGBSurfaceFrom(new byte[8 * 8 * 4], 0, 8, 8, 32, 32,
                    0xff0000, 0xff00, 0xff, 0);
            default -> MpegDisplayTest.surface(8, 8);
        };
        try (MpegPlayer movie = MpegPlayer.open(file, false)) {
            if (kind.equals("video stopped")) {
                Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO);
            }
            SDLException[] thrown = new SDLException[1];
            assertEquals("", NativeOutput.capture(
                    () -> thrown[0] = assertThrows(SDLException.class, () -> movie.setDisplay(surface))));
            SDLException e = thrown[0];
            assertTrue(e.getMessage().startsWith("MpegPlayer.setDisplay: cannot show " + file + " on surface "),
                    e.getMessage());
            assertTrue(e.getSdlError().startsWith(reason), e.getSdlError());
        } finally {
            if (!kind.equals("closed surface")) {
                sdl.video.SDLSurface.freeSurface(surface);
            }
        }
    }
}
