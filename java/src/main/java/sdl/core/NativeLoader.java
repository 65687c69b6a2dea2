package sdl.core;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFileAttributeView;
import java.nio.file.attribute.PosixFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.EnumSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;

/**
 * Loads the native library {@code libzuvi.so} once for every class of Zuvi.
 *
 * <p>Where the library comes from, in this order:
 *
 * <ol>
 *   <li>the file named by the system property {@value #PATH_PROPERTY}, when it is set;
 *   <li>{@code libzuvi.so} on {@code java.library.path};
 *   <li>the copy embedded in {@code zuvi.jar}, extracted once to a private directory (mode 0700)
 *       under {@code $XDG_CACHE_HOME/zuvi} or {@code ~/.cache/zuvi} (or a fresh private temporary
 *       directory when that is not usable). The extracted file is checked against the SHA-256
 *       recorded in the jar before every load and written again when it differs; concurrent JVMs
 *       each write a private temporary file and rename it into place, so none ever loads a
 *       partly written file.
 * </ol>
 *
 * <p>The jar carries one library per platform, under {@code sdl/core/native/linux-amd64/} (x86_64)
 * and {@code sdl/core/native/linux-x86/} (32-bit x86); the VM's {@code os.arch} picks one
 * ({@code amd64} or {@code x86_64}; {@code i386} to {@code i686} or {@code x86}).
 *
 * <p>When nothing loads, {@link #load()} throws an {@link UnsatisfiedLinkError} whose message
 * lists every place tried, why each failed, the platform, and the Debian packages the library
 * needs on that architecture. On a JDK that refuses native access to Zuvi (JDK 22 and later with
 * {@code --illegal-native-access=deny}, or a future default), the message names the
 * {@code --enable-native-access} option that allows it.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class NativeLoader {
    /** System property naming the full path of {@code libzuvi.so}. */
    public static final String PATH_PROPERTY = "zuvi.library.path";

    /** System property naming the directory the embedded library is extracted under. */
    public static final String CACHE_PROPERTY = "zuvi.cache.dir";

    /** The Debian packages that hold the shared libraries {@code libzuvi.so} links to. */
    static final String[][] RUNTIME_PACKAGES = {
        {"libSDL-1.2.so", "libsdl1.2debian"},
        {"libSDL_image-1.2.so", "libsdl-image1.2"},
        {"libsmpeg-0.4.so", "libsmpeg0"},
        {"libSDL_gfx.so", "libsdl-gfx1.2-5"},
        {"libSDL_ttf-2.0.so", "libsdl-ttf2.0-0"},
        {"libpng16.so", "libpng16-16"},
        {"libfreetype.so", "libfreetype6"},
    };

    private static final String LIBRARY_FILE = "libzuvi.so";
    private static final Set<PosixFilePermission> OWNER_DIR = PosixFilePermissions.fromString("rwx------");
    private static final Set<PosixFilePermission> OWNER_FILE = PosixFilePermissions.fromString("rwx------");

    private static volatile String loadedFrom;

    private NativeLoader() {}

    /**
     * Loads the library if it is not loaded yet. Every class with native methods calls this from its
     * static initialiser.
     *
     * @throws UnsatisfiedLinkError when the library cannot be found or loaded; the message says what
     *     was tried
     */
    public static synchronized void load() {
        if (loadedFrom != null) {
            return;
        }
        List<String> tried = new ArrayList<>();
        String path = System.getProperty(PATH_PROPERTY);
        if (path != null && !path.isEmpty()) {
            if (tryLoad(path, "-D" + PATH_PROPERTY + "=" + path, tried)) {
                return;
            }
        }
        try {
            System.loadLibrary("zuvi");
            loadedFrom = "java.library.path";
            return;
        } catch (UnsatisfiedLinkError e) {
            tried.add("java.library.path: " + e.getMessage());
        } catch (IllegalCallerException e) {
            throw nativeAccessRefused(e);
        }
        try {
            Path extracted = extractEmbedded();
            if (tryLoad(extracted.toString(), "embedded copy extracted to " + extracted, tried)) {
                return;
            }
        } catch (IOException | RuntimeException e) {
            tried.add("embedded copy: " + e.getMessage());
        }
        throw new UnsatisfiedLinkError(failureMessage(tried));
    }

    /**
     * Where the library was loaded from.
     *
     * @return the file loaded, {@code "java.library.path"}, or null before a successful {@link #load()}
     */
    public static String loadedFrom() {
        return loadedFrom;
    }

    private static boolean tryLoad(String file, String what, List<String> tried) {
        try {
            System.load(file);
            loadedFrom = file;
            return true;
        } catch (UnsatisfiedLinkError e) {
            tried.add(what + ": " + e.getMessage());
            return false;
        } catch (IllegalCallerException e) {
            throw nativeAccessRefused(e);
        }
    }

    /**
     * The {@code java} option that grants native access to this class's module: its name when
     * Zuvi runs as a named module, {@code ALL-UNNAMED} on the class path.
     */
    static String nativeAccessOption() {
        Module m = NativeLoader.class.getModule();
        return "--enable-native-access=" + (m.isNamed() ? m.getName() : "ALL-UNNAMED");
    }

    private static UnsatisfiedLinkError nativeAccessRefused(IllegalCallerException e) {
        UnsatisfiedLinkError error = new UnsatisfiedLinkError(
                "Zuvi could not load its native library " + LIBRARY_FILE + ": this VM refuses native access ("
                        + e.getMessage() + "). Add " + nativeAccessOption() + " to the java command line"
                        + (NativeLoader.class.getModule().isNamed() ? ""
                                : " (or Enable-Native-Access: ALL-UNNAMED to an executable jar's manifest)")
                        + ".");
        error.initCause(e);
        return error;
    }

    static String failureMessage(List<String> tried) {
        return failureMessage(tried, platform());
    }

    static String failureMessage(List<String> tried, String platform) {
        StringBuilder sb = new StringBuilder("Zuvi could not load its native library " + LIBRARY_FILE + ".");
        sb.append("\n  platform ").append(platform);
        for (String t : tried) {
            sb.append("\n  tried ").append(t);
        }
        // Debian names a package of another architecture NAME:ARCH.
        String suffix = platform.equals("linux-x86") ? ":i386" : "";
        List<String> missing = new ArrayList<>();
        for (String[] p : RUNTIME_PACKAGES) {
            for (String t : tried) {
                if (t.contains(p[0]) && !missing.contains(p[1] + suffix)) {
                    missing.add(p[1] + suffix);
                }
            }
        }
        StringBuilder all = new StringBuilder();
        for (String[] p : RUNTIME_PACKAGES) {
            all.append(all.length() == 0 ? "" : " ").append(p[1]).append(suffix);
        }
        if (!missing.isEmpty()) {
            sb.append("\n  missing shared libraries; install the Debian packages: apt-get install ")
                    .append(String.join(" ", missing));
        } else {
            sb.append("\n  the library needs the Debian packages ").append(all)
                    .append(" (apt-get install ").append(all).append(")");
        }
        return sb.toString();
    }

    /**
     * The platform this VM runs on, named as the jar's directories are: {@code linux-amd64},
     * {@code linux-x86}, or the VM's own os.name and os.arch for any other.
     */
    static String platform() {
        return platform(System.getProperty("os.name", ""), System.getProperty("os.arch", ""));
    }

    static String platform(String osName, String osArch) {
        String os = osName.toLowerCase(Locale.ROOT).replace(' ', '-');
        String arch = osArch.toLowerCase(Locale.ROOT);
        if (arch.equals("amd64") || arch.equals("x86_64")) {
            arch = "amd64";
        } else if (arch.matches("i[3-6]86|x86")) {
            arch = "x86";
        }
        return os + "-" + arch;
    }

    /** The resource directory of this platform inside the jar, e.g. {@code native/linux-amd64}. */
    static String platformDirectory() {
        return "native/" + platform();
    }

    private static Path extractEmbedded() throws IOException {
        String dir = platformDirectory();
        String expected;
        try (InputStream in = NativeLoader.class.getResourceAsStream(dir + "/" + LIBRARY_FILE + ".sha256")) {
            if (in == null) {
                throw new IOException("no " + LIBRARY_FILE + " for " + dir.substring("native/".length())
                        + " inside " + jarLocation());
            }
            expected = new String(in.readAllBytes(), StandardCharsets.US_ASCII).trim();
        }
        if (!expected.matches("[0-9a-f]{64}")) {
            throw new IOException("the embedded checksum is damaged");
        }
        String version = NativeLoader.class.getPackage().getImplementationVersion();
        String name = (version == null ? "dev" : version) + "-" + expected.substring(0, 16);
        Path target;
        boolean trusted = true;
        try {
            Path cacheDir = cacheBase().resolve(name);
            trusted = privateDirectory(cacheDir);
            target = cacheDir.resolve(LIBRARY_FILE);
        } catch (IOException e) {
            // No usable cache (read-only home, foreign owner): a private directory for this VM only.
            Path tmp = Files.createTempDirectory("zuvi-",
                    PosixFilePermissions.asFileAttribute(OWNER_DIR));
            tmp.toFile().deleteOnExit();
            target = tmp.resolve(LIBRARY_FILE);
            target.toFile().deleteOnExit();
        }
        if (trusted && Files.isRegularFile(target, LinkOption.NOFOLLOW_LINKS) && expected.equals(sha256(target))) {
            return target;
        }
        Path part = Files.createTempFile(target.getParent(), LIBRARY_FILE + ".", ".part",
                PosixFilePermissions.asFileAttribute(OWNER_FILE));
        try {
            String got;
            try (InputStream in = NativeLoader.class.getResourceAsStream(dir + "/" + LIBRARY_FILE);
                    OutputStream out = Files.newOutputStream(part)) {
                if (in == null) {
                    throw new IOException("no " + LIBRARY_FILE + " inside " + jarLocation());
                }
                got = copyHashing(in, out);
            }
            if (!expected.equals(got)) {
                throw new IOException("the embedded " + LIBRARY_FILE + " does not match its checksum");
            }
            try {
                Files.move(part, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(part, target, StandardCopyOption.REPLACE_EXISTING);
            }
        } finally {
            Files.deleteIfExists(part);
        }
        return target;
    }

    private static Path cacheBase() {
        String set = System.getProperty(CACHE_PROPERTY);
        if (set != null && !set.isEmpty()) {
            return Paths.get(set);
        }
        String xdg = System.getenv("XDG_CACHE_HOME");
        if (xdg != null && xdg.startsWith("/")) {
            return Paths.get(xdg, "zuvi");
        }
        return Paths.get(System.getProperty("user.home"), ".cache", "zuvi");
    }

    /**
     * Makes dir (mode 0700) or checks that it is a real directory of this user, making its mode
     * 0700 when it was not.
     *
     * @return false when the mode had to be mended: what the directory holds is not trusted then
     */
    private static boolean privateDirectory(Path dir) throws IOException {
        Files.createDirectories(dir.getParent());
        try {
            Files.createDirectory(dir, PosixFilePermissions.asFileAttribute(OWNER_DIR));
        } catch (FileAlreadyExistsException e) {
            // made earlier, maybe by another VM right now: checked below
        }
        PosixFileAttributeView view =
                Files.getFileAttributeView(dir, PosixFileAttributeView.class, LinkOption.NOFOLLOW_LINKS);
        PosixFileAttributes attrs = view.readAttributes();
        UserPrincipal me = dir.getFileSystem().getUserPrincipalLookupService()
                .lookupPrincipalByName(System.getProperty("user.name"));
        if (!attrs.isDirectory() || !attrs.owner().equals(me)) {
            throw new IOException(dir + " is not a directory of " + me.getName());
        }
        if (!attrs.permissions().equals(EnumSet.copyOf(OWNER_DIR))) {
            view.setPermissions(OWNER_DIR);
            return false;
        }
        return true;
    }

    private static String copyHashing(InputStream in, OutputStream out) throws IOException {
        MessageDigest md = sha256Digest();
        byte[] buf = new byte[1 << 16];
        int n;
        while ((n = in.read(buf)) > 0) {
            md.update(buf, 0, n);
            out.write(buf, 0, n);
        }
        return hex(md.digest());
    }

    static String sha256(Path file) throws IOException {
        MessageDigest md = sha256Digest();
        byte[] buf = new byte[1 << 16];
        try (InputStream in = Files.newInputStream(file, LinkOption.NOFOLLOW_LINKS)) {
            int n;
            while ((n = in.read(buf)) > 0) {
                md.update(buf, 0, n);
            }
        }
        return hex(md.digest());
    }

    private static MessageDigest sha256Digest() {
        try {
            return MessageDigest.getInstance("SHA-256");
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("this VM has no SHA-256", e);
        }
    }

    private static String hex(byte[] b) {
        StringBuilder sb = new StringBuilder(b.length * 2);
        for (byte x : b) {
            sb.append(Character.forDigit((x >> 4) & 15, 16)).append(Character.forDigit(x & 15, 16));
        }
        return sb.toString();
    }

    private static String jarLocation() {
        try {
            return String.valueOf(NativeLoader.class.getProtectionDomain().getCodeSource().getLocation());
        } catch (SecurityException | NullPointerException e) {
            return "the class path";
        }
    }
}
