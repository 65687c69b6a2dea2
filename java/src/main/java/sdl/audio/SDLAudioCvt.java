package sdl.audio;

import sdl.core.NativeLoader;

/**
 * Mirror of SDL's {@code SDL_AudioCVT}, the record that {@link SDLAudio#loadAndConvertSDLAudio}
 * returns with the converted sound of a WAV file.
 *
 * <p>The converted samples live in a sample buffer of their own, taken with {@link
 * #getBufferHandle} and freed with {@link #freeByteBuffer}; freeing the record does not free it.
 * Format codes keep their bits: 0x8010 reads as -32752.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLAudioCvt {
    static {
        NativeLoader.load();
    }

    /** 1 when a conversion was set up, 0 when the source already had the target format. */
    public int m_Needed;
    /** Source format code, bit for bit. */
    public short m_SrcFormat;
    /** Target format code, bit for bit. */
    public short m_DestFormat;
    /** Rate conversion increment. */
    public double m_RateIncr;
    /** Bytes of source samples. */
    public int m_Len;
    /** Bytes of converted samples. */
    public int m_LenCvt;
    /** The buffer holds {@code m_Len} times this many bytes. */
    public int m_LenMult;
    /** Ratio of converted to source length. */
    public double m_LenRatio;

    /**
     * Reads a record into a new mirror.
     *
     * @param record handle of a conversion record; 0 or a dead handle gives all zeros
     * @return the mirror
     */
    public static SDLAudioCvt read(int record) {
        SDLAudioCvt c = new SDLAudioCvt();
        c.loadSDLAudioCvt(record);
        return c;
    }

    /** @return the source format code, 0 to 0xFFFF */
    public int getSrcFormat() {
        return m_SrcFormat & 0xFFFF;
    }

    /** @return the target format code, 0 to 0xFFFF */
    public int getDestFormat() {
        return m_DestFormat & 0xFFFF;
    }

    /** @return bytes of converted samples */
    public int getLenCvt() {
        return m_LenCvt;
    }

    /**
     * Copies the record's members into this object's fields; handle 0 or a dead handle changes
     * nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param record the record's handle
     */
    public native void loadSDLAudioCvt(int record);

    /**
     * Copies this object's fields into the record, making a new zero-filled record (with no sample
     * buffer) when the handle is 0.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param record the record's handle, or 0 for a new one
     * @return the record's handle; 0 when the handle names no live record
     */
    public native int saveSDLAudioCvt(int record);

    /**
     * Frees a record, not its sample buffer; handle 0 or a dead handle does nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param record the record's handle
     */
    public static native void freeSDLAudioCvt(int record);

    /**
     * The handle of the record's sample buffer, for {@link SDLAudio#SDLMixAudio}.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param record the record's handle
     * @return the buffer's handle; 0 for handle 0, a dead handle, a record without a buffer, or a
     *     buffer already freed
     */
    public static native int getBufferHandle(int record);

    /**
     * Frees a sample buffer. The audio callback cannot be mixing from it at that moment: the
     * buffer is freed under SDL's audio lock, and later mixes from its handle do nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param buffer the buffer's handle; 0 or a dead handle does nothing
     */
    public static native void freeByteBuffer(int buffer);
}
