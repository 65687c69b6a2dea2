package sdl.core;

/**
 * Loads the native library {@code libzuvi.so} once for every class of Zuvi.
 *
 * <p>The library is looked for first at the path given by the system property
 * {@code zuvi.library.path}, then on {@code java.library.path}.
 */
public final class NativeLoader {
    /** System property naming the full path of {@code libzuvi.so}. */
    public static final String PATH_PROPERTY = "zuvi.library.path";

    private static boolean loaded;

    private NativeLoader() {}

    /**
     * Loads the library if it is not loaded yet. Every class with native methods calls this from its
     * static initialiser.
     *
     * @throws UnsatisfiedLinkError when the library cannot be found or loaded
     */
    public static synchronized void load() {
        if (loaded) {
            return;
        }
        String path = System.getProperty(PATH_PROPERTY);
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("zuvi");
        }
        loaded = true;
    }
}
