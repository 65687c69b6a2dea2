package sdl.audio;

/**
 * An audio format as SDL reports it: what a device granted, or what a WAV file holds.
 *
 * @param rate samples per second per channel
 * @param format the sample format, one of the {@code SDLAudioSpec.AUDIO_*} codes (0 to 0xFFFF)
 * @param channels 1 for mono, 2 for stereo
 * @param silence the byte value of a silent sample (0, or 128 for unsigned 8-bit)
 * @param samples frames per device buffer
 * @param bufferSize bytes per device buffer (0 for a file's format)
 */
public record AudioSpec(int rate, int format, int channels, int silence, int samples, int bufferSize) {
    /** @return bytes per sample of one channel: 1 or 2 */
    public int bytesPerSample() {
        return (format & 0xff) / 8;
    }

    /** @return bytes per frame (one sample of every channel) */
    public int frameSize() {
        return bytesPerSample() * channels;
    }

    /**
     * @param other another format
     * @return true when both have the same rate, sample format and channels, so that samples of
     *     one play unchanged in the other
     */
    public boolean sameSamples(AudioSpec other) {
        return other != null && rate == other.rate && format == other.format && channels == other.channels;
    }

    static AudioSpec of(int[] v) {
        return new AudioSpec(v[0], v[1] & 0xFFFF, v[2], v[3], v[4], v[5]);
    }

    @Override
    public String toString() {
        return rate + " Hz, format 0x" + Integer.toHexString(format) + ", " + channels + " channel"
                + (channels == 1 ? "" : "s") + ", " + samples + " samples (" + bufferSize + " bytes)";
    }
}
