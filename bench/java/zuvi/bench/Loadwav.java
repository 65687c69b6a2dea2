// needs: sdl.core.Main sdl.audio.SDLAudio sdl.audio.SDLAudioSpec sdl.audio.SDLAudioCvt
package zuvi.bench;

import java.io.File;
import sdl.audio.SDLAudio;
import sdl.audio.SDLAudioCvt;
import sdl.audio.SDLAudioSpec;
import sdl.core.Main;

/** loadAndConvertSDLAudio of a 10-second WAV to 44.1 kHz 16-bit stereo, freed after each load. */
public final class Loadwav {
    private Loadwav() {}

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_AUDIO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        int target = new SDLAudioSpec(44100, Audio.AUDIO_S16SYS, 2, 1024).saveSDLAudioSpec(0);
        String wav = new File(Bench.option("fixtures", "."), "tone-10s.wav").getPath();
        Bench.time("load.wav10s", n -> {
            for (int i = 0; i < n; i++) {
                int cvt = SDLAudio.loadAndConvertSDLAudio(wav, target);
                if (cvt == 0) {
                    throw new IllegalStateException("cannot load " + wav);
                }
                SDLAudioCvt.freeByteBuffer(SDLAudioCvt.getBufferHandle(cvt));
                SDLAudioCvt.freeSDLAudioCvt(cvt);
            }
        });
        SDLAudioSpec.freeSDLAudioSpec(target);
        Main.SDLQuit();
    }
}
