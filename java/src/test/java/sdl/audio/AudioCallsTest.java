package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.Random;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.AudioProbe;
import zuvi.testing.NativeOutput;
import zuvi.testing.TestLib;

/** The audio calls beside the fixed natives, each against the same SDL call made from C. */
class AudioCallsTest {
    @AfterEach
    void stop() {
        SDLAudio.SDLCloseAudio();
        Main.SDLQuit();
    }

    @ParameterizedTest
    @ValueSource(strings = {"mono8.wav", "stereo16.wav", "mono16-11k.wav", "adpcm.wav", "rate100.wav",
        "float32.wav", "missing.wav"})
    void aWavFilesSpecIsWhatSdlLoadWavReports(String file) {
        String path = TestLib.fixture("audio/" + file).toString();
        int[] c = new int[6];
        int cLength = AudioProbe.loadWavSpec(path, c);
        String cError = AudioProbe.sdlError();
        int[] z = new int[6];
        int[] length = {0};
        String out = NativeOutput.capture(() -> length[0] = SDLAudio.SDLLoadWAVFormat(path, z));
        assertEquals("", out);
        assertEquals(cLength, length[0], file);
        if (cLength < 0) {
            assertEquals(cError, Main.SDLGetError());
            SDLException e = assertThrows(SDLException.class, () -> Sound.wavInfo(path));
            assertEquals("Sound.wavInfo(" + path + ") failed: " + cError, e.getMessage());
            return;
        }
        assertArrayEquals(c, z, file);
        WavInfo info = Sound.wavInfo(path);
        assertEquals(new WavInfo(new AudioSpec(c[0], c[1], c[2], c[3], c[4], c[5]), cLength), info);
        if (!file.equals("adpcm.wav")) {
            Wav wav = Wav.read(TestLib.fixture("audio/" + file));
            assertEquals(wav.rate, info.spec().rate());
            assertEquals(wav.channels, info.spec().channels());
            assertEquals(wav.data.length, info.length());
        }
    }

    @Test
    void theWavSpecArrayMustHoldSixInts() {
        String path = TestLib.fixture("audio/mono8.wav").toString();
        for (int[] bad : new int[][] {null, new int[5], new int[7]}) {
            RuntimeException e = assertThrows(RuntimeException.class, () -> SDLAudio.SDLLoadWAVFormat(path, bad));
            assertEquals("SDLLoadWAVFormat: the format array must hold 6 ints", e.getMessage());
        }
    }

    @ParameterizedTest(name = "at {0}, offset {1}, length {2}")
    @CsvSource({
        // at, offset, length in the destination and source (both 64 bytes); mixed bytes
        "0, 0, 64, 64",
        "10, 0, 64, 54",
        "0, 20, 64, 44",
        "30, 40, 8, 8",
        "60, 0, 4, 4",
        "63, 0, 64, 1",
        "64, 0, 8, 0",
        "0, 64, 8, 0",
        "-2, 0, 8, 0",
        "0, -2, 8, 0",
        "0, 0, -1, 0",
        "2147483647, 2147483647, 2147483647, 0",
    })
    void mixingAtAnOffsetMixesWhatLiesInsideBothBuffers(int at, int offset, int length, int mixed) {
        // No device: SDL mixes signed 16-bit samples. Volume 96 of 128, with some sums clipping.
        Random rnd = new Random(at * 31L + offset);
        byte[] dst = new byte[64];
        byte[] src = new byte[64];
        rnd.nextBytes(dst);
        rnd.nextBytes(src);
        int d = AudioProbe.sampleBuffer(dst);
        int s = AudioProbe.sampleBuffer(src);
        try {
            SDLAudio.SDLMixAudioAt(d, at, s, offset, length, 96);
            byte[] expected = dst.clone();
            if (mixed > 0) {
                AudioProbe.mix(expected, at, src, offset, mixed, 96);
            }
            assertArrayEquals(expected, AudioProbe.read(d, 64));
        } finally {
            SDLAudioCvt.freeByteBuffer(d);
            SDLAudioCvt.freeByteBuffer(s);
        }
    }

    @Test
    void statusAndDriverNameAreWhatSdlSays() {
        assertEquals(SDLAudio.SDL_AUDIO_STOPPED, SDLAudio.SDLGetAudioStatus());
        assertNull(SDLAudio.SDLAudioDriverName(), "no driver before audio starts");
        assertNull(AudioProbe.driverName());
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_AUDIO));
        assertEquals("dummy", SDLAudio.SDLAudioDriverName());
        assertEquals(AudioProbe.driverName(), SDLAudio.SDLAudioDriverName());
        int desired = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 512).saveSDLAudioSpec(0);
        try {
            int obtained = NativeOutput.call(() -> new SDLAudio().SDLOpenDevice(desired)).value;
            SDLAudioSpec.freeSDLAudioSpec(obtained);
            int[][] steps = {{-1, SDLAudio.SDL_AUDIO_PAUSED}, {0, SDLAudio.SDL_AUDIO_PLAYING},
                {1, SDLAudio.SDL_AUDIO_PAUSED}, {0, SDLAudio.SDL_AUDIO_PLAYING}};
            for (int[] step : steps) {
                if (step[0] >= 0) {
                    SDLAudio.SDLPauseAudio(step[0]);
                }
                assertEquals(step[1], SDLAudio.SDLGetAudioStatus());
                assertEquals(AudioProbe.status(), SDLAudio.SDLGetAudioStatus());
                assertEquals(AudioStatus.values()[step[1]], AudioDevice.status());
            }
            SDLAudio.SDLCloseAudio();
            assertEquals(SDLAudio.SDL_AUDIO_STOPPED, SDLAudio.SDLGetAudioStatus());
        } finally {
            SDLAudioSpec.freeSDLAudioSpec(desired);
        }
    }
}
