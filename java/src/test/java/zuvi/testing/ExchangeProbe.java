package zuvi.testing;

/** Drives the library's array copy functions and exception helper from Java. */
public final class ExchangeProbe {
    static {
        TestLib.load();
    }

    private ExchangeProbe() {}

    /** Copies nativeSource (null for none) through copyByteArray into array. */
    public static native void toJavaBytes(int count, byte[] nativeSource, byte[] array);

    public static native void toJavaShorts(int count, short[] nativeSource, short[] array);

    public static native void toJavaInts(int count, int[] nativeSource, int[] array);

    /** Copies array through copyByteArrayFromJava into a native buffer of 0x55 bytes; returns it. */
    public static native byte[] fromJavaBytes(int count, byte[] array, int nativeSize);

    public static native short[] fromJavaShorts(int count, short[] array, int nativeSize);

    public static native int[] fromJavaInts(int count, int[] array, int nativeSize);

    public static native void throwRuntime(String message);

    /** Utils_GetEnv on a fresh native thread returns none and does not attach it. */
    public static native boolean unattachedThreadGetsNoEnv();
}
