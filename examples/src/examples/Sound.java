package examples;

import sdl.audio.AudioDevice;
import sdl.audio.SDLAudioSpec;
import sdl.core.SDLException;

/**
 * Plays a WAV file through SDL's audio device: the file is converted once to the format the device
 * granted and played on one of the device's mixer channels, while the program only waits.
 *
 * <p>usage: Sound FILE.wav [TIMES]
 */
public final class Sound {
    private Sound() {}

    public static void main(String[] args) throws InterruptedException {
        if (args.length < 1 || args.length > 2) {
            System.err.println("usage: Sound FILE.wav [TIMES]");
            System.exit(2);
        }
        int times = args.length == 2 ? Integer.parseInt(args[1]) : 1;
        try (AudioDevice audio = AudioDevice.open(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 1024, 4);
                sdl.audio.Sound sound = audio.load(args[0])) {
            int channel = audio.play(0, sound, 128, times - 1);
            while (audio.isPlaying(channel)) {
                Thread.sleep(20);
            }
            System.err.println("Zuvi: played " + (long) sound.length() * times + " bytes of " + args[0]
                    + " as " + audio.spec());
        } catch (SDLException e) {
            System.err.println(e.getMessage());
            System.exit(1);
        }
    }
}
