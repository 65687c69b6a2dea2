package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.OptionalInt;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;

/** Groups, finished notifications and the failures of the SDL_mixer face, on the dummy driver. */
class MixerFaceTest {
    static final int S16 = SDLAudioSpec.AUDIO_S16SYS;

    @TempDir
    static Path files;

    AudioDevice device;
    int buffersBefore;

    static String fixture(String name) {
        return TestLib.fixture(name).toString();
    }

    @BeforeEach
    void start() {
        buffersBefore = Registry.liveCount(Registry.SAMPLE_BUFFER);
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_AUDIO));
        device = AudioDevice.open(22050, S16, 2, 512, 4);
    }

    @AfterEach
    void stop() {
        device.close();
        Main.SDLQuit();
        assertEquals(buffersBefore, Registry.liveCount(Registry.SAMPLE_BUFFER), "every sound freed");
        assertEquals(0, Music.nLiveCount(), "every music freed");
    }

    @Test
    void aBusyGroupGivesUpItsOldestChannelOnlyWhenAsked() throws InterruptedException {
        try (Sound s = device.load(fixture("audio/stereo16.wav"))) {
            device.pause(); // nothing ends meanwhile
            device.group(2, 3, 5);
            assertEquals(2, device.groupSize(5));
            assertEquals(OptionalInt.of(2), device.idleChannel(5));
            assertEquals(OptionalInt.empty(), device.oldestChannel(5), "nothing plays yet");
            assertEquals(OptionalInt.of(2), device.playInGroup(5, false, s, 100, -1));
            Thread.sleep(5); // SDL_mixer orders channels by their start in milliseconds
            assertEquals(OptionalInt.of(3), device.playInGroup(5, false, s, 100, -1));
            assertEquals(OptionalInt.empty(), device.playInGroup(5, false, s, 100, -1), "the group is busy");
            assertEquals(OptionalInt.of(2), device.oldestChannel(5));
            assertEquals(OptionalInt.of(3), device.newestChannel(5));
            assertEquals(OptionalInt.of(2), device.playInGroup(5, true, s, 100, -1), "the oldest is taken");
            assertEquals(OptionalInt.of(0), device.play(s, 1, -1), "channels outside the group are idle");
            assertEquals(2, device.reserveChannels(2));
            assertEquals(OptionalInt.empty(), device.play(s, 1, -1), "the idle channel 1 is reserved");
            assertEquals(1, device.play(1, s, 1, -1), "a reserved channel plays when named");
            device.stopGroup(5);
            assertFalse(device.isPlaying(2) || device.isPlaying(3));
            assertTrue(device.isPlaying(0) && device.isPlaying(1));
            device.stopAll();
        }
    }

    @Test
    void finishedChannelsAndMusicAreToldOnTheProgramsThread() throws InterruptedException {
        try (Sound s = device.load(fixture("audio/mono8.wav"));
                Music m = device.loadMusic(fixture("audio/tone44k.mp2"))) {
            assertEquals(Music.Type.MP3_MAD, m.type());
            device.pause();
            int once = device.play(s, 100, 0).getAsInt();
            int stopped = device.play(s, 100, -1).getAsInt();
            device.playMusic(m, 0);
            device.stop(stopped);
            device.resume();
            List<AudioDevice.Finished> seen = new ArrayList<>();
            Thread me = Thread.currentThread();
            long deadline = System.nanoTime() + 20_000_000_000L;
            while (seen.size() < 3 && System.nanoTime() < deadline) {
                device.drainFinished(f -> {
                    assertEquals(me, Thread.currentThread());
                    seen.add(f);
                });
                Thread.sleep(5);
            }
            assertEquals(List.of(new AudioDevice.Finished(stopped)), seen.subList(0, 1), "the stop is told first");
            assertTrue(seen.contains(new AudioDevice.Finished(once)), seen.toString());
            assertTrue(seen.stream().anyMatch(AudioDevice.Finished::isMusic), seen.toString());
            assertFalse(device.isMusicPlaying());
        }
    }

    @Test
    void musicPausesResumesRewindsMovesAndFades() throws InterruptedException {
        try (Music m = device.loadMusic(fixture("audio/tone44k.mp2"))) {
            assertFalse(device.isMusicPlaying());
            device.setMusicVolume(40);
            assertEquals(40, device.musicVolume());
            device.playMusic(m, -1);
            assertTrue(device.isMusicPlaying());
            device.pauseMusic();
            assertTrue(device.isMusicPlaying(), "paused music still plays");
            device.resumeMusic();
            device.rewindMusic();
            device.setMusicPosition(0.5);
            device.stopMusic();
            assertFalse(device.isMusicPlaying());
            device.playMusic(m, 0, 30, 0.25);
            assertTrue(device.isMusicPlaying(), "faded in from a position");
            device.fadeOutMusic(40);
            long deadline = System.nanoTime() + 20_000_000_000L;
            while (device.isMusicPlaying() && System.nanoTime() < deadline) {
                Thread.sleep(5);
            }
            assertFalse(device.isMusicPlaying(), "the fade out ends the music");
            assertEquals(40, device.musicVolume(), "a fade leaves the volume as it was");
        }
    }

    @Test
    void aMovieWhoseSoundTheOpenDeviceCannotPlayIsRefused() {
        device.close();
        device = AudioDevice.open(48000, S16, 2, 512, 2);
        String movie = fixture("mpeg/audio.mpg");
        SDLException e = assertThrows(SDLException.class, () -> sdl.mpeg.MpegPlayer.open(movie, true));
        assertEquals(movie + ": the movie's sound is 44100 Hz; the open audio device plays 48000 Hz, format 0x8010,"
                + " 2 channels (SMPEG plays signed 16-bit mono or stereo at the stream's rate or half of it)",
                e.getSdlError());
        try (sdl.mpeg.MpegPlayer silent = sdl.mpeg.MpegPlayer.open(movie, false)) {
            assertFalse(silent.isPlaying(), "without its sound the movie opens");
        }
        assertEquals(AudioStatus.PLAYING, AudioDevice.status(), "the device plays on");
    }

    static Path file(String name, byte[] bytes) {
        try {
            return Files.write(files.resolve(name), bytes);
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
    }

    static Stream<Arguments> refusals() {
        String cutOgg = file("cut.ogg", "OggS\0\2garbage that is no Vorbis stream".getBytes(StandardCharsets.US_ASCII))
                .toString();
        String text = file("notes.txt", "not a sound at all".getBytes(StandardCharsets.US_ASCII)).toString();
        String flac = files.resolve("tone.flac").toString();
        try {
            Process p = new ProcessBuilder("sox", "-n", "-r", "22050", "-c", "1", "-b", "16", flac, "synth", "0.2",
                    "sine", "300").redirectErrorStream(true).start();
            p.getInputStream().readAllBytes();
            p.waitFor();
        } catch (IOException | InterruptedException e) {
            throw new IllegalStateException(e);
        }
        String cutAiff = file("cut.aiff", "FORM\0\0\0\4AIFF".getBytes(StandardCharsets.US_ASCII)).toString();
        return Stream.of(
                Arguments.of("a sound of no known format", (Consumer<AudioDevice>) d -> d.load(text),
                        SDLException.class, "Sound.load(" + text + ") failed: Unrecognized sound file type"
                                + " (not WAV, OGG, FLAC, VOC or AIFF)"),
                Arguments.of("an OGG that holds no Vorbis", (Consumer<AudioDevice>) d -> d.load(cutOgg),
                        SDLException.class, "Sound.load(" + cutOgg + ") failed: OGG bitstream is not valid Vorbis stream!"),
                Arguments.of("a FLAC (SDL_mixer 1.2.12 with libFLAC 1.4 reads none)",
                        (Consumer<AudioDevice>) d -> d.load(flac), SDLException.class,
                        "Sound.load(" + flac + ") failed: Unable to process FLAC file."),
                Arguments.of("a cut AIFF", (Consumer<AudioDevice>) d -> d.load(cutAiff),
                        SDLException.class, null),
                Arguments.of("music of no known format", (Consumer<AudioDevice>) d -> d.loadMusic(text),
                        SDLException.class, "AudioDevice.loadMusic(" + text + ") failed: " + text
                                + ": Module format not recognized"),
                Arguments.of("music that is a directory", (Consumer<AudioDevice>) d -> d.loadMusic(files.toString()),
                        SDLException.class, "AudioDevice.loadMusic(" + files + ") failed: " + files
                                + " is not a regular file"),
                Arguments.of("a closed music", (Consumer<AudioDevice>) d -> {
                    Music m = d.loadMusic(fixture("audio/tone44k.mp2"));
                    m.close();
                    d.playMusic(m, 0);
                }, IllegalStateException.class, "Music is closed"),
                Arguments.of("music of a device that closed", (Consumer<AudioDevice>) d -> {
                    Music m = d.loadMusic(fixture("audio/tone44k.mp2"));
                    SDLAudio.SDLCloseAudio();
                    try {
                        m.type();
                    } finally {
                        m.close(); // does nothing more
                    }
                }, SDLException.class, "Music.type(" + fixture("audio/tone44k.mp2") + ") failed: The music is closed"),
                Arguments.of("a position with no music", (Consumer<AudioDevice>) d -> d.setMusicPosition(1),
                        SDLException.class, "AudioDevice.setMusicPosition(1.0) failed: No music is playing"),
                Arguments.of("a panning out of range", (Consumer<AudioDevice>) d -> d.setPanning(0, 256, 0),
                        IllegalArgumentException.class, "left 256: 0 to 255"),
                Arguments.of("a placement of no channel", (Consumer<AudioDevice>) d -> d.setDistance(7, 3),
                        IllegalArgumentException.class, "channel 7: the device mixes channels 0 to 3"),
                Arguments.of("too many reserved", (Consumer<AudioDevice>) d -> d.reserveChannels(5),
                        IllegalArgumentException.class, "reserve 5 of 4 channels"),
                Arguments.of("a group backwards", (Consumer<AudioDevice>) d -> d.group(3, 1, 0),
                        IllegalArgumentException.class, "channels 3 to 1"),
                Arguments.of("music loops below -1", (Consumer<AudioDevice>) d -> {
                    try (Music m = d.loadMusic(fixture("audio/tone44k.mp2"))) {
                        d.playMusic(m, -2);
                    }
                }, IllegalArgumentException.class, "loops -2: 0 or more, or -1 for ever"),
                Arguments.of("a negative music position", (Consumer<AudioDevice>) d -> {
                    try (Music m = d.loadMusic(fixture("audio/tone44k.mp2"))) {
                        d.playMusic(m, 0, 0, -1);
                    }
                }, IllegalArgumentException.class, "fade in of 0 ms at -1.0: 0 or more for both"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusals")
    void failuresNameTheFileAndTheReasonAndLeaveNothing(String what, Consumer<AudioDevice> call,
            Class<? extends Throwable> type, String message) {
        String out = NativeOutput.capture(() -> {
            Throwable t = assertThrows(type, () -> call.accept(device));
            if (message != null) {
                assertEquals(message, t.getMessage());
            } else {
                assertTrue(t.getMessage().startsWith("Sound.load("), t.getMessage());
            }
        });
        assertEquals("", out, "the face prints nothing");
    }
}
