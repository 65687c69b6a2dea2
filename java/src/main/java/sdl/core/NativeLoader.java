package sdl.core;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.ByteBuffer;
import java.nio.channels.Channels;
import java.nio.channels.SeekableByteChannel;
import java.nio.file.DirectoryStream;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.OpenOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.SecureDirectoryStream;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributeView;
import java.nio.file.attribute.FileTime;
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
import java.util.concurrent.TimeUnit;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * Loads the native library {@code libzuvi.so} once for every class of Zuvi.
 *
 * <p>Where the library comes from, in this order:
 *
 * <ol>
 *   <li>the file named by the system property {@value #PATH_PROPERTY}, when it is set;
 *   <li>{@code libzuvi.so} on {@code java.library.path};
 *   <li>the copy embedded in {@code zuvi.jar}, extracted once to a private directory (mode 0700)
 *       {@code VERSION-HASH} under {@code $XDG_CACHE_HOME/zuvi} or {@code ~/.cache/zuvi} (or the
 *       directory of the system property {@value #CACHE_PROPERTY}). The extracted file is checked
 *       against the SHA-256 recorded in the jar when it is written, and a small stamp beside it
 *       records that hash with the file's identity (inode, size, modification and change times):
 *       later starts load the copy without reading it again while the stamp matches, and check it
 *       again when anything about the file changed. Concurrent VMs each write a private temporary
 *       file and rename it into place, so none ever loads a partly written file; partial copies of
 *       VMs that ended while writing (older than 10 minutes) and the copies of other versions no VM
 *       loaded for 7 days are removed.
 * </ol>
 *
 * <p>The cache is used only where no other account can change it. Its path is opened one directory
 * at a time from the root, each relative to the one before and without following a link, and each
 * opened directory must belong to root or to this user and be writable by no other account (a
 * directory with the sticky bit, as {@code /tmp}, is allowed on the way: others cannot rename what
 * they do not own); a symbolic link on the way is followed only when it belongs to root or this
 * user and lies in a directory no other account can write. Everything is then written and read
 * through the opened directories. A cache that fails these checks (a directory of another account
 * as {@value #CACHE_PROPERTY}, one on the way that others may write, a link of another account) is
 * left untouched and the library goes to a fresh private directory under {@code java.io.tmpdir},
 * removed when the VM exits.
 *
 * <p>The jar carries one library per platform, under {@code sdl/core/native/linux-amd64/} (x86_64),
 * {@code sdl/core/native/linux-x86/} (32-bit x86) and {@code sdl/core/native/linux-aarch64/}
 * (64-bit ARM); the VM's {@code os.arch} picks one ({@code amd64} or {@code x86_64}; {@code i386}
 * to {@code i686} or {@code x86}; {@code aarch64}).
 *
 * <p>When nothing loads, {@link #load()} throws an {@link UnsatisfiedLinkError} whose message
 * lists every place tried, why each failed, the platform, and the Debian packages the library
 * needs on that architecture. On a JDK that refuses native access to Zuvi (JDK 22 and later with
 * {@code --illegal-native-access=deny}, or a future default), the message names the
 * {@code --enable-native-access} option that allows it.
 *
 * <p>Any thread may call {@link #load()}; calls are serialised and the library is loaded once.
 */
public final class NativeLoader {
    /** System property naming the full path of {@code libzuvi.so}. */
    public static final String PATH_PROPERTY = "zuvi.library.path";

    /**
     * System property naming the directory the embedded library is extracted under; it must belong to
     * this user and be writable by no other account (see the class description).
     */
    public static final String CACHE_PROPERTY = "zuvi.cache.dir";

    /** The Debian packages that hold the shared libraries {@code libzuvi.so} links to. */
    static final String[][] RUNTIME_PACKAGES = {
        {"libSDL-1.2.so", "libsdl1.2debian"},
        {"libSDL_image-1.2.so", "libsdl-image1.2"},
        {"libsmpeg-0.4.so", "libsmpeg0"},
        {"libSDL_gfx.so", "libsdl-gfx1.2-5"},
        {"libSDL_ttf-2.0.so", "libsdl-ttf2.0-0"},
        {"libSDL_mixer-1.2.so", "libsdl-mixer1.2"},
        {"libpng16.so", "libpng16-16"},
        {"libfreetype.so", "libfreetype6"},
    };

    private static final String LIBRARY_FILE = "libzuvi.so";
    private static final String PATH_OPTION = "-D" + PATH_PROPERTY + "=";
    private static final Set<PosixFilePermission> OWNER_DIR = PosixFilePermissions.fromString("rwx------");
    private static final Set<PosixFilePermission> OWNER_FILE = PosixFilePermissions.fromString("rwx------");
    private static final Set<PosixFilePermission> OWNER_STAMP = PosixFilePermissions.fromString("rw-------");

    /** Beside the extracted library: its hash and the file's identity when the hash was checked. */
    static final String STAMP_FILE = "libzuvi.so.checked";

    /** Temporary files of the loader start so; older than {@link #PARTIAL_AGE_MS} they are removed. */
    static final String PART_PREFIX = ".libzuvi.part-";

    /** A partial copy this old was left by a VM that ended while writing it. */
    static final long PARTIAL_AGE_MS = 10 * 60_000L;

    /** Extracted copies of other versions unused for this many days are removed. */
    static final long UNUSED_DAYS = 7;

    /** Made only when a file is written: a warm start needs none. */
    private static final class Names {
        static final java.util.Random RANDOM = new java.security.SecureRandom();
    }

    /** Why the cache was not used, when the library went to a private temporary directory. */
    private static volatile String cacheRefused;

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
            if (tryLoad(path, PATH_OPTION.concat(path), tried)) {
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
            if (tryLoad(extracted.toString(), "embedded copy extracted to ".concat(extracted.toString()), tried)) {
                return;
            }
        } catch (IOException | RuntimeException e) {
            tried.add("embedded copy: " + e.getMessage());
        }
        if (cacheRefused != null) {
            tried.add("extraction cache refused: " + cacheRefused);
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
        String suffix = debianArchitectureSuffix(platform);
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
     * How Debian's package names say the architecture of a platform beside an x86_64 machine's
     * own ({@code NAME:ARCH}): {@code :i386} for 32-bit x86, {@code :arm64} for 64-bit ARM.
     */
    private static String debianArchitectureSuffix(String platform) {
        switch (platform) {
            case "linux-x86":
                return ":i386";
            case "linux-aarch64":
                return ":arm64";
            default:
                return "";
        }
    }

    /**
     * The platform this VM runs on, named as the jar's directories are: {@code linux-amd64},
     * {@code linux-x86}, {@code linux-aarch64}, or the VM's own os.name and os.arch for any other.
     */
    static String platform() {
        return platform(System.getProperty("os.name", ""), System.getProperty("os.arch", ""));
    }

    static String platform(String osName, String osArch) {
        String os = osName.toLowerCase(Locale.ROOT).replace(' ', '-');
        String arch = osArch.toLowerCase(Locale.ROOT);
        if (arch.equals("amd64") || arch.equals("x86_64")) {
            arch = "amd64";
        } else if (arch.equals("x86")
                || arch.length() == 4 && arch.charAt(0) == 'i' && arch.charAt(1) >= '3' && arch.charAt(1) <= '6'
                        && arch.endsWith("86")) {
            arch = "x86";
        }
        return os.concat("-").concat(arch);
    }

    /** The resource directory of this platform inside the jar, e.g. {@code native/linux-amd64}. */
    static String platformDirectory() {
        return "native/".concat(platform());
    }

    private static Path extractEmbedded() throws IOException {
        String dir = platformDirectory();
        String expected = readHash(dir);
        if (expected == null) {
            throw new IOException("no " + LIBRARY_FILE + " for " + dir.substring("native/".length())
                    + " inside " + jarLocation());
        }
        if (!isHex(expected, 64)) {
            throw new IOException("the embedded checksum is damaged");
        }
        String version = NativeLoader.class.getPackage().getImplementationVersion();
        String name = (version == null ? "dev" : version).concat("-").concat(expected.substring(0, 16));
        Path base = cacheBase();
        try (SecureDirectoryStream<Path> cache = privateDirectory(base, true)) {
            Path target = extractInto(cache, base.resolve(name), name, expected, dir);
            cleanOldVersions(cache, name);
            return target;
        } catch (IOException | RuntimeException e) {
            // No cache this loader trusts (another account's directory on the way, a read-only home):
            // a private directory for this VM only, checked the same way.
            cacheRefused = base + ": " + e.getMessage();
            Path tmp = Files.createTempDirectory("zuvi-", PosixFilePermissions.asFileAttribute(OWNER_DIR));
            tmp.toFile().deleteOnExit();
            try (SecureDirectoryStream<Path> own = privateDirectory(tmp, false)) {
                Path target = extractInto(own, tmp, null, expected, dir);
                target.toFile().deleteOnExit();
                tmp.resolve(STAMP_FILE).toFile().deleteOnExit();
                return target;
            }
        }
    }

    /**
     * The embedded library's SHA-256, read from the jar this class came from with a {@link ZipFile}
     * (a few times faster on a cold VM than a class-path resource, which goes through the jar URL
     * machinery), else as a resource.
     */
    private static String readHash(String dir) throws IOException {
        String entry = "sdl/core/".concat(dir).concat("/" + LIBRARY_FILE + ".sha256");
        try {
            java.security.CodeSource src = NativeLoader.class.getProtectionDomain().getCodeSource();
            java.net.URL url = src == null ? null : src.getLocation();
            if (url != null && url.getProtocol().equals("file") && url.getPath().endsWith(".jar")) {
                try (ZipFile jar = new ZipFile(new java.io.File(url.toURI()))) {
                    ZipEntry e = jar.getEntry(entry);
                    if (e != null) {
                        try (InputStream in = jar.getInputStream(e)) {
                            return new String(in.readAllBytes(), StandardCharsets.US_ASCII).trim();
                        }
                    }
                    // not in this class's jar: maybe elsewhere on the class path, as a resource below
                }
            }
        } catch (java.net.URISyntaxException | SecurityException | IllegalArgumentException e) {
            // read as a resource below
        }
        try (InputStream in = NativeLoader.class.getResourceAsStream(dir.concat("/" + LIBRARY_FILE + ".sha256"))) {
            return in == null ? null : new String(in.readAllBytes(), StandardCharsets.US_ASCII).trim();
        }
    }

    /**
     * Opens (making it if needed) the directory {@code name} inside the cache, and finds or writes the
     * library there, every operation through the opened directory.
     *
     * @param cache the opened cache base, or the private directory itself when name is null
     * @param path the path of the directory the library goes in (for System.load and messages)
     */
    private static Path extractInto(SecureDirectoryStream<Path> cache, Path path, String name, String expected,
            String resourceDir) throws IOException {
        SecureDirectoryStream<Path> dir = null;
        try {
            boolean trusted = true;
            if (name != null) {
                Path entry = Paths.get(name);
                PosixFileAttributes a = lstatIn(cache, entry);
                if (a == null) {
                    try {
                        Files.createDirectory(path, PosixFilePermissions.asFileAttribute(OWNER_DIR));
                    } catch (FileAlreadyExistsException e) {
                        // made meanwhile, maybe by another VM: checked below
                    }
                    a = lstatIn(cache, entry);
                }
                if (a == null || !a.isDirectory() || a.isSymbolicLink()) {
                    throw new IOException(path + " is not a directory");
                }
                dir = cache.newDirectoryStream(entry, LinkOption.NOFOLLOW_LINKS);
                PosixFileAttributeView view = dir.getFileAttributeView(PosixFileAttributeView.class);
                PosixFileAttributes d = view.readAttributes();
                if (!d.owner().equals(me(path))) {
                    throw new IOException(path + " belongs to " + d.owner().getName());
                }
                if (!d.permissions().equals(EnumSet.copyOf(OWNER_DIR))) {
                    // Others could write here: nothing it holds is trusted.
                    view.setPermissions(OWNER_DIR);
                    trusted = false;
                }
            } else {
                dir = cache;
            }
            Path lib = path.resolve(LIBRARY_FILE);
            Path libEntry = Paths.get(LIBRARY_FILE);
            cleanPartialCopies(dir);
            if (trusted) {
                PosixFileAttributes a = lstatIn(dir, libEntry);
                if (a != null && a.isRegularFile()) {
                    String identity = identity(lib);
                    if (identity != null && expected.concat(" ").concat(identity).equals(readStamp(dir))) {
                        return lib;  // verified when the stamp was written, unchanged since
                    }
                    if (expected.equals(sha256(dir, libEntry))) {
                        writeStamp(dir, expected, lib);
                        return lib;
                    }
                }
            }
            Path part = Paths.get(PART_PREFIX + Long.toHexString(Names.RANDOM.nextLong() & Long.MAX_VALUE));
            try {
                String got;
                try (InputStream in = NativeLoader.class.getResourceAsStream(resourceDir + "/" + LIBRARY_FILE);
                        SeekableByteChannel ch = dir.newByteChannel(part, Set.<OpenOption>of(StandardOpenOption.WRITE,
                                StandardOpenOption.CREATE_NEW, LinkOption.NOFOLLOW_LINKS),
                                PosixFilePermissions.asFileAttribute(OWNER_FILE));
                        OutputStream out = Channels.newOutputStream(ch)) {
                    if (in == null) {
                        throw new IOException("no " + LIBRARY_FILE + " inside " + jarLocation());
                    }
                    got = copyHashing(in, out);
                }
                if (!expected.equals(got)) {
                    throw new IOException("the embedded " + LIBRARY_FILE + " does not match its checksum");
                }
                // renameat inside the opened directory: atomic, and it replaces a link, never follows it.
                dir.move(part, dir, libEntry);
            } finally {
                try {
                    dir.deleteFile(part);
                } catch (NoSuchFileException e) {
                    // moved into place
                }
            }
            writeStamp(dir, expected, lib);
            return lib;
        } finally {
            if (dir != null && dir != cache) {
                dir.close();
            }
        }
    }

    /** The file's identity and change times, by path: inode, size, modification and change time. */
    private static String identity(Path file) {
        try {
            java.util.Map<String, Object> a = Files.readAttributes(file, "unix:dev,ino,size,lastModifiedTime,ctime",
                    LinkOption.NOFOLLOW_LINKS);
            return new StringBuilder().append(a.get("dev")).append(':').append(a.get("ino")).append(':')
                    .append(a.get("size")).append(':')
                    .append(((FileTime) a.get("lastModifiedTime")).to(TimeUnit.NANOSECONDS)).append(':')
                    .append(((FileTime) a.get("ctime")).to(TimeUnit.NANOSECONDS)).toString();
        } catch (IOException | UnsupportedOperationException | IllegalArgumentException e) {
            return null;
        }
    }

    private static String readStamp(SecureDirectoryStream<Path> dir) {
        try (SeekableByteChannel ch = dir.newByteChannel(Paths.get(STAMP_FILE),
                Set.<OpenOption>of(StandardOpenOption.READ, LinkOption.NOFOLLOW_LINKS))) {
            ByteBuffer b = ByteBuffer.allocate(512);
            while (b.hasRemaining() && ch.read(b) > 0) {
                // up to 512 bytes: a stamp is one short line
            }
            return new String(b.array(), 0, b.position(), StandardCharsets.US_ASCII).trim();
        } catch (IOException e) {
            return null;
        }
    }

    /** Records that the library, as it is now, was checked: the next start loads it without hashing. */
    private static void writeStamp(SecureDirectoryStream<Path> dir, String expected, Path lib) {
        String identity = identity(lib);
        if (identity == null) {
            return;
        }
        Path part = Paths.get(PART_PREFIX + Long.toHexString(Names.RANDOM.nextLong() & Long.MAX_VALUE));
        try {
            try (SeekableByteChannel ch = dir.newByteChannel(part, Set.<OpenOption>of(StandardOpenOption.WRITE,
                    StandardOpenOption.CREATE_NEW, LinkOption.NOFOLLOW_LINKS),
                    PosixFilePermissions.asFileAttribute(OWNER_STAMP))) {
                ch.write(ByteBuffer.wrap((expected + " " + identity + "\n").getBytes(StandardCharsets.US_ASCII)));
            }
            dir.move(part, dir, Paths.get(STAMP_FILE));
        } catch (IOException e) {
            // no stamp: the next start hashes the file again
        } finally {
            try {
                dir.deleteFile(part);
            } catch (IOException e) {
                // moved into place
            }
        }
    }

    /** Partial copies of VMs that were killed while writing; a copy being written now is younger. */
    private static void cleanPartialCopies(SecureDirectoryStream<Path> dir) {
        long old = System.currentTimeMillis() - PARTIAL_AGE_MS;
        for (Path e : dir) {
            String n = e.getFileName().toString();
            // Also the partial copies of earlier versions of this loader: libzuvi.so.RANDOM.part.
            if (!n.startsWith(PART_PREFIX) && !(n.startsWith(LIBRARY_FILE + ".") && n.endsWith(".part"))) {
                continue;
            }
            try {
                PosixFileAttributes a = lstatIn(dir, e.getFileName());
                if (a != null && a.isRegularFile() && a.lastModifiedTime().toMillis() < old) {
                    dir.deleteFile(e.getFileName());
                }
            } catch (IOException ignored) {
                // gone meanwhile, or not ours to remove
            }
        }
    }

    /**
     * Removes the extracted copies of other versions that no VM loaded for {@link #UNUSED_DAYS} days
     * (the stamp of a copy is touched, at most once an hour, by each VM that loads it). Touches this
     * version's stamp first.
     */
    private static void cleanOldVersions(SecureDirectoryStream<Path> cache, String keep) {
        long now = System.currentTimeMillis();
        Path stamp = Paths.get(keep, STAMP_FILE);
        try {
            PosixFileAttributes a = lstatIn(cache, stamp);
            if (a != null && now - a.lastModifiedTime().toMillis() > 3_600_000L) {
                cache.getFileAttributeView(stamp, BasicFileAttributeView.class, LinkOption.NOFOLLOW_LINKS)
                        .setTimes(FileTime.fromMillis(now), null, null);
            }
        } catch (IOException | RuntimeException ignored) {
            // the next start touches it
        }
        long unusedSince = now - UNUSED_DAYS * 86_400_000L;
        for (Path e : cache) {
            Path name = e.getFileName();
            String n = name.toString();
            if (n.equals(keep) || n.length() < 18 || n.charAt(n.length() - 17) != '-'
                    || !isHex(n.substring(n.length() - 16), 16)) {
                continue;
            }
            try (SecureDirectoryStream<Path> old = cache.newDirectoryStream(name, LinkOption.NOFOLLOW_LINKS)) {
                PosixFileAttributes d = old.getFileAttributeView(PosixFileAttributeView.class).readAttributes();
                if (!d.owner().equals(me(e))) {
                    continue;
                }
                PosixFileAttributes used = lstatIn(old, Paths.get(STAMP_FILE));
                long last = (used != null ? used : d).lastModifiedTime().toMillis();
                if (last >= unusedSince) {
                    continue;
                }
                for (Path f : old) {
                    old.deleteFile(f.getFileName());
                }
                cache.deleteDirectory(name);
            } catch (IOException | RuntimeException ignored) {
                // in use by a VM extracting it right now, or not a directory of this loader's
            }
        }
    }

    /** Lower-case hex digits, length of them. (No regular expression: a warm start compiles none.) */
    static boolean isHex(String s, int length) {
        if (s.length() != length) {
            return false;
        }
        for (int i = 0; i < length; i++) {
            char c = s.charAt(i);
            if (!(c >= '0' && c <= '9' || c >= 'a' && c <= 'f')) {
                return false;
            }
        }
        return true;
    }

    /** fstatat without following a link; null when there is no such entry. */
    private static PosixFileAttributes lstatIn(SecureDirectoryStream<Path> dir, Path entry) throws IOException {
        try {
            return dir.getFileAttributeView(entry, PosixFileAttributeView.class, LinkOption.NOFOLLOW_LINKS)
                    .readAttributes();
        } catch (NoSuchFileException e) {
            return null;
        }
    }

    private static UserPrincipal me(Path anyPath) throws IOException {
        try {
            return anyPath.getFileSystem().getUserPrincipalLookupService()
                    .lookupPrincipalByName(System.getProperty("user.name"));
        } catch (IOException e) {
            // A user without a name (a container's uid with no passwd entry): the owner of this
            // process's own /proc directory is its user.
            try {
                return Files.getOwner(Paths.get("/proc/self"));
            } catch (IOException | RuntimeException f) {
                throw e;
            }
        }
    }

    private static Path cacheBase() {
        String set = System.getProperty(CACHE_PROPERTY);
        if (set != null && !set.isEmpty()) {
            return Paths.get(set).toAbsolutePath().normalize();
        }
        String xdg = System.getenv("XDG_CACHE_HOME");
        if (xdg != null && xdg.startsWith("/")) {
            return Paths.get(xdg, "zuvi").normalize();
        }
        return Paths.get(System.getProperty("user.home"), ".cache", "zuvi").toAbsolutePath().normalize();
    }

    /**
     * Opens dir as a careful {@code mkdir -p} of a private directory does: one component at a time
     * from the root, each opened relative to the one before without following a link
     * ({@code openat} with {@code O_NOFOLLOW}, through {@link SecureDirectoryStream}), and each checked
     * on the opened descriptor ({@code fstat}): it must belong to root or to this user, and no other
     * account may change its entries (not writable by others, unless the sticky bit protects entries of
     * their owners, as in {@code /tmp}; group write only for this user's own group). A symbolic link on
     * the way is followed only where nobody else could have made it (its directory is not writable by
     * others, and the link belongs to root or this user), by starting again from its resolved path.
     * Missing directories are made (mode 0700) by path, which then names the opened directory because
     * no other account can change any directory above it. The last directory must belong to this user.
     *
     * @param create whether missing directories are made
     * @return the opened directory; the caller closes it
     * @throws IOException naming the directory that is refused and why
     */
    static SecureDirectoryStream<Path> privateDirectory(Path dir, boolean create) throws IOException {
        Path abs = dir.toAbsolutePath().normalize();
        UserPrincipal me = me(abs);
        for (int links = 0; links <= 40; links++) {
            DirectoryStream<Path> rootStream = Files.newDirectoryStream(abs.getRoot());
            if (!(rootStream instanceof SecureDirectoryStream)) {
                rootStream.close();
                throw new IOException("this file system cannot open directories relative to each other");
            }
            SecureDirectoryStream<Path> cur = (SecureDirectoryStream<Path>) rootStream;
            boolean done = false;
            try {
                PosixFileAttributes curAttrs = cur.getFileAttributeView(PosixFileAttributeView.class).readAttributes();
                Path here = abs.getRoot();
                checkTrusted(here, curAttrs, me, false);
                Path restart = null;
                for (int i = 0; i < abs.getNameCount(); i++) {
                    Path name = abs.getName(i);
                    Path next = here.resolve(name);
                    boolean last = i == abs.getNameCount() - 1;
                    PosixFileAttributes a = lstatIn(cur, name);
                    if (a == null) {
                        if (!create) {
                            throw new NoSuchFileException(next.toString());
                        }
                        try {
                            Files.createDirectory(next, PosixFilePermissions.asFileAttribute(OWNER_DIR));
                        } catch (FileAlreadyExistsException e) {
                            // made meanwhile: checked below
                        }
                        a = lstatIn(cur, name);
                        if (a == null) {
                            throw new NoSuchFileException(next.toString());
                        }
                    }
                    if (a.isSymbolicLink()) {
                        if (othersMayWrite(curAttrs, me) || !trustedOwner(a.owner(), me)) {
                            throw new IOException(next + " is a symbolic link of " + a.owner().getName()
                                    + (othersMayWrite(curAttrs, me) ? " in a directory other accounts can write" : ""));
                        }
                        Path real = next.toRealPath();
                        restart = last ? real : real.resolve(abs.subpath(i + 1, abs.getNameCount())).normalize();
                        break;
                    }
                    if (!a.isDirectory()) {
                        throw new IOException(next + " is not a directory");
                    }
                    SecureDirectoryStream<Path> opened = cur.newDirectoryStream(name, LinkOption.NOFOLLOW_LINKS);
                    cur.close();
                    cur = opened;
                    // The entry may have changed since the look: what counts is what was opened.
                    curAttrs = cur.getFileAttributeView(PosixFileAttributeView.class).readAttributes();
                    here = next;
                    checkTrusted(here, curAttrs, me, last);
                }
                if (restart == null) {
                    done = true;
                    return cur;
                }
                abs = restart;
            } finally {
                if (!done) {
                    cur.close();
                }
            }
        }
        throw new IOException(dir + ": too many symbolic links");
    }

    private static boolean trustedOwner(UserPrincipal owner, UserPrincipal me) {
        return owner.equals(me) || owner.getName().equals("root");
    }

    /** Whether an account other than root and this user may add, remove or rename entries. */
    private static boolean othersMayWrite(PosixFileAttributes a, UserPrincipal me) {
        Set<PosixFilePermission> p = a.permissions();
        boolean groupOther = p.contains(PosixFilePermission.GROUP_WRITE)
                && !a.group().getName().equals(me.getName()) && !a.group().getName().equals("root");
        return p.contains(PosixFilePermission.OTHERS_WRITE) || groupOther;
    }

    private static void checkTrusted(Path dir, PosixFileAttributes a, UserPrincipal me, boolean last)
            throws IOException {
        if (last ? !a.owner().equals(me) : !trustedOwner(a.owner(), me)) {
            throw new IOException(dir + " belongs to " + a.owner().getName());
        }
        // The sticky bit keeps others from renaming or removing entries they do not own, and every
        // directory below is checked to belong to root or this user. The mode of a directory cannot
        // be read through Java's attributes, so the sticky bit is asked of the path's "unix:mode".
        if (othersMayWrite(a, me) && (last || !sticky(dir))) {
            throw new IOException(dir + " can be written by other accounts");
        }
    }

    private static boolean sticky(Path dir) {
        try {
            return (((Integer) Files.readAttributes(dir, "unix:mode", LinkOption.NOFOLLOW_LINKS).get("mode"))
                    & 01000) != 0;
        } catch (IOException | RuntimeException e) {
            return false;
        }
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
        try (InputStream in = Files.newInputStream(file, LinkOption.NOFOLLOW_LINKS)) {
            return sha256(in);
        }
    }

    /** The hash of a file read through an opened directory, never through a link. */
    static String sha256(SecureDirectoryStream<Path> dir, Path entry) throws IOException {
        try (SeekableByteChannel ch = dir.newByteChannel(entry,
                Set.<OpenOption>of(StandardOpenOption.READ, LinkOption.NOFOLLOW_LINKS));
                InputStream in = Channels.newInputStream(ch)) {
            return sha256(in);
        }
    }

    private static String sha256(InputStream in) throws IOException {
        MessageDigest md = sha256Digest();
        byte[] buf = new byte[1 << 16];
        int n;
        while ((n = in.read(buf)) > 0) {
            md.update(buf, 0, n);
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
