package bench.audio;

import sdl.audio.SDLAudio;
import sdl.audio.SDLAudioSpec;
import sdl.audio.Sound;
import sdl.core.Main;

/**
 * Speed of the audio path: SDLMixAudio called from Java, and the whole callback round trip (SDL's
 * audio thread into Java and back) on the disk driver writing to /dev/null as fast as it can.
 *
 * <p>usage (with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=0):
 * AudioBench FILE.wav
 */
public final class AudioBench {
    private AudioBench() {}

    /** Mixes one device buffer of the sound per callback, or does nothing. */
    static final class Mixer extends SDLAudio {
        volatile long calls;
        final Sound sound;
        final boolean mix;

        Mixer(Sound sound, boolean mix) {
            this.sound = sound;
            this.mix = mix;
        }

        @Override
        public void audioCallBack(int stream, int len) {
            if (mix) {
                SDLMixAudio(stream, sound.handle(), 0, len, SDL_MIX_MAXVOLUME);
            }
            calls++;
        }
    }

    public static void main(String[] args) throws Exception {
        Main.SDLInit(Main.SDL_INIT_AUDIO);
        int desired = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 256).saveSDLAudioSpec(0);
        try (Sound a = Sound.load(args[0], desired); Sound b = Sound.load(args[0], desired)) {
            // SDL mixes in the open device's format: with no device open it mixes nothing.
            int paused = new Mixer(a, false).SDLOpenDevice(desired);
            for (int bytes : new int[] {256, 4096}) {
                int n = 2_000_000 / (bytes / 64);
                for (int warm = 0; warm < 3; warm++) {
                    long t0 = System.nanoTime();
                    for (int i = 0; i < n; i++) {
                        SDLAudio.SDLMixAudio(b.handle(), a.handle(), 0, bytes, 64);
                    }
                    long ns = System.nanoTime() - t0;
                    if (warm == 2) {
                        System.out.printf("SDLMixAudio %d bytes: %.0f ns per call, %.0f MB/s%n", bytes,
                                (double) ns / n, bytes * (double) n / ns * 1e3);
                    }
                }
            }
            SDLAudio.SDLCloseAudio();
            SDLAudioSpec.freeSDLAudioSpec(paused);
            for (boolean mix : new boolean[] {false, true}) {
                Mixer m = new Mixer(a, mix);
                int obtained = m.SDLOpenDevice(desired);
                if (obtained == 0) {
                    throw new IllegalStateException("no device");
                }
                SDLAudio.SDLPauseAudio(0);
                Thread.sleep(500);
                long c0 = m.calls;
                long t0 = System.nanoTime();
                Thread.sleep(2000);
                long c1 = m.calls;
                long ns = System.nanoTime() - t0;
                SDLAudio.SDLCloseAudio();
                SDLAudioSpec.freeSDLAudioSpec(obtained);
                System.out.printf("callback round trip (%s, 1024-byte buffers): %.2f us per buffer%n",
                        mix ? "mixing one buffer" : "empty", ns / 1e3 / (c1 - c0));
            }
        } finally {
            SDLAudioSpec.freeSDLAudioSpec(desired);
            Main.SDLQuit();
        }
    }
}
