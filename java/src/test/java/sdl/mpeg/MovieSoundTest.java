package sdl.mpeg;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.ShortBuffer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import sdl.audio.AudioDevice;
import sdl.audio.SDLAudioSpec;
import sdl.audio.Sound;
import sdl.core.Main;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/**
 * A movie's sound goes out through the library's device, never through SMPEG's own: the audio
 * the program started stays up, a close never hangs against another thread's stop and start of
 * audio, and with the device face open the movie plays beside its channels. Each in a child VM
 * (one audio device per process).
 */
class MovieSoundTest {
    static final int CHILD_SECONDS = 240;

    @TempDir
    Path tmp;

    static String fixture(String name) {
        return TestLib.fixture(name).toString();
    }

    static void check(boolean ok, String what) {
        if (!ok) {
            throw new IllegalStateException(what);
        }
    }

    private static ChildJvm.Result run(Class<?> main, Map<String, String> env, String... args) {
        ChildJvm.Result r = ChildJvm.run(main.getName(), env, CHILD_SECONDS, args);
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertTrue(r.stdout.contains("done\n"), r.toString());
        return r;
    }

    @Test
    void closingAMovieWithSoundLeavesTheProgramsAudioRunning() {
        run(AudioStaysUp.class, Map.of("SDL_AUDIODRIVER", "dummy"));
    }

    @Test
    void aMovieWithSoundClosesWhileAnotherThreadStopsAndStartsAudio() {
        run(CloseDuringRestarts.class, Map.of("SDL_AUDIODRIVER", "dummy"));
    }

    @Test
    void aMoviesSoundPlaysThroughTheOpenDeviceBesideItsChannels() throws Exception {
        Path tone = tmp.resolve("tone1k.wav");
        Process sox = new ProcessBuilder("sox", "-n", "-r", "44100", "-c", "2", "-b", "16", "-t", "wavpcm",
                tone.toString(), "synth", "0.25", "sine", "1000").redirectErrorStream(true).start();
        sox.getInputStream().readAllBytes();
        assertTrue(sox.waitFor(60, TimeUnit.SECONDS) && sox.exitValue() == 0, "sox");
        Path out = tmp.resolve("out.raw");
        run(BesideChannels.class, Map.of("SDL_AUDIODRIVER", "disk", "SDL_DISKAUDIOFILE", out.toString(),
                "SDL_DISKAUDIODELAY", "4"), tone.toString());
        ShortBuffer s = ByteBuffer.wrap(Files.readAllBytes(out)).order(ByteOrder.nativeOrder()).asShortBuffer();
        double[] left = new double[s.limit() / 2];
        for (int i = 0; i < left.length; i++) {
            left[i] = s.get(2 * i);
        }
        // The movie's 440 Hz sine and the channel's 1000 Hz one are both there, well above a
        // frequency that neither plays.
        double movie = power(left, 440);
        double channel = power(left, 1000);
        double neither = power(left, 700);
        assertTrue(movie > 100 * neither, "440 Hz " + movie + " against 700 Hz " + neither);
        assertTrue(channel > 100 * neither, "1000 Hz " + channel + " against 700 Hz " + neither);
    }

    /** Goertzel: the power of one frequency in 44100 Hz samples. */
    static double power(double[] x, double hz) {
        double w = 2 * Math.PI * hz / 44100;
        double c = 2 * Math.cos(w);
        double s1 = 0;
        double s2 = 0;
        for (double v : x) {
            double s0 = v + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - c * s1 * s2;
    }

    static void playToEnd(MpegPlayer movie) throws InterruptedException {
        movie.play();
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (movie.isPlaying()) {
            check(System.nanoTime() < deadline, "the movie never ended");
            Thread.sleep(5);
        }
    }

    /** Child: the program starts audio; a movie with sound plays and closes; audio is still up. */
    public static final class AudioStaysUp {
        public static void main(String[] a) throws Exception {
            Main.init(Main.SDL_INIT_AUDIO);
            for (int round = 0; round < 2; round++) {
                check(Main.isRunning(Main.SDL_INIT_AUDIO), "round " + round + ": audio is down before the movie");
                try (MpegPlayer movie = MpegPlayer.open(fixture("mpeg/audio.mpg"), true)) {
                    playToEnd(movie);
                }
                check(Main.isRunning(Main.SDL_INIT_AUDIO), "round " + round + ": the movie's close stopped audio");
                // The program restarts audio itself; the next movie leaves that running too.
                Main.SDLQuitSubSystem(Main.SDL_INIT_AUDIO);
                Main.initSubSystem(Main.SDL_INIT_AUDIO);
            }
            // Audio the program never started is not left running by a movie.
            Main.SDLQuit();
            try (MpegPlayer movie = MpegPlayer.open(fixture("mpeg/audio.mpg"), true)) {
                playToEnd(movie);
            }
            check(!Main.isRunning(Main.SDL_INIT_AUDIO), "the movie left SDL's audio running");
            System.out.println("done");
        }
    }

    /**
     * Child: movies with sound open, play and close in a loop while another thread stops and
     * starts audio (all of SDL, or the audio subsystem): every close returns.
     */
    public static final class CloseDuringRestarts {
        public static void main(String[] a) throws Exception {
            Main.init(Main.SDL_INIT_AUDIO);
            AtomicBoolean stop = new AtomicBoolean();
            Thread restarter = new Thread(() -> {
                java.util.Random rnd = new java.util.Random(7);
                while (!stop.get()) {
                    if (rnd.nextBoolean()) {
                        Main.SDLQuit();
                        Main.SDLInit(Main.SDL_INIT_AUDIO);
                    } else {
                        Main.SDLQuitSubSystem(Main.SDL_INIT_AUDIO);
                        Main.SDLInitSubSystem(Main.SDL_INIT_AUDIO);
                    }
                    try {
                        Thread.sleep(rnd.nextInt(4));
                    } catch (InterruptedException e) {
                        return;
                    }
                }
            });
            restarter.setDaemon(true);
            restarter.start();
            long end = System.nanoTime() + 3_000_000_000L;
            int opened = 0;
            while (System.nanoTime() < end) {
                MpegPlayer movie;
                try {
                    movie = MpegPlayer.open(fixture("mpeg/audio.mpg"), true);
                } catch (RuntimeException e) {
                    continue; // audio was down or changing at that moment
                }
                opened++;
                movie.play();
                Thread.sleep(2);
                movie.close();
            }
            stop.set(true);
            restarter.join(30_000);
            check(!restarter.isAlive(), "the restarting thread hangs");
            check(opened > 0, "no movie ever opened");
            System.out.println("done");
        }
    }

    /** Child: the device face plays a looping sound on two channels while a movie's sound plays. */
    public static final class BesideChannels {
        public static void main(String[] a) throws Exception {
            try (AudioDevice d = AudioDevice.open(44100, SDLAudioSpec.AUDIO_S16SYS, 2, 512, 4);
                    Sound tone = d.load(a[0])) {
                d.play(0, tone, 40, 3);
                d.play(1, tone, 40, 3);
                try (MpegPlayer movie = MpegPlayer.open(fixture("mpeg/audio.mpg"), true)) {
                    check(AudioDevice.status() != sdl.audio.AudioStatus.STOPPED, "the device closed");
                    playToEnd(movie);
                }
                check(d.isPlaying(0) || d.buffersMixed() > 0, "the device stopped mixing");
            }
            System.out.println("done");
        }
    }
}
