package examples;

import sdl.audio.SDLAudio;
import sdl.audio.SDLAudioSpec;
import sdl.core.Main;

/**
 * Plays a WAV file through SDL's audio device: the file is converted once to the format the device
 * granted, and the callback mixes the next piece of it into each device buffer.
 *
 * <p>usage: Sound FILE.wav
 */
public final class Sound extends SDLAudio {
    private sdl.audio.Sound sound;
    private int position;
    private volatile boolean finished;

    @Override
    public void audioCallBack(int stream, int len) {
        // Runs on SDL's audio thread, under the audio lock, once per device buffer.
        if (position >= sound.length()) {
            finished = true;
            return;
        }
        sound.mixInto(stream, position, len, SDL_MIX_MAXVOLUME);
        position += len;
    }

    public static void main(String[] args) throws InterruptedException {
        if (args.length != 1) {
            System.err.println("usage: Sound FILE.wav");
            System.exit(2);
        }
        if (Main.SDLInit(Main.SDL_INIT_AUDIO) != 0) {
            System.err.println("SDL could not start its audio subsystem");
            System.exit(1);
        }
        int desired = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 1024).saveSDLAudioSpec(0);
        int obtained = 0;
        int status = 0;
        try {
            Sound player = new Sound();
            obtained = player.SDLOpenDevice(desired);
            if (obtained == 0) {
                System.err.println("the audio device could not be opened");
                status = 1;
                return;
            }
            // The device opens paused, so no callback runs until the sound is in place.
            try (sdl.audio.Sound sound = sdl.audio.Sound.load(args[0], obtained)) {
                player.sound = sound;
                SDLAudio.pause(false);
                while (!player.finished) {
                    Thread.sleep(20);
                }
                SDLAudio.SDLCloseAudio(); // before the sound's buffer is freed
                System.out.println("Zuvi: played " + sound.length() + " bytes of " + args[0] + " as "
                        + SDLAudioSpec.read(obtained));
            }
        } catch (sdl.core.SDLException e) {
            System.err.println(e.getMessage());
            status = 1;
        } finally {
            SDLAudio.SDLCloseAudio();
            SDLAudioSpec.freeSDLAudioSpec(obtained);
            SDLAudioSpec.freeSDLAudioSpec(desired);
            Main.SDLQuit();
        }
        System.exit(status);
    }
}
