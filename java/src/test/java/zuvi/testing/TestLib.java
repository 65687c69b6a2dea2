package zuvi.testing;

import java.nio.file.Path;
import java.nio.file.Paths;

/** Loads the test-only native library and tells where the build and the sources are. */
public final class TestLib {
    private static boolean loaded;

    private TestLib() {}

    public static synchronized void load() {
        if (loaded) {
            return;
        }
        sdl.core.NativeLoader.load();
        System.load(build().resolve("libzuvitest.so").toString());
        loaded = true;
    }

    /** The CMake build directory. */
    public static Path build() {
        return Paths.get(System.getProperty("zuvi.test.build", "build"));
    }

    /** The project's source directory. */
    public static Path source() {
        return Paths.get(System.getProperty("zuvi.test.source", "."));
    }

    /** A fixture file under tests/fixtures. */
    public static Path fixture(String name) {
        return source().resolve("tests").resolve("fixtures").resolve(name);
    }
}
