package sdl.mpeg;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.IntConsumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.WithSdl;

/** Players, info and version records without sound (sound runs in child VMs: MpegAudioTest). */
@WithSdl(Main.SDL_INIT_VIDEO)
class SDLMpegTest {
    static String fixture(String name) {
        return TestLib.fixture("mpeg/" + name).toAbsolutePath().toString();
    }

    /** Opens a file without sound; returns the player and fills info. */
    static int open(String name, SDLMpegInfo info) {
        int record = info.save(0);
        assertNotEquals(0, record);
        int player = SDLMpeg.SMPEGNew(fixture(name), record, 0);
        info.loadData(record);
        SDLMpegInfo.free(record);
        return player;
    }

    /** Ids of this process's threads. */
    static java.util.Set<String> threads() throws IOException {
        try (Stream<Path> s = Files.list(Path.of("/proc/self/task"))) {
            return s.map(p -> p.getFileName().toString()).collect(java.util.stream.Collectors.toSet());
        }
    }

    @ParameterizedTest
    @CsvSource({
        "video.mpg, 0, 1, 64,  48,  ''",
        "audio.mpg, 1, 0, 0,   0,   MPEG-1 Layer 2 64kbit/s 44100Hz mono",
        "av.mpg,    1, 1, 160, 120, MPEG-1 Layer 2 64kbit/s 44100Hz mono",
    })
    void infoDescribesWhatTheFileHolds(String name, int audio, int video, int w, int h, String audioText)
            throws IOException {
        SDLMpegInfo info = new SDLMpegInfo();
        int player = open(name, info);
        assertNotEquals(0, player);
        assertEquals(audio, info.m_HasAudio);
        assertEquals(video, info.m_HasVideo);
        assertEquals(w, info.m_Width);
        assertEquals(h, info.m_Height);
        assertNotNull(info.m_AudioString, "empty, not null, without sound");
        assertEquals(audioText, info.m_AudioString);
        assertEquals(Files.size(TestLib.fixture("mpeg/" + name)), info.totalSize());
        assertEquals(SDLMpeg.SMPEG_STOPPED, SDLMpeg.SMPEGStatus(player), "not started yet");
        SDLMpeg.SMPEGDelete(player);
    }

    @ParameterizedTest
    @CsvSource({"missing.mpg, true", "text.mpg, false"})
    void anUnplayableFilePrintsItsErrorAndGivesNoPlayer(String name, boolean missing) {
        String file = fixture(name);
        int before = Registry.liveCount(Registry.MPEG);
        SDLMpegInfo info = new SDLMpegInfo();
        int record = info.save(0);
        NativeOutput.Captured<Integer> c = NativeOutput.call(() -> SDLMpeg.SMPEGNew(file, record, 0));
        SDLMpegInfo.free(record);
        assertEquals(0, c.value);
        String head = "--JNI-- SDLMpeg:New Inside \n"
                + "--JNI-- SDLMpeg:New Avant le lancement infoHandle: " + record + " file: " + file + " \n"
                + "--JNI-- SDLMpeg:New Apres le lancement \n"
                + "--JNI-- SDLMpeg:New fileName: " + file + " Error: ";
        if (missing) {
            assertEquals(head + "Couldn't open " + file + "\n", c.text());
        } else {
            // SMPEG's reader thread may not have written its text yet: empty or its message.
            assertTrue(c.text().equals(head + "\n")
                    || c.text().equals(head + "Could not find the beginning of MPEG data\n\n"), c.text());
        }
        assertEquals(before, Registry.liveCount(Registry.MPEG));
        assertThrows(SDLException.class, () -> MpegPlayer.open(file, false));
    }

    @ParameterizedTest
    @ValueSource(strings = {"zero", "freed", "foreign"})
    void withoutAnInfoRecordNoFileIsOpened(String which) {
        int freed = new SDLMpegInfo().save(0);
        SDLMpegInfo.free(freed);
        int version = SDLMpeg.getSMPEGVersion();
        int info = switch (which) {
            case "zero" -> 0;
            case "freed" -> freed;
            default -> version;
        };
        NativeOutput.Captured<Integer> c = NativeOutput.call(() -> SDLMpeg.SMPEGNew(fixture("av.mpg"), info, 0));
        SDLMpegVersion.free(version);
        assertEquals(0, c.value);
        assertEquals("--JNI-- SDLMpeg:New Inside \n", c.text());
    }

