package sdl.audio;

import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * A WAV file converted once to a device format, ready to be mixed in {@link
 * SDLAudio#audioCallBack}. Owns its sample buffer; {@link #close()} frees it.
 */
public final class Sound extends NativeResource {
    private final int length;

    private Sound(int buffer, int length) {
        super(buffer, SDLAudioCvt::freeByteBuffer);
        this.length = length;
    }

    /**
     * Loads and converts a WAV file.
     *
     * @param file the file's name
     * @param target handle of the audio spec record to convert to (normally the one that
     *     {@link SDLAudio#SDLOpenDevice} returned)
     * @return the converted sound
     * @throws SDLException when the file cannot be read or converted (the reason is printed)
     */
    public static Sound load(String file, int target) {
        int record = SDLAudio.loadAndConvertSDLAudio(file, target);
        if (record == 0) {
            throw new SDLException("cannot load and convert " + file);
        }
        try {
            SDLAudioCvt cvt = SDLAudioCvt.read(record);
            return new Sound(SDLAudioCvt.getBufferHandle(record), cvt.m_LenCvt);
        } finally {
            SDLAudioCvt.freeSDLAudioCvt(record);
        }
    }

    /** @return bytes of converted samples */
    public int length() {
        return length;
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

    @Override
    protected void release(int handle) {
        SDLAudioCvt.freeByteBuffer(handle);
    }
}
