package zuvi.testing;

/** SDL's audio calls made directly from C, and sample buffers of any content (test-only natives). */
public final class AudioProbe {
    static {
        TestLib.load();
    }

    private AudioProbe() {}

    /** SDL_LoadWAV's spec (rate, format, channels, silence, samples, size) and length, or -1. */
    public static native int loadWavSpec(String file, int[] spec);

    public static native String sdlError();

    public static native int status();

    public static native String driverName();

    /** A sample buffer holding a copy of bytes, freed by SDLAudioCvt.freeByteBuffer. */
    public static native int sampleBuffer(byte[] bytes);

    /** The first n bytes of a live sample buffer. */
    public static native byte[] read(int handle, int n);

    /** SDL_MixAudio(dst + at, src + offset, n, volume) called from C. */
    public static native void mix(byte[] dst, int at, byte[] src, int offset, int n, int volume);
}
