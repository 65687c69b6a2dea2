package sdl.audio;

import sdl.core.NativeLoader;

/**
 * Mirror of SDL's {@code SDL_AudioSpec}: an audio format (rate, sample format, channels) and the
 * size of the device buffer.
 *
 * <p>The fields keep the native bits: a format code of 0x8000 or more reads as a negative short,
 * a silence value of 128 reads as -128. The getters give the unsigned values.
 *
 * <pre>{@code
 * SDLAudioSpec want = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 512);
 * int desired = want.saveSDLAudioSpec(0);
 * }</pre>
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLAudioSpec {
    static {
        NativeLoader.load();
    }

    /** Unsigned 8-bit samples. */
    public static final int AUDIO_U8 = 0x0008;
    /** Signed 8-bit samples. */
    public static final int AUDIO_S8 = 0x8008;
    /** Unsigned 16-bit little-endian samples. */
    public static final int AUDIO_U16LSB = 0x0010;
    /** Signed 16-bit little-endian samples. */
    public static final int AUDIO_S16LSB = 0x8010;
    /** Unsigned 16-bit big-endian samples. */
    public static final int AUDIO_U16MSB = 0x1010;
    /** Signed 16-bit big-endian samples. */
    public static final int AUDIO_S16MSB = 0x9010;
    /** Same as {@link #AUDIO_U16LSB}. */
    public static final int AUDIO_U16 = AUDIO_U16LSB;
    /** Same as {@link #AUDIO_S16LSB}. */
    public static final int AUDIO_S16 = AUDIO_S16LSB;
    /** Unsigned 16-bit samples in the machine's byte order. */
    public static final int AUDIO_U16SYS = AUDIO_U16LSB;
    /** Signed 16-bit samples in the machine's byte order. */
    public static final int AUDIO_S16SYS = AUDIO_S16LSB;

    /** Samples per second. */
    public int m_Freq;
    /** Sample format code ({@code AUDIO_*}), bit for bit. */
    public short m_Format;
    /** Number of channels, bit for bit. */
    public byte m_Channels;
    /** Value of a silent sample, bit for bit. */
    public byte m_Silence;
    /** Frames per device buffer, bit for bit. */
    public short m_Samples;
    /** Bytes per device buffer, bit for bit. */
    public int m_Size;

    /** An empty format: every field 0. */
    public SDLAudioSpec() {}

    /**
     * A format to ask the device for.
     *
     * @param freq samples per second
     * @param format one of the {@code AUDIO_*} codes
     * @param channels 1 for mono, 2 for stereo
     * @param samples frames per device buffer (a power of two)
     */
    public SDLAudioSpec(int freq, int format, int channels, int samples) {
        m_Freq = freq;
        m_Format = (short) format;
        m_Channels = (byte) channels;
        m_Samples = (short) samples;
    }

    /**
     * Reads a record into a new mirror.
     *
     * @param record handle of an audio spec record; 0 or a dead handle gives all zeros
     * @return the mirror
     */
    public static SDLAudioSpec read(int record) {
        SDLAudioSpec s = new SDLAudioSpec();
        s.loadSDLAudioSpec(record);
        return s;
    }

    /** @return samples per second */
    public int getFreq() {
        return m_Freq;
    }

    /** @return the format code, 0 to 0xFFFF */
    public int getFormat() {
        return m_Format & 0xFFFF;
    }

    /** @return the number of channels, 0 to 255 */
    public int getChannels() {
        return m_Channels & 0xFF;
    }

    /** @return the silence value, 0 to 255 */
    public int getSilence() {
        return m_Silence & 0xFF;
    }

    /** @return frames per device buffer, 0 to 65535 */
    public int getSamples() {
        return m_Samples & 0xFFFF;
    }

    /** @return bytes per device buffer */
    public long getSize() {
        return Integer.toUnsignedLong(m_Size);
    }

    @Override
    public String toString() {
        return "SDLAudioSpec[freq=" + getFreq() + ", format=0x" + Integer.toHexString(getFormat())
                + ", channels=" + getChannels() + ", silence=" + getSilence() + ", samples="
                + getSamples() + ", size=" + getSize() + "]";
    }

    /**
     * Copies the record's members into this object's fields. Handle 0, or a handle that names no
     * audio spec record, changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param record the record's handle
     */
    public native void loadSDLAudioSpec(int record);

    /**
     * Copies this object's fields into the record, making a new record when the handle is 0.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param record the record's handle, or 0 for a new one
     * @return the record's handle; 0 when the handle names no live record
     */
    public native int saveSDLAudioSpec(int record);

    /**
     * Frees a record; handle 0 or a dead handle does nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param record the record's handle
     */
    public static native void freeSDLAudioSpec(int record);
}
