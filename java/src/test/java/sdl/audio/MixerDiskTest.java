package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/**
 * What the device face's mixer writes to SDL's disk driver, byte for byte against a mix computed
 * here in Java. Each scenario runs in a child VM (the driver reads its file from the environment).
 */
class MixerDiskTest {
    /** 22050 Hz, signed 16-bit stereo, 512 frames: 2048-byte device buffers. */
    static final int BUFFER = 2048;

    @TempDir
    Path tmp;

    private byte[] play(String... args) throws IOException {
        return play(Map.of(), args);
    }

    private byte[] play(Map<String, String> extra, String... args) throws IOException {
        Path out = tmp.resolve("out.raw");
        Map<String, String> env = new java.util.HashMap<>(Map.of(
                "SDL_AUDIODRIVER", "disk",
                "SDL_DISKAUDIOFILE", out.toString(),
                "SDL_DISKAUDIODELAY", "0"));
        env.putAll(extra);
        ChildJvm.Result r = ChildJvm.run(Player.class.getName(), env, 120, args);
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertTrue(r.stdout.contains("done\n"), r.toString());
        assertEquals("done\n", r.stdout.substring(r.stdout.indexOf("done\n")), "nothing printed after");
        return Wav.stripSilentBuffers(Files.readAllBytes(out), BUFFER);
    }

    /** The sound SDL converted a fixture to, computed in Java (22050 Hz S16 stereo). */
    static short[] sound(String file) {
        return samples(Wav.read(TestLib.fixture("audio/" + file)).toS16Stereo(22050));
    }

    static short[] samples(byte[] b) {
        short[] s = new short[b.length / 2];
        for (int i = 0; i < s.length; i++) {
            s[i] = (short) ((b[2 * i] & 0xff) | (b[2 * i + 1] << 8));
        }
        return s;
    }

    static byte[] bytes(short[] s, int length) {
        byte[] b = new byte[length];
        for (int i = 0; i < s.length && 2 * i < length; i++) {
            b[2 * i] = (byte) s[i];
            b[2 * i + 1] = (byte) (s[i] >> 8);
        }
        return b;
    }

    /** SDL_MixAudio's rule for signed 16-bit samples: scale (truncating), add, clip. */
    static void mixOnto(short[] dst, int at, short[] src, int from, int n, int volume) {
        for (int i = 0; i < n; i++) {
            int v = dst[at + i] + src[from + i] * volume / 128;
            dst[at + i] = (short) Math.max(-32768, Math.min(32767, v));
        }
    }

    /**
     * The mix of channels, each "file:volume:loops" (played loops + 1 times back to back), added
     * channel by channel one device buffer at a time, as the mixer does.
     */
    static byte[] expectedMix(String[] channels) {
        List<short[]> streams = new ArrayList<>();
        int[] volumes = new int[channels.length];
        int longest = 0;
        for (int c = 0; c < channels.length; c++) {
            String[] p = channels[c].split(":");
            short[] one = sound(p[0]);
            int times = Integer.parseInt(p[2]) + 1;
            short[] all = new short[one.length * times];
            for (int t = 0; t < times; t++) {
                System.arraycopy(one, 0, all, t * one.length, one.length);
            }
            streams.add(all);
            volumes[c] = Integer.parseInt(p[1]);
            longest = Math.max(longest, all.length);
        }
        int perBuffer = BUFFER / 2;
        int total = (longest + perBuffer - 1) / perBuffer * perBuffer;
        short[] out = new short[total];
        for (int b = 0; b < total; b += perBuffer) {
            for (int c = 0; c < streams.size(); c++) {
                short[] s = streams.get(c);
                int n = Math.max(0, Math.min(perBuffer, s.length - b));
                mixOnto(out, b, s, b, n, volumes[c]);
            }
        }
        return bytes(out, total * 2);
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = ';', value = {
        "one sound at full volume; stereo16.wav:128:0",
        "one sound at a third; stereo16.wav:43:0",
        "three channels, volumes and loops that wrap inside a buffer; stereo16.wav:100:0 mono8.wav:60:2 mono16-11k.wav:90:1",
        "four loud channels clip; stereo16.wav:128:1 stereo16.wav:128:0 stereo16.wav:128:0 mono8.wav:128:3",
        "a silent channel among others; mono8.wav:0:4 stereo16.wav:77:0",
    })
    void theDeviceWritesTheMixComputedInJava(String what, String channels) throws IOException {
        String[] list = channels.trim().split(" ");
        List<String> args = new ArrayList<>(List.of("mix"));
        for (String c : list) {
            String[] p = c.split(":");
            args.add(TestLib.fixture("audio/" + p[0]).toString() + ":" + p[1] + ":" + p[2]);
        }
        // A channel at volume 0 that plays longest leaves silent buffers at the end.
        assertArrayEquals(Wav.stripSilentBuffers(expectedMix(list), BUFFER), play(args.toArray(new String[0])));
    }

