package zuvi.bench;

/** Reference natives of the benchmark library: the same work in plain C inside this process. */
final class NativeRef {
    static {
        System.load(System.getProperty("zuvi.bench.reflib"));
    }

    private NativeRef() {}

    /** memcpy of bytes between two native buffers, n times. */
    static native void memcpyLoop(int bytes, int n);

    /** Pushes a key press of 'a' on SDL's queue and keeps a copy for the cached mirror. */
    static native int pushKeyEvent();

    /** ns per call of target's method NAME(int, int) from a native thread, timed over n calls. */
    static native double upcallNs(Object target, String name, int n);

    /**
     * Starts (true) or stops counting the C heap allocations of the calling thread; returns the count,
     * or -1 when this library was not preloaded in front of the C library.
     */
    static native long countAllocations(boolean on);

    /** Drains SDL's queue into records of 8 ints (type, user code) in an int[]; returns the count. */
    static native int drainArray(int[] records, int max);

    /** The same drain into a direct ByteBuffer in native byte order. */
    static native int drainDirect(java.nio.ByteBuffer records, int max);
}
