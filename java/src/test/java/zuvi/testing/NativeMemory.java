package zuvi.testing;

/** The C heap's bytes in use (malloc'd and not freed), for leak runs; a cap that makes large allocations fail. */
public final class NativeMemory {
    static {
        TestLib.load();
    }

    private NativeMemory() {}

    public static native long heapInUse();

    /**
     * Caps the process's address space at what it maps now plus {@code headroom} bytes, so that any
     * larger allocation (the VM's own as well) fails until {@link #restoreAddressSpace}.
     *
     * @return the limit to restore; -2 when no cap could be set
     */
    public static native long capAddressSpace(long headroom);

    /** Puts back the limit {@link #capAddressSpace} returned. */
    public static native void restoreAddressSpace(long limit);
}