    @Test
    void aFadeLowersTheVolumeBufferByBufferThenStops() throws IOException {
        // SDL_mixer fades by the clock: each buffer is the looping sound at one volume, the
        // volumes never rise, fall to the end, and the channel then stops (the output ends).
        short[] one = sound("stereo16.wav");
        short[] out = samples(play(Map.of("SDL_DISKAUDIODELAY", "4"), "fade", TestLib.fixture("audio/stereo16.wav").toString()));
        int perBuffer = BUFFER / 2;
        assertEquals(0, out.length % perBuffer);
        int previous = 128;
        Set<Integer> seen = new HashSet<>();
        for (int b = 0; b < out.length; b += perBuffer) {
            int volume = -1;
            for (int v = previous; v >= 0 && volume < 0; v--) {
                short[] expected = new short[perBuffer];
                short[] src = new short[perBuffer];
                for (int i = 0; i < perBuffer; i++) {
                    src[i] = one[(b + i) % one.length];
                }
                mixOnto(expected, 0, src, 0, perBuffer, v);
                if (Arrays.equals(expected, Arrays.copyOfRange(out, b, b + perBuffer))) {
                    volume = v;
                }
            }
            assertTrue(volume >= 0, "buffer " + b / perBuffer + " is the sound at no volume up to " + previous);
            seen.add(volume);
            previous = volume;
        }
        assertTrue(seen.size() >= 3, "volumes " + seen);
        assertTrue(previous < 64, "the last buffer's volume " + previous);
    }

    @Test
    void aJavaSynthIsMixedOnTopOfTheChannels() throws IOException {
        // The synth writes 20000 into every sample of its first three buffers, then silence.
        short[] sound = samples(expectedMix(new String[] {"stereo16.wav:128:0"}));
        short[] synth = new short[3 * BUFFER / 2];
        Arrays.fill(synth, (short) 20000);
        short[] out = Arrays.copyOf(sound, Math.max(sound.length, synth.length));
        mixOnto(out, 0, synth, 0, synth.length, 128);
        assertArrayEquals(bytes(out, out.length * 2),
                play("synth", TestLib.fixture("audio/stereo16.wav").toString()));
    }

    @Test
    void withoutASynthTheAudioThreadNeverEntersTheVm() throws IOException {
        // The child counts the VM's threads while sounds and music play for 200 buffers; SDL's
        // audio thread becomes one only when it calls Java (the synth run shows that it would).
        play("threads", TestLib.fixture("audio/stereo16.wav").toString(), TestLib.fixture("audio/tone44k.mp2").toString());
    }

    @Test
    void musicIsDecodedUntilItEndsAtTheMusicVolume() throws IOException {
        int[] peaks = new int[2];
        for (int run = 0; run < 2; run++) {
            int volume = run == 0 ? 128 : 64;
            short[] s = samples(play("music", TestLib.fixture("audio/tone44k.mp2").toString(), String.valueOf(volume)));
            // 1 s of a 440 Hz sine (SMPEG says 1.04 s): its length and pitch.
            double seconds = s.length / 2 / 44100.0;
            assertTrue(seconds > 0.95 && seconds < 1.15, seconds + " s");
            int crossings = 0;
            for (int i = 2; i < s.length; i += 2) {
                if ((s[i - 2] < 0) != (s[i] < 0)) {
                    crossings++;
                }
                peaks[run] = Math.max(peaks[run], Math.abs(s[i]));
            }
            double hz = crossings / 2.0 / seconds;
            assertTrue(Math.abs(hz - 440) < 25, hz + " Hz at volume " + volume);
        }
        // ffmpeg's sine peaks at 1/8 of full scale; half the volume halves it.
        assertTrue(peaks[0] > 32768 / 8 / 2, "peak " + peaks[0]);
        assertEquals(0.5, (double) peaks[1] / peaks[0], 0.03, peaks[1] + " against " + peaks[0]);
    }

