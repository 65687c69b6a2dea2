package zuvi.testing;

/** The C heap's bytes in use (malloc'd and not freed), for leak runs. */
public final class NativeMemory {
    static {
        TestLib.load();
    }

    private NativeMemory() {}

    public static native long heapInUse();
}
