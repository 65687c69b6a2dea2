package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Optional;
import java.util.OptionalInt;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;

/** The device face on SDL's dummy driver: what it grants, its channels, and how it fails. */
class AudioDeviceTest {
    static final int S16 = SDLAudioSpec.AUDIO_S16SYS;

    AudioDevice device;
    int buffersBefore;

    static String fixture(String name) {
        return TestLib.fixture(name).toString();
    }

    static void waitFor(String what, java.util.function.BooleanSupplier condition) {
        long deadline = System.nanoTime() + 20_000_000_000L;
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline) {
                throw new AssertionError("timed out waiting for " + what);
            }
            SDLAudioDeviceTest.sleep(5);
        }
    }

    @BeforeEach
    void start() {
        buffersBefore = Registry.liveCount(Registry.SAMPLE_BUFFER);
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_AUDIO));
    }

    @AfterEach
    void stop() {
        if (device != null) {
            device.close();
        }
        SDLAudio.SDLCloseAudio();
        Main.SDLQuit();
        assertEquals(buffersBefore, Registry.liveCount(Registry.SAMPLE_BUFFER), "every sound freed");
    }

    AudioDevice open(int mixChannels) {
        device = AudioDevice.open(22050, S16, 2, 512, mixChannels);
        return device;
    }

    @Test
    void theDeviceReportsWhatSdlGrantedAndItsStatus() {
        assertEquals(AudioStatus.STOPPED, AudioDevice.status());
        assertEquals(Optional.of("dummy"), AudioDevice.driverName());
        open(4);
        assertEquals(new AudioSpec(22050, S16, 2, 0, 512, 2048), device.spec());
        assertEquals(4, device.channels());
        assertEquals(AudioStatus.PLAYING, AudioDevice.status(), "the device starts playing");
        device.pause();
        assertEquals(AudioStatus.PAUSED, AudioDevice.status());
        device.resume();
        waitFor("buffers", () -> device.buffersMixed() > 3);
        device.close();
        assertEquals(AudioStatus.STOPPED, AudioDevice.status());
        Main.SDLQuit();
        assertEquals(Optional.empty(), AudioDevice.driverName(), "no driver while audio is down");
    }

    @Test
    void channelsPlayStopPauseAndKeepTheirVolume() {
        open(3);
        try (Sound s = device.load(fixture("audio/stereo16.wav"))) {
            assertEquals(new AudioSpec(22050, S16, 2, 0, 512, 2048), s.spec());
            device.pause();
            assertEquals(OptionalInt.of(0), device.play(s, 100, -1), "first idle channel");
            assertEquals(OptionalInt.of(1), device.play(s, 50, -1));
            assertEquals(2, device.play(2, s, 128, 0));
            assertEquals(2, device.play(2, s, 7, -1), "a given channel is replaced");
            assertEquals(OptionalInt.empty(), device.play(s, 10, 0), "every channel is busy");
            assertEquals(7, device.volume(2));
            device.setVolume(1, 0);
            assertEquals(0, device.volume(1));
            device.pause(0);
            assertTrue(device.isPlaying(0), "a paused channel still has its sound");
            device.stop(1);
            assertFalse(device.isPlaying(1));
            device.resume();
            device.resume(0);
            long b = device.buffersMixed();
            waitFor("buffers", () -> device.buffersMixed() > b + 20);
            assertTrue(device.isPlaying(0) && device.isPlaying(2), "looping sounds go on");
            device.stopAll();
            for (int c = 0; c < 3; c++) {
                assertFalse(device.isPlaying(c));
            }
            int once = device.play(s, 128, 0).getAsInt();
            waitFor("a sound played once to end", () -> !device.isPlaying(once));
            int faded = device.play(s, 128, -1).getAsInt();
            device.fadeOut(faded, 50);
            waitFor("the fade to end the channel", () -> !device.isPlaying(faded));
            Sound other = device.load(fixture("audio/stereo16.wav"));
            int closed = device.play(other, 128, -1).getAsInt();
            other.close();
            waitFor("a closed sound to end its channel", () -> !device.isPlaying(closed));
        }
    }

    static Stream<Arguments> refusals() {
        Consumer<AudioDevice> none = d -> {};
        return Stream.of(
                Arguments.of("channel out of range", (Consumer<AudioDevice>) d -> d.stop(4),
                        IllegalArgumentException.class, "channel 4: the device mixes channels 0 to 3"),
                Arguments.of("volume too high", (Consumer<AudioDevice>) d -> d.setVolume(0, 129),
                        IllegalArgumentException.class, "volume 129: 0 to 128"),
                Arguments.of("loops below -1", (Consumer<AudioDevice>) d -> {
                    try (Sound s = d.load(fixture("audio/stereo16.wav"))) {
                        d.play(s, 1, -2);
                    }
                }, IllegalArgumentException.class, "loops -2: 0 or more, or -1 for ever"),
                Arguments.of("a sound of another format", (Consumer<AudioDevice>) d -> {
                    try (Sound s = Sound.load(fixture("audio/stereo16.wav"), new AudioSpec(11025, S16, 1, 0, 0, 0))) {
                        d.play(s, 1, 0);
                    }
                }, IllegalArgumentException.class, "the sound is 11025 Hz, format 0x8010, 1 channel, 0 samples (0 bytes);"
                        + " the device plays 22050 Hz, format 0x8010, 2 channels, 512 samples (2048 bytes)"),
                Arguments.of("a closed sound", (Consumer<AudioDevice>) d -> {
                    Sound s = d.load(fixture("audio/stereo16.wav"));
                    s.close();
                    d.play(s, 1, 0);
                }, IllegalStateException.class, "Sound is closed"),
                Arguments.of("a missing file", (Consumer<AudioDevice>) d -> d.load("/nonexistent/x.wav"),
                        SDLException.class, "Sound.load(/nonexistent/x.wav) failed: Couldn't open /nonexistent/x.wav"),
                Arguments.of("a WAV SDL cannot read", (Consumer<AudioDevice>) d -> d.load(fixture("audio/float32.wav")),
                        SDLException.class, "Sound.load(" + fixture("audio/float32.wav")
                                + ") failed: Unknown WAVE data format: 0x0003"),
                Arguments.of("a rate SDL cannot convert", (Consumer<AudioDevice>) d -> d.load(fixture("audio/rate100.wav")),
                        SDLException.class, "Sound.load(" + fixture("audio/rate100.wav") + ") failed: Unsupported audio"
                                + " conversion from 100 Hz, 1 channels to 22050 Hz, 2 channels"),
                Arguments.of("missing music", (Consumer<AudioDevice>) d -> d.playMusic("/nonexistent/m.mp2", 1, 0),
                        SDLException.class, "AudioDevice.playMusic(/nonexistent/m.mp2) failed: Couldn't open"
                                + " /nonexistent/m.mp2: No such file or directory"),
                Arguments.of("music that is text", (Consumer<AudioDevice>) d -> d.playMusic(fixture("mpeg/text.mpg"), 1, 0),
                        SDLException.class, "AudioDevice.playMusic(" + fixture("mpeg/text.mpg") + ") failed: "
                                + fixture("mpeg/text.mpg") + ": Unrecognized music format (no ID3 tag or MPEG audio frame at its start)"),
                Arguments.of("music from a device file", (Consumer<AudioDevice>) d -> d.playMusic("/dev/zero", 1, 0),
                        SDLException.class, "AudioDevice.playMusic(/dev/zero) failed: /dev/zero is not a regular file"),
                Arguments.of("music looping below -1", (Consumer<AudioDevice>) d -> d.playMusic(fixture("audio/tone44k.mp2"), 1, -2),
                        IllegalArgumentException.class, "loops -2: 0 or more, or -1 for ever"),
                Arguments.of("a second device", (Consumer<AudioDevice>) d -> AudioDevice.open(22050, S16, 2, 512, 1),
                        SDLException.class, "AudioDevice.open(22050 Hz, format 0x8010, 2 channels, 512 samples, 1 mix"
                                + " channels) failed: The audio device is already open by another AudioDevice"),
                Arguments.of("a device after the device was closed under it", (Consumer<AudioDevice>) d -> {
                    SDLAudio.SDLCloseAudio();
                    d.setVolume(0, 1);
                }, SDLException.class, "AudioDevice.setVolume(0) failed: The audio device is closed"),
                Arguments.of("a device after SDL quit", (Consumer<AudioDevice>) d -> {
                    Main.SDLQuit();
                    d.isPlaying(0);
                }, SDLException.class, "AudioDevice.isPlaying(0) failed: The audio device is closed"),
                Arguments.of("a closed device", (Consumer<AudioDevice>) d -> {
                    d.close();
                    d.stopAll();
                }, IllegalStateException.class, "AudioDevice is closed"),
                Arguments.of("nothing wrong", none, null, null));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusals")
    void failuresSayWhatFailedAndWhyAndPrintNothing(String what, Consumer<AudioDevice> call,
            Class<? extends Throwable> type, String message) {
        open(4);
        String out = NativeOutput.capture(() -> {
            if (type == null) {
                call.accept(device);
                return;
            }
            Throwable t = assertThrows(type, () -> call.accept(device));
            assertEquals(message, t.getMessage());
        });
        assertEquals("", out, "the face prints nothing");
        if (!device.isClosed() && AudioDevice.status() != AudioStatus.STOPPED) {
            try (Sound s = device.load(fixture("audio/stereo16.wav"))) {
                int c = device.play(s, 1, -1).getAsInt();
                assertTrue(device.isPlaying(c), "the device still works");
                device.stopAll();
            }
        }
    }

    @Test
    void aSynthRunsOnTheAudioThreadAndMayCloseItsOwnDevice() {
        open(2);
        java.util.concurrent.atomic.AtomicInteger calls = new java.util.concurrent.atomic.AtomicInteger();
        java.util.concurrent.atomic.AtomicReference<String> refused = new java.util.concurrent.atomic.AtomicReference<>();
        Thread test = Thread.currentThread();
        device.setSynth(buffer -> {
            if (calls.incrementAndGet() == 2) {
                throw new IllegalStateException("kept, not printed");
            }
            if (calls.get() == 4) {
                assertEquals(2048, buffer.length);
                assertNotEquals(test, Thread.currentThread());
                try {
                    device.setSynth(null);
                } catch (SDLException e) {
                    refused.set(e.getMessage());
                }
                device.close(); // finished by another thread: closing waits for this one
            }
        });
        String out = NativeOutput.capture(() ->
                waitFor("the device to close itself", () -> AudioDevice.status() == AudioStatus.STOPPED));
        assertEquals("", out);
        assertEquals("kept, not printed", device.synthFailure().orElseThrow().getMessage());
        assertEquals("AudioDevice.setSynth failed: The audio callback cannot be changed inside itself", refused.get());
        assertTrue(device.isClosed());
    }

    @Test
    void everyMethodOfADeviceClosedUnderItSaysSo() {
        open(2);
        try (Sound s = device.load(fixture("audio/stereo16.wav"))) {
            SDLAudio.SDLCloseAudio();
            Map<String, Runnable> calls = new LinkedHashMap<>();
            calls.put("AudioDevice.play(channel -1)", () -> device.play(s, 1, 0));
            calls.put("AudioDevice.playMusic(" + fixture("audio/tone44k.mp2") + ")",
                    () -> device.playMusic(fixture("audio/tone44k.mp2"), 1, 0));
            calls.put("AudioDevice.stop(1)", () -> device.stop(1));
            calls.put("AudioDevice.stopAll", () -> device.stopAll());
            calls.put("AudioDevice.pause(0)", () -> device.pause(0));
            calls.put("AudioDevice.resume(0)", () -> device.resume(0));
            calls.put("AudioDevice.pause", () -> device.pause());
            calls.put("AudioDevice.resume", () -> device.resume());
            calls.put("AudioDevice.volume(0)", () -> device.volume(0));
            calls.put("AudioDevice.fadeOut(0)", () -> device.fadeOut(0, 10));
            calls.put("AudioDevice.buffersMixed", () -> device.buffersMixed());
            calls.put("AudioDevice.setSynth", () -> device.setSynth(b -> {}));
            String out = NativeOutput.capture(() -> calls.forEach((what, call) -> {
                SDLException e = assertThrows(SDLException.class, call::run, what);
                assertEquals(what + " failed: The audio device is closed", e.getMessage());
                assertEquals("The audio device is closed", e.getSdlError());
            }));
            assertEquals("", out);
            device.close(); // does nothing more, throws nothing
        }
        SDLException e = assertThrows(SDLException.class, () -> Sound.load(fixture("audio/stereo16.wav"), 0));
        assertEquals("Sound.load(" + fixture("audio/stereo16.wav") + ") failed: no audio spec record 0", e.getMessage());
    }

    @Test
    void theFixedNativesAndTheFaceShareOneDevice() {
        int desired = new SDLAudioSpec(22050, S16, 2, 512).saveSDLAudioSpec(0);
        try {
            open(2);
            NativeOutput.Captured<Integer> r = NativeOutput.call(() -> new SDLAudio().SDLOpenDevice(desired));
            assertEquals(0, r.value, "SDLOpenDevice fails while the face holds the device");
            assertEquals("Audio device is already opened", Main.SDLGetError());
            device.close();
            int obtained = NativeOutput.call(() -> new SDLAudio().SDLOpenDevice(desired)).value;
            assertNotEquals(0, obtained);
            SDLAudioSpec.freeSDLAudioSpec(obtained);
            SDLException e = assertThrows(SDLException.class, () -> AudioDevice.open(22050, S16, 2, 512, 2));
            assertTrue(e.getMessage().endsWith("failed: The audio device is already open through SDLAudio"),
                    e.getMessage());
            SDLAudio.SDLCloseAudio();
            // An MPEG player with its sound opens SDL's device itself.
            try (sdl.mpeg.MpegPlayer movie = sdl.mpeg.MpegPlayer.open(fixture("mpeg/audio.mpg"), true)) {
                assertNotEquals(0, movie.handle());
                assertNotEquals(AudioStatus.STOPPED, AudioDevice.status());
                e = assertThrows(SDLException.class, () -> AudioDevice.open(22050, S16, 2, 512, 2));
                assertTrue(e.getMessage().endsWith(
                        "failed: The audio device is already open (an MPEG player with sound holds it)"), e.getMessage());
            }
            SDLAudio.SDLCloseAudio();
            device = AudioDevice.open(22050, S16, 2, 512, 2);
        } finally {
            SDLAudioSpec.freeSDLAudioSpec(desired);
        }
    }

    @Test
    void openRefusesFormatsAndSizesThatSdlMishandles() {
        int[][] rows = {
            // rate, format, channels, samples, mix channels
            {0, S16, 2, 512, 1}, {-5, S16, 2, 512, 1}, {2_000_000, S16, 2, 512, 1}, {10, S16, 2, 512, 1},
            {22050, 0x1234, 2, 512, 1}, {22050, S16, 3, 512, 1}, {22050, S16, 2, 0, 1}, {22050, S16, 2, 70000, 1},
            {22050, S16, 2, 512, 0}, {22050, S16, 2, 512, 65},
        };
        for (int[] r : rows) {
            SDLException e = assertThrows(SDLException.class, () -> AudioDevice.open(r[0], r[1], r[2], r[3], r[4]));
            assertTrue(e.getMessage().startsWith("AudioDevice.open(" + r[0] + " Hz"), e.getMessage());
            assertFalse(e.getSdlError().isEmpty(), e.getMessage());
            assertEquals(AudioStatus.STOPPED, AudioDevice.status(), e.getMessage());
        }
        open(64);
        assertEquals(64, device.channels());
    }
}
