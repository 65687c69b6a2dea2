// needs: sdl.core.Main sdl.audio.AudioDevice sdl.audio.Sound
package zuvi.bench;

import java.io.File;
import sdl.audio.AudioDevice;
import sdl.audio.Sound;

/**
 * The device face's mixer with eight looping channels of one converted sound, each at its own
 * volume, on the disk driver with no delay (the runner writes to /dev/null): wall time of one
 * device cycle, from the count of buffers the mixer filled. No Java runs per buffer.
 */
public final class Mixer {
    static final int AUDIO_S16SYS = 0x8010;

    private Mixer() {}

    public static void run() throws Exception {
        boolean quick = System.getenv("ZUVI_BENCH_QUICK") != null;
        long warmup = quick ? 20 : 2000;
        long measured = quick ? 200 : 40000;
        String wav = new File(Bench.option("fixtures", "."), "tone-10s.wav").getPath();
        try (AudioDevice audio = AudioDevice.open(44100, AUDIO_S16SYS, 2, 1024, 8);
                Sound sound = audio.load(wav)) {
            audio.pause();
            for (int c = 0; c < 8; c++) {
                audio.play(c, sound, 16 + 14 * c, -1);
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
            Bench.report("mixer.cycle", (double) (t1 - t0) / (b1 - b0), "ns");
        }
        sdl.core.Main.SDLQuit();
    }
}
