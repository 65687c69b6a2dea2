package sdl.audio;

import sdl.core.NativeLoader;
import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * A sound file (WAV, OGG Vorbis, VOC or AIFF) converted once to a device format, ready to be
 * played by an {@link AudioDevice} or mixed in {@link SDLAudio#audioCallBack}. Owns its sample buffer; {@link #close()} frees it (a
 * channel playing it then falls silent).
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class Sound extends NativeResource {
    static {
        NativeLoader.load();
    }

    private final int length;
    private final AudioSpec spec;

    private Sound(int buffer, int length, AudioSpec spec) {
        super(buffer, SDLAudioCvt::freeByteBuffer);
        this.length = length;
        this.spec = spec;
    }

    /**
     * Loads and converts a WAV file.
     *
     * @param file the file's name
     * @param target handle of the audio spec record to convert to (normally the one that
     *     {@link SDLAudio#SDLOpenDevice} returned)
     * @return the converted sound
     * @throws SDLException when the file cannot be read or converted, with SDL's reason
     */
    public static Sound load(String file, int target) {
        SDLAudioSpec s = SDLAudioSpec.read(target);
        if (s.getFreq() == 0 && s.getFormat() == 0) {
            throw new SDLException("Sound.load(" + file + ") failed: no audio spec record " + target);
        }
        return load(file, new AudioSpec(s.getFreq(), s.getFormat(), s.getChannels(), s.getSilence(),
                s.getSamples(), (int) s.getSize()));
    }

    /**
     * Loads a sound file (WAV, OGG Vorbis, VOC or AIFF, told apart by their first bytes; FLAC
     * goes to SDL_mixer's decoder, which refuses it on Debian 12)
     * and converts it to a format.
     *
     * @param file the file's name
     * @param target the format to convert to (its rate, sample format and channels)
     * @return the converted sound
     * @throws SDLException when the file is missing, no WAV SDL reads, or cannot be converted, with
     *     SDL's reason
     */
    public static Sound load(String file, AudioSpec target) {
        if (file == null) {
            throw new NullPointerException("file");
        }
        int[] length = new int[1];
        int buffer = loadConverted(file, target.rate(), target.format(), target.channels(), length);
        if (buffer == 0) {
            throw AudioDevice.failure("Sound.load(" + file + ")");
        }
        return new Sound(buffer, length[0], target);
    }

    /**
     * Reads a WAV file's format as SDL sees it, without converting it.
     *
     * @param file the file's name
     * @return the format and the length of the decoded samples
     * @throws SDLException when the file is missing or no WAV SDL reads, with SDL's reason
     */
    public static WavInfo wavInfo(String file) {
        if (file == null) {
            throw new NullPointerException("file");
        }
        int[] spec = new int[6];
        int length = SDLAudio.SDLLoadWAVFormat(file, spec);
        if (length < 0) {
            throw AudioDevice.failure("Sound.wavInfo(" + file + ")");
        }
        return new WavInfo(AudioSpec.of(spec), length);
    }

    /** @return bytes of converted samples */
    public int length() {
        return length;
    }

    /** @return the format the samples were converted to */
    public AudioSpec spec() {
        return spec;
    }

    /**
     * Mixes part of this sound into a buffer; what lies past the end of either is left out.
     *
     * @param destination the device buffer's handle (or a sample buffer's)
     * @param offset where in this sound to start, in bytes
     * @param len bytes to mix
     * @param volume 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME}
     * @return the bytes of this sound that remain after offset + len (0 when none)
     */
    public int mixInto(int destination, int offset, int len, int volume) {
        SDLAudio.SDLMixAudio(destination, handle(), offset, len, volume);
        long left = (long) length - offset - len;
        return left > 0 ? (int) left : 0;
    }

    /**
     * Mixes part of this sound into a buffer at a position, so that a looping sound can end and
     * start again inside one device buffer; what lies past the end of either is left out.
     *
     * @param destination the device buffer's handle (or a sample buffer's)
     * @param at where in the destination to start, in bytes
     * @param offset where in this sound to start, in bytes
     * @param len bytes to mix
     * @param volume 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME}
     * @return the bytes of this sound that remain after offset + len (0 when none)
     */
    public int mixInto(int destination, int at, int offset, int len, int volume) {
        SDLAudio.SDLMixAudioAt(destination, at, handle(), offset, len, volume);
        long left = (long) length - offset - len;
        return left > 0 ? (int) left : 0;
    }

    /**
     * Loads a WAV file converted to a format, quietly.
     *
     * @return a sample buffer handle, or 0 (the reason in {@link AudioDevice#nLastError})
     */
    private static native int loadConverted(String file, int rate, int format, int channels, int[] length);
}
