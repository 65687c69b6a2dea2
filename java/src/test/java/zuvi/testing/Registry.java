package zuvi.testing;

/** Live handle counts of the library's registry, by kind (the values of HandleKind). */
public final class Registry {
    static {
        TestLib.load();
    }

    public static final int ALL = 0;
    public static final int SURFACE = 1;
    public static final int EVENT = 2;
    public static final int AUDIO_SPEC = 3;
    public static final int AUDIO_CVT = 4;
    public static final int SAMPLE_BUFFER = 5;
    public static final int AUDIO_STREAM = 6;
    public static final int PIXEL_FORMAT = 7;
    public static final int PALETTE = 8;
    public static final int COLORS = 9;
    public static final int VIDEO_INFO = 10;
    public static final int OVERLAY = 11;
    public static final int CURSOR = 12;
    public static final int CURSOR_BITMAP = 13;
    public static final int CD = 14;
    public static final int MPEG = 15;
    public static final int MPEG_INFO = 16;
    public static final int MPEG_VERSION = 17;
    public static final int RECT = 18;
    public static final int USER_DATA = 19;
    public static final int GAMMA = 20;
    public static final int WM_CURSOR = 21;

    private Registry() {}

    public static native int liveCount(int kind);

    /** Marks the calling thread as one of SDL's own, as the audio callback's thread is. */
    public static native void markCallbackThread();
}
