package zuvi.testing;

import java.nio.charset.StandardCharsets;
import java.util.concurrent.Callable;

/** Captures what native code prints to standard output (file descriptor 1) around a call. */
public final class NativeOutput {
    static {
        TestLib.load();
    }

    private NativeOutput() {}

    static native void begin();

    static native byte[] end();

    /** True when Utils_GetEnv, called inside a native method, gives that method's JNIEnv. */
    public static native boolean getEnvMatches();

    /** The result of a call and the bytes it printed. */
    public static final class Captured<T> {
        public final T value;
        public final byte[] bytes;

        Captured(T value, byte[] bytes) {
            this.value = value;
            this.bytes = bytes;
        }

        public String text() {
            return new String(bytes, StandardCharsets.ISO_8859_1);
        }
    }

    /** Runs body and returns what native code printed meanwhile, as ISO-8859-1 text. */
    public static String capture(Runnable body) {
        return call(() -> {
            body.run();
            return null;
        }).text();
    }

    /** Runs body, returning its value and what native code printed meanwhile. */
    public static synchronized <T> Captured<T> call(Callable<T> body) {
        System.out.flush();
        begin();
        T value;
        try {
            value = body.call();
        } catch (RuntimeException e) {
            end();
            throw e;
        } catch (Exception e) {
            end();
            throw new RuntimeException(e);
        }
        return new Captured<>(value, end());
    }
}