    /** Each control with its line for a player handle that names no player. */
    static Stream<Arguments> controls() {
        return Stream.of(
                control("--JNI-- SDLMpeg:enableAudio handle is null\n", h -> SDLMpeg.SMPEGEnableAudio(h, 1)),
                control("--JNI-- SDLMpeg:enableVideo handle is null\n", h -> SDLMpeg.SMPEGEnableVideo(h, 1)),
                control("--JNI-- SDLMpeg:SetVolume handle is null\n", h -> SDLMpeg.SMPEGSetVolume(h, 50)),
                control("--JNI-- SDLMpeg:Loops handle is null\n", h -> SDLMpeg.SMPEGLoop(h, 1)),
                control("--JNI-- SDLMpeg:Seek handle is null\n", h -> SDLMpeg.SMPEGSeek(h, 100)),
                control("--JNI-- SDLMpeg:skip handle is null\n", h -> SDLMpeg.SMPEGSkip(h, 3)),
                control("--JNI-- SDLMpeg:play handle is null\n", SDLMpeg::SMPEGPlay),
                control("--JNI-- SDLMpeg:pause handle is null\n", SDLMpeg::SMPEGPause),
                control("--JNI-- SDLMpeg:Status handle is null\n",
                        h -> assertEquals(SDLMpeg.STATUS_NO_PLAYER, SDLMpeg.SMPEGStatus(h))),
                control("--JNI-- SDLMpeg:setDisplay handle is null\n",
                        h -> assertEquals(-1, SDLMpeg.SMPEGSetDisplay(h, 0))),
                control("--JNI-- SDLMpeg:lockDisplay handle is null\n",
                        h -> assertEquals(-1, SDLMpeg.SMPEGLockDisplay(h))),
                control("--JNI-- SDLMpeg:unlockDisplay handle is null\n",
                        h -> assertEquals(-1, SDLMpeg.SMPEGUnlockDisplay(h))),
                control("--JNI-- SDLMpeg:scaleXY handle is null\n", h -> SDLMpeg.SMPEGScaleXY(h, 10, 10)),
                control("--JNI-- SDLMpeg:move handle is null\n", h -> SDLMpeg.SMPEGMove(h, 1, 1)),
                control("--JNI-- SDLMpeg:stop handle is null\n", SDLMpeg::SMPEGStop),
                control("--JNI-- SDLMpeg:rewind handle is null\n", SDLMpeg::SMPEGRewind),
                control("--JNI-- SDLMpeg:getInfo handle is null\n", h -> {
                    int info = new SDLMpegInfo().save(0);
                    assertEquals(-1, SDLMpeg.SMPEGGetInfo(h, info));
                    SDLMpegInfo.free(info);
                }),
                control("--JNI-- SDLMpeg:delete handle is null\n", SDLMpeg::SMPEGDelete));
    }