    /**
     * Child: opens 22050 Hz S16 stereo with 8 channels on the disk driver, pauses it, sets up a
     * scenario, resumes, waits until every channel is idle, then closes and prints "done".
     */
    public static final class Player {
        public static void main(String[] a) throws Exception {
            // MPEG-1 audio runs at 32, 44.1 or 48 kHz: music plays on a 44.1 kHz device.
            int rate = a[0].equals("music") || a[0].equals("threads") ? 44100 : 22050;
            AudioDevice d = AudioDevice.open(rate, SDLAudioSpec.AUDIO_S16SYS, 2, 512, 8);
            d.pause();
            List<Sound> sounds = new ArrayList<>();
            switch (a[0]) {
                case "mix":
                    for (int i = 1; i < a.length; i++) {
                        String[] p = a[i].split(":");
                        Sound s = d.load(p[0]);
                        sounds.add(s);
                        d.play(s, Integer.parseInt(p[1]), Integer.parseInt(p[2]));
                    }
                    break;
                case "fade": {
                    Sound s = d.load(a[1]);
                    sounds.add(s);
                    int c = d.play(s, 128, -1).getAsInt();
                    d.resume();
                    Thread.sleep(30);
                    d.fadeOut(c, 300);
                    break;
                }
                case "synth": {
                    Sound s = d.load(a[1]);
                    sounds.add(s);
                    int[] calls = {0};
                    d.setSynth(buf -> {
                        if (calls[0]++ < 3) {
                            for (int i = 0; i < buf.length; i += 2) {
                                buf[i] = (byte) 20000;
                                buf[i + 1] = (byte) (20000 >> 8);
                            }
                        }
                    });
                    d.play(s, 128, 0);
                    break;
                }
                case "music":
                    d.playMusic(a[1], Integer.parseInt(a[2]), 0);
                    break;
                case "threads":
                    threads(d, a[1], a[2]);
                    d.close();
                    System.out.println("done");
                    return;
                default:
                    throw new IllegalArgumentException(a[0]);
            }
            d.resume();
            long deadline = System.nanoTime() + 60_000_000_000L;
            while (busy(d)) {
                if (System.nanoTime() > deadline) {
                    throw new IllegalStateException("still playing");
                }
                Thread.sleep(2);
            }
            if (d.synthFailure().isPresent()) {
                throw new IllegalStateException(d.synthFailure().get());
            }
            d.close();
            for (Sound s : sounds) {
                s.close();
            }
            System.out.println("done");
        }

        static boolean busy(AudioDevice d) {
            for (int c = 0; c < d.channels(); c++) {
                if (d.isPlaying(c)) {
                    return true;
                }
            }
            return d.isMusicPlaying();
        }

        static Set<Long> vmThreads() {
            Set<Long> ids = new HashSet<>();
            for (Thread t : Thread.getAllStackTraces().keySet()) {
                ids.add(t.getId());
            }
            return ids;
        }

        static void threads(AudioDevice d, String wav, String music) throws Exception {
            try (Sound s = d.load(wav)) {
                Set<Long> before = vmThreads();
                d.play(s, 100, -1);
                d.play(s, 50, -1);
                d.playMusic(music, 100, -1);
                d.resume();
                long b0 = d.buffersMixed();
                while (d.buffersMixed() < b0 + 200) {
                    Thread.sleep(1);
                }
                Set<Long> during = vmThreads();
                during.removeAll(before);
                if (!during.isEmpty()) {
                    throw new IllegalStateException("new VM threads while mixing: " + during);
                }
                d.setSynth(buf -> {});
                long b1 = d.buffersMixed();
                while (d.buffersMixed() < b1 + 20) {
                    Thread.sleep(1);
                }
                Set<Long> withSynth = vmThreads();
                withSynth.removeAll(before);
                if (withSynth.size() != 1) {
                    throw new IllegalStateException("the synth's thread is not seen: " + withSynth);
                }
            }
        }
    }
}
