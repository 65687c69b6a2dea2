package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Map;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/**
 * What reaches SDL's disk audio driver, byte for byte. Each scenario runs in a child VM, because
 * the driver reads its output file from the environment.
 */
class DiskAudioTest {
    /** 22050 Hz, signed 16-bit stereo, 512 frames: 2048-byte device buffers. */
    static final int BUFFER = 2048;

    @TempDir
    Path tmp;

    private ChildJvm.Result play(Path out, String... args) {
        ChildJvm.Result r = ChildJvm.run(Player.class.getName(), Map.of(
                "SDL_AUDIODRIVER", "disk",
                "SDL_DISKAUDIOFILE", out.toString(),
                "SDL_DISKAUDIODELAY", "0"), 120, args);
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        return r;
    }

    private static byte[] written(Path out) throws IOException {
        return Wav.stripSilentBuffers(Files.readAllBytes(out), BUFFER);
    }

    /** expected followed by zeros up to the end of its last device buffer. */
    private static byte[] padded(byte[] expected) {
        return Arrays.copyOf(expected, (expected.length + BUFFER - 1) / BUFFER * BUFFER);
    }

    @ParameterizedTest
    @CsvSource({"mono8.wav", "stereo16.wav", "mono16-11k.wav"})
    void aWholeWavFileReachesTheDeviceConverted(String file) throws IOException {
        Path out = tmp.resolve("out.raw");
        ChildJvm.Result r = play(out, "whole", TestLib.fixture("audio/" + file).toString());
        assertTrue(r.stdout.contains("played\n"), r.toString());
        byte[] expected = Wav.read(TestLib.fixture("audio/" + file)).toS16Stereo(22050);
        assertArrayEquals(padded(expected), written(out));
    }

    @ParameterizedTest(name = "offset {0}, length {1}")
    @CsvSource({
        // offset, length (of the sound's own length L when written as L+n or L-n), mixed bytes
        "0, 2048, 0, 2048",
        "100, 2048, 100, 2048",
        "L-100, 2048, L-100, 100",
        "0, 999999, 0, 2048",
        "L, 2048, 0, 0",
        "L+10, 2048, 0, 0",
        "-4, 2048, 0, 0",
        "0, -1, 0, 0",
        "2147483647, 2147483647, 0, 0",
    })
    void mixingClipsToBothBuffers(String offset, String length, String from, int count) throws IOException {
        Path wav = TestLib.fixture("audio/stereo16.wav");
        byte[] sound = Wav.read(wav).toS16Stereo(22050);
        Path out = tmp.resolve("out.raw");
        play(out, "once", wav.toString(), String.valueOf(resolve(offset, sound.length)),
                String.valueOf(resolve(length, sound.length)));
        int start = resolve(from, sound.length);
        byte[] expected = count == 0 ? new byte[0] : padded(Arrays.copyOfRange(sound, start, start + count));
        assertArrayEquals(expected, written(out));
    }

    @Test
    void aConvertedBufferMixesIntoAnotherSampleBuffer() throws IOException {
        // Half volume onto a copy of itself: SDL adds with clipping, so the result differs from
        // both the silence and the sound, and equals the sound mixed at full volume plus half.
        Path wav = TestLib.fixture("audio/stereo16.wav");
        byte[] sound = Wav.read(wav).toS16Stereo(22050);
        Path out = tmp.resolve("out.raw");
        play(out, "buffer", wav.toString());
        byte[] expected = new byte[BUFFER];
        for (int i = 0; i < BUFFER; i += 2) {
            int s = (short) ((sound[i] & 0xff) | (sound[i + 1] << 8));
            int v = Math.max(-32768, Math.min(32767, s + s * 64 / 128));
            expected[i] = (byte) v;
            expected[i + 1] = (byte) (v >> 8);
        }
        assertArrayEquals(expected, written(out));
    }

    @Test
    void aProgramThatNeverClosesTheDeviceStillExits() {
        ChildJvm.Result r = play(tmp.resolve("out.raw"), "forget", TestLib.fixture("audio/mono8.wav").toString());
        assertTrue(r.stdout.contains("main returns\n"), r.toString());
    }

    private static int resolve(String v, int soundLength) {
        if (v.startsWith("L")) {
            return soundLength + (v.length() == 1 ? 0 : Integer.parseInt(v.substring(1)));
        }
        return Integer.parseInt(v);
    }

    /**
     * Child: opens 22050 Hz signed 16-bit stereo on the disk driver and plays.
     *
     * <p>args: "whole" FILE (the file from start to end, buffer after buffer); "once" FILE OFFSET
     * LENGTH (one mix in the first callback); "buffer" FILE (the first buffer of the file mixed at
     * half volume onto a copy of it, then that copy into the first callback); "forget" FILE (plays
     * and returns from main without closing).
     */
    public static final class Player extends SDLAudio {
        private final String mode;
        private final Sound sound;
        private final int[] args;
        private final AtomicInteger calls = new AtomicInteger();
        private int position;
        private int scratch;
        private volatile boolean done;

        Player(String mode, Sound sound, int[] args) {
            this.mode = mode;
            this.sound = sound;
            this.args = args;
        }

        @Override
        public void audioCallBack(int stream, int len) {
            int n = calls.incrementAndGet();
            switch (mode) {
                case "whole":
                case "forget":
                    if (position < sound.length()) {
                        sound.mixInto(stream, position, len, SDL_MIX_MAXVOLUME);
                        position += len;
                    } else if (n > sound.length() / len + 4) {
                        done = true;
                    }
                    break;
                case "once":
                    if (n == 1) {
                        SDLMixAudio(stream, sound.handle(), args[0], args[1], SDL_MIX_MAXVOLUME);
                    } else if (n > 4) {
                        done = true;
                    }
                    break;
                default:
                    if (n == 1) {
                        SDLMixAudio(scratch, sound.handle(), 0, len, SDL_MIX_MAXVOLUME / 2);
                        SDLMixAudio(stream, scratch, 0, len, SDL_MIX_MAXVOLUME);
                    } else if (n > 4) {
                        done = true;
                    }
            }
        }

        public static void main(String[] a) throws Exception {
            if (Main.SDLInit(Main.SDL_INIT_AUDIO) != 0) {
                throw new IllegalStateException("no audio");
            }
            int desired = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 512).saveSDLAudioSpec(0);
            int[] numbers = new int[a.length - 2];
            for (int i = 2; i < a.length; i++) {
                numbers[i - 2] = Integer.parseInt(a[i]);
            }
            // Converted before the device opens: the driver writes silence while paused.
            Sound sound = Sound.load(a[1], desired);
            Player p = new Player(a[0], sound, numbers);
            if (a[0].equals("buffer")) {
                // A second copy of the same sound serves as a plain sample buffer destination.
                Sound copy = Sound.load(a[1], desired);
                p.scratch = copy.handle();
            }
            int obtained = p.SDLOpenDevice(desired);
            if (obtained == 0 || SDLAudioSpec.read(obtained).m_Size != BUFFER) {
                throw new IllegalStateException("device not as asked: " + obtained);
            }
            SDLAudio.SDLPauseAudio(0);
            long deadline = System.nanoTime() + 60_000_000_000L;
            while (!p.done && System.nanoTime() < deadline) {
                Thread.sleep(5);
            }
            if (!p.done) {
                throw new IllegalStateException("playback did not finish");
            }
            if (a[0].equals("forget")) {
                System.out.println("main returns");
                return; // device still open, audio thread still running
            }
            SDLAudio.SDLCloseAudio();
            Main.SDLQuit();
            System.out.println("played");
        }
    }
}