    private static Arguments control(String line, IntConsumer call) {
        return Arguments.of(line.substring(16, line.indexOf(' ', 16)), line, call);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("controls")
    void aControlWithoutAPlayerPrintsItsLineAndDoesNothing(String name, String line, IntConsumer call) {
        SDLMpegInfo info = new SDLMpegInfo();
        int deleted = open("video.mpg", info);
        SDLMpeg.SMPEGDelete(deleted);
        int foreign = SDLMpeg.getSMPEGVersion();
        for (int h : new int[] {0, deleted, foreign}) {
            assertEquals(line, NativeOutput.capture(() -> call.accept(h)), "handle " + h);
        }
        SDLMpegVersion v = new SDLMpegVersion();
        v.loadData(foreign);
        assertEquals("0.4.0", v.toString(), "a foreign handle is left as it was");
        SDLMpegVersion.free(foreign);
    }

    @Test
    void deleteEndsThePlayersThreadsAndRevokesItsHandle() throws Exception {
        int liveBefore = Registry.liveCount(Registry.MPEG);
        java.util.Set<String> before = threads();
        SDLMpegInfo info = new SDLMpegInfo();
        int player = open("av.mpg", info);
        SDLMpeg.SMPEGPlay(player);
        Thread.sleep(200);
        // New threads named like this one (threads inherit their creator's name; the VM's own
        // helper threads have names of their own).
        String mine = Files.readString(Path.of("/proc/thread-self/comm"));
        java.util.Set<String> players = threads();
        players.removeAll(before);
        players.removeIf(tid -> {
            try {
                return !Files.readString(Path.of("/proc/self/task", tid, "comm")).equals(mine);
            } catch (IOException gone) {
                return true;
            }
        });
        assertTrue(players.size() > 0, "the player runs threads of its own");
        assertEquals(SDLMpeg.SMPEG_PLAYING, SDLMpeg.SMPEGStatus(player));
        assertEquals("", NativeOutput.capture(() -> SDLMpeg.SMPEGDelete(player)));
        assertEquals(liveBefore, Registry.liveCount(Registry.MPEG));
        long deadline = System.nanoTime() + 60_000_000_000L;
        java.util.Set<String> left = threads();
        left.retainAll(players);
        while (!left.isEmpty() && System.nanoTime() < deadline) {
            Thread.sleep(20);
            left = threads();
            left.retainAll(players);
        }
        assertEquals(java.util.Set.of(), left, "no thread of the player is left");
        assertEquals("--JNI-- SDLMpeg:Status handle is null\n",
                NativeOutput.capture(() -> assertEquals(-2, SDLMpeg.SMPEGStatus(player))));
    }

    @Test
    void theDisplayLockNestsAndBelongsToTheThreadThatTookIt() throws Exception {
        SDLMpegInfo info = new SDLMpegInfo();
        int player = open("video.mpg", info);
        assertEquals(-1, SDLMpeg.SMPEGUnlockDisplay(player), "not held");
        assertEquals(0, SDLMpeg.SMPEGLockDisplay(player));
        assertEquals(0, SDLMpeg.SMPEGLockDisplay(player));
        int[] other = new int[2];
        java.util.concurrent.CountDownLatch locked = new java.util.concurrent.CountDownLatch(1);
        Thread t = new Thread(() -> {
            other[0] = SDLMpeg.SMPEGUnlockDisplay(player);
            other[1] = SDLMpeg.SMPEGLockDisplay(player);
            locked.countDown();
            SDLMpeg.SMPEGUnlockDisplay(player);
        });
        t.start();
        assertFalse(locked.await(300, java.util.concurrent.TimeUnit.MILLISECONDS), "held by this thread");
        assertEquals(0, SDLMpeg.SMPEGUnlockDisplay(player));
        assertFalse(locked.await(200, java.util.concurrent.TimeUnit.MILLISECONDS), "still held once");
        assertEquals(0, SDLMpeg.SMPEGUnlockDisplay(player));
        assertTrue(locked.await(10, java.util.concurrent.TimeUnit.SECONDS), "free once both holds are given back");
        t.join();
        assertEquals(-1, other[0], "another thread cannot give back this thread's hold");
        assertEquals(0, other[1]);
        assertEquals(-1, SDLMpeg.SMPEGUnlockDisplay(player));
        SDLMpeg.SMPEGDelete(player);
    }

    @Test
    void withoutSoundOutputAFileWithSoundStaysPlayingUntilItsAudioIsTurnedOff() throws Exception {
        SDLMpegInfo info = new SDLMpegInfo();
        int player = open("audio.mpg", info);
        SDLMpeg.SMPEGPlay(player);
        Thread.sleep(1500); // longer than the file
        assertEquals(SDLMpeg.SMPEG_PLAYING, SDLMpeg.SMPEGStatus(player));
        SDLMpeg.SMPEGStop(player);
        assertEquals(SDLMpeg.SMPEG_STOPPED, SDLMpeg.SMPEGStatus(player));
        SDLMpeg.SMPEGDelete(player);
    }

    @Test
    void aVideoWithoutDisplayStopsAtOnce() throws Exception {
        SDLMpegInfo info = new SDLMpegInfo();
        int player = open("video.mpg", info);
        SDLMpeg.SMPEGPlay(player);
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (SDLMpeg.SMPEGStatus(player) == SDLMpeg.SMPEG_PLAYING && System.nanoTime() < deadline) {
            Thread.sleep(10);
        }
        assertEquals(SDLMpeg.SMPEG_STOPPED, SDLMpeg.SMPEGStatus(player));
        SDLMpeg.SMPEGDelete(player);
    }

    @Test
    void versionIsTheInterfaceVersion() {
        assertEquals("0.4.0", SDLMpegVersion.smpeg().toString());
        int h = SDLMpeg.getSMPEGVersion();
        int h2 = SDLMpeg.getSMPEGVersion();
        assertNotEquals(h, h2, "a new record each call");
        SDLMpegVersion v = new SDLMpegVersion();
        v.loadData(h);
        assertEquals(0, v.m_Major);
        assertEquals(4, v.m_Minor);
        assertEquals(0, v.m_Patch);
        SDLMpegVersion.free(h);
        SDLMpegVersion.free(h2);
    }

    @Test
    void versionRecordsRoundTripAllByteValues() {
        int before = Registry.liveCount(Registry.MPEG_VERSION);
        SDLMpegVersion v = new SDLMpegVersion();
        v.m_Major = 1;
        v.m_Minor = 2;
        v.m_Patch = 3;
        int h = v.save(0);
        assertNotEquals(0, h);
        SDLMpegVersion back = new SDLMpegVersion();
        back.loadData(h);
        assertEquals("1.2.3", back.toString());
        v.m_Major = (byte) 255;
        v.m_Minor = (byte) 128;
        v.m_Patch = 0;
        assertEquals(h, v.save(h), "saving into a record keeps its handle");
        back.loadData(h);
        assertEquals("255.128.0", back.toString());
        SDLMpegVersion.free(h);
        SDLMpegVersion.free(h);
        // A freed or foreign handle: save makes and writes nothing, load reads nothing.
        int info = new SDLMpegInfo().save(0);
        for (int bad : new int[] {h, info}) {
            assertEquals(0, v.save(bad));
            back.loadData(bad);
            assertEquals("255.128.0", back.toString());
        }
        SDLMpegInfo.free(info);
        assertEquals(before, Registry.liveCount(Registry.MPEG_VERSION));
    }

    @Test
    void savingAnInfoRecordKeepsTheTextThePlayerWrote() {
        SDLMpegInfo info = new SDLMpegInfo();
        int record = info.save(0);
        int player = SDLMpeg.SMPEGNew(fixture("av.mpg"), record, 0);
        SDLMpeg.SMPEGDelete(player);
        info.loadData(record);
        String text = info.m_AudioString;
        assertTrue(text.startsWith("MPEG-1 Layer 2"), text);
        info.m_AudioString = "changed in Java";
        info.m_Width = 7;
        info.m_CurrentFps = 12.5;
        info.m_TotalSize = -2; // 4294967294 bytes
        assertEquals(record, info.save(record));
        SDLMpegInfo back = new SDLMpegInfo();
        back.loadData(record);
        assertEquals(text, back.m_AudioString);
        assertEquals(7, back.m_Width);
        assertEquals(12.5, back.m_CurrentFps);
        assertEquals(4294967294L, back.totalSize());
        SDLMpegInfo.free(record);
        assertEquals(0, info.save(record), "a freed record is not written");
        SDLMpegInfo fresh = new SDLMpegInfo();
        int empty = fresh.save(0);
        fresh.loadData(empty);
        assertEquals("", fresh.m_AudioString, "a new record starts zero-filled");
        SDLMpegInfo.free(empty);
    }

    @Test
    void theJavaFaceOpensReportsAndClosesOnce() {
        int before = Registry.liveCount(Registry.MPEG);
        MpegPlayer movie = MpegPlayer.open(fixture("video.mpg"), false);
        assertEquals(64, movie.info().m_Width);
        assertEquals(SDLMpeg.SMPEG_STOPPED, movie.status());
        assertEquals(before + 1, Registry.liveCount(Registry.MPEG));
        movie.close();
        movie.close();
        assertEquals(before, Registry.liveCount(Registry.MPEG));
        assertThrows(IllegalStateException.class, movie::play);
    }
}
