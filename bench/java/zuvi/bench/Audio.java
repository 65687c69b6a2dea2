// needs: sdl.core.Main sdl.audio.SDLAudio sdl.audio.SDLAudioSpec sdl.audio.SDLAudioCvt
package zuvi.bench;

import java.io.File;
import java.lang.management.ManagementFactory;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import sdl.audio.SDLAudio;
import sdl.audio.SDLAudioCvt;
import sdl.audio.SDLAudioSpec;
import sdl.core.Main;

/**
 * One device cycle with a Java callback that mixes one device buffer, on the disk driver with no
 * delay (the runner writes to /dev/null): CPU time of SDL's audio thread per callback, and the
 * Java bytes the callback allocates.
 */
public final class Audio {
    static final int AUDIO_S16SYS = 0x8010;

    private Audio() {}

    static final class Mixer extends SDLAudio {
        final com.sun.management.ThreadMXBean threads =
                (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
        final CountDownLatch done = new CountDownLatch(1);
        final int warmup;
        final int measured;
        final int source;
        int calls;
        long cpu0;
        long cpu1;
        long alloc0;
        long alloc1;
        long inJava;
        long nativeAllocs = -1;

        Mixer(int source, int warmup, int measured) {
            this.source = source;
            this.warmup = warmup;
            this.measured = measured;
        }

        @Override
        public void audioCallBack(int stream, int len) {
            long t0 = System.nanoTime();
            int k = calls++;
            if (k == warmup) {
                cpu0 = threads.getCurrentThreadCpuTime();
                alloc0 = threads.getCurrentThreadAllocatedBytes();
                NativeRef.countAllocations(true);
            }
            SDLAudio.SDLMixAudio(stream, source, 0, len, 128);
            if (k >= warmup && k < warmup + measured) {
                inJava += System.nanoTime() - t0;
            }
            if (k == warmup + measured) {
                nativeAllocs = NativeRef.countAllocations(false);
                cpu1 = threads.getCurrentThreadCpuTime();
                alloc1 = threads.getCurrentThreadAllocatedBytes();
                done.countDown();
            }
        }
    }

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_AUDIO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        boolean quick = System.getenv("ZUVI_BENCH_QUICK") != null;
        int desired = new SDLAudioSpec(44100, AUDIO_S16SYS, 2, 1024).saveSDLAudioSpec(0);
        String wav = new File(Bench.option("fixtures", "."), "tone-10s.wav").getPath();
        int cvt = SDLAudio.loadAndConvertSDLAudio(wav, desired);
        int samples = SDLAudioCvt.getBufferHandle(cvt);
        if (samples == 0) {
            throw new IllegalStateException("no samples to mix");
        }
        NativeRef.countAllocations(false); // links the native before the callback uses it
        Mixer mixer = new Mixer(samples, quick ? 5 : 300, quick ? 20 : 3000);
        int obtained = mixer.SDLOpenDevice(desired);
        if (obtained == 0) {
            throw new IllegalStateException("the audio device did not open");
        }
        SDLAudio.SDLPauseAudio(0);
        boolean finished = mixer.done.await(60, TimeUnit.SECONDS);
        SDLAudio.SDLPauseAudio(1);
        SDLAudio.SDLCloseAudio();
        if (!finished) {
            throw new IllegalStateException("audio callbacks did not arrive");
        }
        Bench.report("audio.callback", (double) (mixer.cpu1 - mixer.cpu0) / mixer.measured, "ns");
        // The round trip: SDL's thread into Java and back (an upcall into a warm method of the
        // same shape, timed on a native thread) plus the Java side with its SDLMixAudio.
        Bench.report("audio.java", (double) mixer.inJava / mixer.measured, "ns");
        Bench.report("audio.upcall", NativeRef.upcallNs(new SDLAudio(), "audioCallBack", quick ? 1000 : 200000), "ns");
        if (mixer.nativeAllocs >= 0) {
            Bench.report("audio.native_allocs", (double) mixer.nativeAllocs / mixer.measured, "calls");
        }
        Bench.report("audio.alloc_bytes", (double) (mixer.alloc1 - mixer.alloc0) / mixer.measured, "B");
        SDLAudioCvt.freeByteBuffer(samples);
        SDLAudioCvt.freeSDLAudioCvt(cvt);
        SDLAudioSpec.freeSDLAudioSpec(obtained);
        SDLAudioSpec.freeSDLAudioSpec(desired);
        Main.SDLQuit();
    }
}
