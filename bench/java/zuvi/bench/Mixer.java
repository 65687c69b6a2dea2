// needs: sdl.core.Main sdl.audio.AudioDevice sdl.audio.Sound
package zuvi.bench;

import java.io.File;
import sdl.audio.AudioDevice;
import sdl.audio.Sound;

/**
 * The device face with 8 and then 32 looping channels of one converted sound, each at its own
 * volume, on the disk driver with no delay (the runner writes to /dev/null): wall time of one
 * device cycle, from the count of buffers SDL_mixer filled. No Java runs per buffer. The C
 * reference (bench/native/zuvi-bench-mixer.c) drives SDL_mixer the same way.
 */
public final class Mixer {
    static final int AUDIO_S16SYS = 0x8010;

    private Mixer() {}

    public static void run() throws Exception {
        boolean quick = System.getenv("ZUVI_BENCH_QUICK") != null;
        long warmup = quick ? 20 : 2000;
        long measured = quick ? 200 : 40000;
        String wav = new File(Bench.option("fixtures", "."), "tone-10s.wav").getPath();
        for (int channels : new int[] {8, 32}) {
            try (AudioDevice audio = AudioDevice.open(44100, AUDIO_S16SYS, 2, 1024, channels);
                    Sound sound = audio.load(wav)) {
                audio.pause();
                for (int c = 0; c < channels; c++) {
                    audio.play(c, sound, 16 + 98 * c / (channels - 1), -1);
                }
                audio.resume();
                while (audio.buffersMixed() < warmup) {
                    Thread.sleep(1);
                }
                long b0 = audio.buffersMixed();
                long t0 = System.nanoTime();
                while (audio.buffersMixed() < b0 + measured) {
                    Thread.sleep(1);
                }
                long b1 = audio.buffersMixed();
                long t1 = System.nanoTime();
                Bench.report(channels == 8 ? "mixer.cycle" : "mixer32.cycle", (double) (t1 - t0) / (b1 - b0), "ns");
            }
        }
        sdl.core.Main.SDLQuit();
    }
}
