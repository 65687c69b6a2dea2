package sdl.mpeg;

import sdl.core.NativeLoader;

/**
 * What a player knows about its file: the mirror of an SMPEG info record. {@link #save(int)}
 * makes or fills a record from the fields, {@link #loadData(int)} copies a record into them.
 * {@link SDLMpeg#SMPEGNew} fills a record at creation, {@link SDLMpeg#SMPEGGetInfo} at any time.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLMpegInfo {
    static {
        NativeLoader.load();
    }

    /** 1 when the file has an audio stream. */
    public int m_HasAudio;
    /** 1 when the file has a video stream. */
    public int m_HasVideo;
    /** Picture width in pixels. */
    public int m_Width;
    /** Picture height in pixels. */
    public int m_Height;
    /** Number of the video frame last decoded. */
    public int m_CurrentFrame;
    /** Frames per second being achieved. */
    public double m_CurrentFps;
    /**
     * The audio stream, as "MPEG-1 Layer 2 64kbit/s 44100Hz mono"; empty without audio. Never
     * written back by {@link #save(int)}.
     */
    public String m_AudioString;
    /** Number of the audio frame last played. */
    public int m_AudioCurrentFrame;
    /** Byte offset reached in the file (unsigned). */
    public int m_CurrentOffset;
    /** Size of the file in bytes (unsigned). */
    public int m_TotalSize;

    /**
     * Copies the numeric fields into a record.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param info the record's handle, or 0 for a new zero-filled record
     * @return the record's handle; 0 when the handle names no record
     */
    public native int save(int info);

    /**
     * Copies a record into the fields; 0 or a freed handle does nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param info the record's handle
     */
    public native void loadData(int info);

    /**
     * Frees a record; 0 or a freed handle does nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param info the record's handle
     */
    public static native void free(int info);

    /** @return true when the file has sound */
    public boolean hasAudio() {
        return m_HasAudio != 0;
    }

    /** @return true when the file has a picture */
    public boolean hasVideo() {
        return m_HasVideo != 0;
    }

    /** @return the file's size in bytes */
    public long totalSize() {
        return Integer.toUnsignedLong(m_TotalSize);
    }

    /** @return the byte offset reached */
    public long currentOffset() {
        return Integer.toUnsignedLong(m_CurrentOffset);
    }

    @Override
    public String toString() {
        return "SDLMpegInfo[audio=" + m_HasAudio + " video=" + m_HasVideo + " " + m_Width + "x" + m_Height
                + " frame=" + m_CurrentFrame + " offset=" + currentOffset() + "/" + totalSize() + " \""
                + m_AudioString + "\"]";
    }
}
