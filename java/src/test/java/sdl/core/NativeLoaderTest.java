package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.jar.JarFile;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;
import org.junit.jupiter.api.Assumptions;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import zuvi.testing.TestLib;

/**
 * Loading the library from the jar alone: each case runs a fresh JVM whose class path holds
 * only a jar and a one-class program, with no library path set.
 */
class NativeLoaderTest {
    private static final String PROBE = String.join("\n",
            "public class Probe {",
            "    public static void main(String[] a) {",
            "        sdl.core.Main.SDLInit(sdl.core.Main.SDL_INIT_TIMER);",
            "        System.out.println(\"loaded from \" + sdl.core.NativeLoader.loadedFrom());",
            "        System.out.println(\"ticks \" + (sdl.core.Main.ticks() >= 0));",
            "        sdl.core.Main.SDLQuit();",
            "    }",
            "}", "");

    @TempDir
    static Path work;

    static Path probe;
    static String embeddedSha;

    @BeforeAll
    static void writeProbe() throws IOException {
        // Compiled once here, so each child JVM only loads a class (no compiler in the child).
        Path src = work.resolve("src");
        Files.createDirectories(src);
        Files.writeString(src.resolve("Probe.java"), PROBE);
        probe = work.resolve("classes");
        Files.createDirectories(probe);
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        int rc = javac.run(null, null, null, "-cp", jar().toString(), "-d", probe.toString(),
                src.resolve("Probe.java").toString());
        assertEquals(0, rc, "the probe compiles against zuvi.jar");
        try (JarFile jar = new JarFile(jar().toFile());
                InputStream in = jar.getInputStream(jar.getEntry(
                        "sdl/core/" + NativeLoader.platformDirectory() + "/libzuvi.so.sha256"))) {
            embeddedSha = new String(in.readAllBytes(), StandardCharsets.US_ASCII).trim();
        }
    }

    static Path jar() {
        return TestLib.build().resolve("zuvi.jar");
    }

    static ProcessBuilder probeJvm(Path classPath, Path cache, String... props) {
        List<String> cmd = new ArrayList<>();
        cmd.add(ProcessHandle.current().info().command().orElse("java"));
        cmd.add("-Xcheck:jni");
        if (cache != null) {
            cmd.add("-D" + NativeLoader.CACHE_PROPERTY + "=" + cache);
        }
        // As the README says for JDK 22 and later, unless the case sets native access itself.
        if (Runtime.version().feature() >= 22
                && Stream.of(props).noneMatch(p -> p.startsWith("--enable-native-access")
                        || p.startsWith("--illegal-native-access"))) {
            cmd.add("--enable-native-access=ALL-UNNAMED");
        }
        cmd.addAll(List.of(props));
        cmd.add("-cp");
        cmd.add(classPath + File.pathSeparator + probe);
        cmd.add("Probe");
        ProcessBuilder pb = new ProcessBuilder(cmd).redirectInput(new File("/dev/null"));
        pb.environment().put("SDL_VIDEODRIVER", "dummy");
        pb.environment().remove("LD_LIBRARY_PATH");
        return pb;
    }

    static String[] finish(Process p) throws Exception {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        Thread t1 = new Thread(() -> pump(p.getInputStream(), out));
        Thread t2 = new Thread(() -> pump(p.getErrorStream(), err));
        t1.start();
        t2.start();
        assertTrue(p.waitFor(400, TimeUnit.SECONDS), "the child JVM did not end");
        t1.join();
        t2.join();
        return new String[] {String.valueOf(p.exitValue()), out.toString(StandardCharsets.UTF_8),
            err.toString(StandardCharsets.UTF_8)};
    }

    static void pump(InputStream in, ByteArrayOutputStream sink) {
        try {
            in.transferTo(sink);
        } catch (IOException ignored) {
            // the child ended
        }
    }

    static Path extractedDir(Path cache) throws IOException {
        try (Stream<Path> s = Files.list(cache)) {
            List<Path> dirs = s.collect(Collectors.toList());
            assertEquals(1, dirs.size(), "one versioned directory: " + dirs);
            return dirs.get(0);
        }
    }

    @Test
    void jarAloneExtractsAndLoadsItsEmbeddedLibrary() throws Exception {
        Path cache = work.resolve("alone");
        String[] r = finish(probeJvm(jar(), cache).start());
        assertEquals("0", r[0], r[2]);
        Path dir = extractedDir(cache);
        Path lib = dir.resolve("libzuvi.so");
        assertTrue(r[1].contains("loaded from " + lib + "\n"), r[1]);
        assertTrue(r[1].contains("ticks true\n"), r[1]);
        assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(dir)));
        assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(lib)));
        assertEquals(embeddedSha, NativeLoader.sha256(lib));
        assertFalse(r[2].contains("in native method"), r[2]);
        assertFalse(r[2].contains("WARNING"), r[2]);
    }

    @Test
    void damagedExtractedCopyIsWrittenAgain() throws Exception {
        Path cache = work.resolve("damaged");
        assertEquals("0", finish(probeJvm(jar(), cache).start())[0]);
        Path lib = extractedDir(cache).resolve("libzuvi.so");
        Files.write(lib, new byte[] {0x7f, 'E', 'L', 'F', 0, 0});
        String[] r = finish(probeJvm(jar(), cache).start());
        assertEquals("0", r[0], r[2]);
        assertEquals(embeddedSha, NativeLoader.sha256(lib));
    }

    @Test
    void openDirectoryIsMadePrivateAndItsContentReplaced() throws Exception {
        Path cache = work.resolve("open");
        assertEquals("0", finish(probeJvm(jar(), cache).start())[0]);
        Path dir = extractedDir(cache);
        Path lib = dir.resolve("libzuvi.so");
        Files.setPosixFilePermissions(dir, PosixFilePermissions.fromString("rwxrwxrwx"));
        Object before = Files.readAttributes(lib, "unix:ino").get("ino");
        String[] r = finish(probeJvm(jar(), cache).start());
        assertEquals("0", r[0], r[2]);
        assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(dir)));
        assertNotEquals(before, Files.readAttributes(lib, "unix:ino").get("ino"),
                "a file found in a directory others could write is not reused");
        assertEquals(embeddedSha, NativeLoader.sha256(lib));
    }

    @Test
    void severalJvmsExtractingAtOnceAllLoad() throws Exception {
        Path cache = work.resolve("race");
        List<Process> ps = new ArrayList<>();
        for (int i = 0; i < 4; i++) {
            ps.add(probeJvm(jar(), cache).start());
        }
        for (Process p : ps) {
            String[] r = finish(p);
            assertEquals("0", r[0], r[1] + r[2]);
            assertTrue(r[1].contains("loaded from " + cache), r[1]);
        }
        Path dir = extractedDir(cache);
        try (Stream<Path> s = Files.list(dir)) {
            assertEquals(List.of("libzuvi.so", NativeLoader.STAMP_FILE),
                    s.map(p -> p.getFileName().toString()).sorted().collect(Collectors.toList()),
                    "no partly written file is left behind");
        }
        assertEquals(embeddedSha, NativeLoader.sha256(dir.resolve("libzuvi.so")));
    }

    @Test
    void explicitPathWinsOverTheEmbeddedCopy() throws Exception {
        Path lib = TestLib.build().resolve("libzuvi.so").toAbsolutePath();
        Path cache = work.resolve("explicit");
        String[] r = finish(probeJvm(jar(), cache, "-D" + NativeLoader.PATH_PROPERTY + "=" + lib).start());
        assertEquals("0", r[0], r[2]);
        assertTrue(r[1].contains("loaded from " + lib + "\n"), r[1]);
        assertFalse(Files.exists(cache), "nothing extracted");
    }

    @Test
    void missingLibrarySaysWhatWasTriedAndWhichPackagesItNeeds() throws Exception {
        Path classesOnly = TestLib.build().resolve("zuvi-classes.jar");
        String[] r = finish(probeJvm(classesOnly, work.resolve("none"),
                "-D" + NativeLoader.PATH_PROPERTY + "=/no/such/libzuvi.so").start());
        assertNotEquals("0", r[0]);
        String err = r[2];
        assertTrue(err.contains("java.lang.UnsatisfiedLinkError: Zuvi could not load its native library libzuvi.so."), err);
        assertTrue(err.contains("tried -Dzuvi.library.path=/no/such/libzuvi.so: "), err);
        assertTrue(err.contains("tried java.library.path: "), err);
        assertTrue(err.contains("tried embedded copy: no libzuvi.so for "), err);
        String arch = debianSuffix(NativeLoader.platform());
        assertTrue(err.contains("\n  platform " + NativeLoader.platform() + "\n"), err);
        assertTrue(err.contains("libsdl1.2debian" + arch + " libsdl-image1.2" + arch + " libsmpeg0" + arch), err);
    }

    @ParameterizedTest
    @CsvSource({
        "Linux, amd64, linux-amd64", "Linux, x86_64, linux-amd64", "Linux, i386, linux-x86",
        "Linux, i486, linux-x86", "Linux, i686, linux-x86", "Linux, x86, linux-x86",
        "Linux, aarch64, linux-aarch64", "Mac OS X, x86_64, mac-os-x-amd64",
    })
    void platformFollowsTheVmsArchitecture(String os, String arch, String platform) {
        assertEquals(platform, NativeLoader.platform(os, arch));
    }

    @Test
    void jarCarriesALibraryForEachPlatformItWasBuiltFor() throws IOException {
        try (JarFile jar = new JarFile(jar().toFile())) {
            assertTrue(jar.getEntry("sdl/core/native/" + NativeLoader.platform() + "/libzuvi.so") != null,
                    "this VM's platform");
            for (String platform : new String[] {"linux-amd64", "linux-x86", "linux-aarch64"}) {
                boolean lib = jar.getEntry("sdl/core/native/" + platform + "/libzuvi.so") != null;
                boolean sum = jar.getEntry("sdl/core/native/" + platform + "/libzuvi.so.sha256") != null;
                assertEquals(lib, sum, platform + ": library and checksum together");
            }
        }
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "linux-x86|libSDL-1.2.so.0: cannot open shared object file|libsdl1.2debian:i386",
        "linux-x86|libsmpeg-0.4.so.0: cannot open shared object file|libsmpeg0:i386",
        "linux-amd64|libSDL_image-1.2.so.0: cannot open shared object file|libsdl-image1.2",
        "linux-aarch64|libSDL_ttf-2.0.so.0: cannot open shared object file|libsdl-ttf2.0-0:arm64",
        "linux-aarch64|libpng16.so.16: cannot open shared object file|libpng16-16:arm64",
        "linux-aarch64|libSDL_mixer-1.2.so.0: cannot open shared object file|libsdl-mixer1.2:arm64",
        "linux-amd64|libSDL_mixer-1.2.so.0: cannot open shared object file|libsdl-mixer1.2",
    })
    void failureNamesThePlatformAndItsArchitecturesPackages(String platform, String dlerror, String pkg) {
        String msg = NativeLoader.failureMessage(List.of("embedded copy: /x/libzuvi.so: " + dlerror), platform);
        assertTrue(msg.contains("\n  platform " + platform + "\n"), msg);
        assertTrue(msg.endsWith("install the Debian packages: apt-get install " + pkg), msg);
        String none = NativeLoader.failureMessage(List.of("embedded copy: no libzuvi.so for " + platform), platform);
        String suffix = debianSuffix(platform);
        assertTrue(none.endsWith("(apt-get install libsdl1.2debian" + suffix + " libsdl-image1.2" + suffix
                + " libsmpeg0" + suffix + " libsdl-gfx1.2-5" + suffix + " libsdl-ttf2.0-0" + suffix
                + " libsdl-mixer1.2" + suffix + " libpng16-16" + suffix + " libfreetype6" + suffix + ")"), none);
    }

    /** A probe JVM with the jar on the module path, Zuvi granted native access by its module name. */
    @Test
    void namedModuleLoadsFromTheModulePathWithoutWarnings() throws Exception {
        Path cache = work.resolve("module");
        ProcessBuilder pb = probeJvm(probe, cache, "--module-path", jar().toString(), "--add-modules", "zuvi",
                "--enable-native-access=zuvi");
        String[] r = finish(pb.start());
        assertEquals("0", r[0], r[2]);
        assertTrue(r[1].contains("loaded from " + extractedDir(cache).resolve("libzuvi.so") + "\n"), r[1]);
        assertFalse(r[2].contains("WARNING"), r[2]);
    }

    /** Where the VM can refuse native access (JDK 22 and later), the error names the option to add. */
    @ParameterizedTest
    @CsvSource({"classpath, --enable-native-access=ALL-UNNAMED", "module, --enable-native-access=zuvi"})
    void refusedNativeAccessNamesTheOptionThatAllowsIt(String where, String option) throws Exception {
        Assumptions.assumeTrue(Runtime.version().feature() >= 22, "JDK 17 to 21 cannot refuse native access");
        Path cache = work.resolve("refused-" + where);
        ProcessBuilder pb = where.equals("module")
                ? probeJvm(probe, cache, "--illegal-native-access=deny", "--module-path", jar().toString(),
                        "--add-modules", "zuvi")
                : probeJvm(jar(), cache, "--illegal-native-access=deny");
        String[] r = finish(pb.start());
        assertNotEquals("0", r[0]);
        assertTrue(r[2].contains("java.lang.UnsatisfiedLinkError: Zuvi could not load its native library libzuvi.so: "
                + "this VM refuses native access"), r[2]);
        assertTrue(r[2].contains("Add " + option + " to the java command line"), r[2]);
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "libSDL-1.2.so.0: cannot open shared object file: No such file or directory|libsdl1.2debian",
        "libSDL_image-1.2.so.0: cannot open shared object file: No such file or directory|libsdl-image1.2",
        "libsmpeg-0.4.so.0: cannot open shared object file: No such file or directory|libsmpeg0",
    })
    void missingSharedLibraryNamesItsPackage(String dlerror, String pkg) {
        String msg = NativeLoader.failureMessage(List.of("embedded copy extracted to /x/libzuvi.so: /x/libzuvi.so: " + dlerror));
        String arch = debianSuffix(NativeLoader.platform());
        assertTrue(msg.endsWith("install the Debian packages: apt-get install " + pkg + arch), msg);
    }

    static String loadedFrom(String[] r) {
        for (String line : r[1].split("\n")) {
            if (line.startsWith("loaded from ")) {
                return line.substring("loaded from ".length());
            }
        }
        return "(no line: " + r[1] + r[2] + ")";
    }

    static boolean root() {
        return "root".equals(System.getProperty("user.name"));
    }

    static void owner(Path p, String user) throws IOException {
        var view = Files.getFileAttributeView(p, java.nio.file.attribute.PosixFileAttributeView.class,
                java.nio.file.LinkOption.NOFOLLOW_LINKS);
        view.setOwner(p.getFileSystem().getUserPrincipalLookupService().lookupPrincipalByName(user));
    }

    /**
     * Cache paths another account could change: a directory on the way that others may write (no
     * sticky bit), a cache directory of another account, a link to one or a link another account
     * made. The loader opens the path one directory at a time without following links it did not
     * make and refuses each of these, leaving the directory as it was, and loads a private copy
     * (a fresh directory of its own under the temporary directory) instead.
     */
    @ParameterizedTest(name = "{0}")
    @CsvSource({
        "a parent others may write,            false",
        "a cache of another account,           true",
        "a link to another account's cache,    true",
        "a link another account made,          true",
        "a version directory that is a link,   false",
    })
    void cachesAnotherAccountCouldChangeAreRefused(String layout, boolean needsRoot) throws Exception {
        Assumptions.assumeTrue(!needsRoot || root(), "needs root to make files of another account");
        Path top = Files.createDirectories(work.resolve("hostile").resolve(layout.replace(' ', '-').replace("'", "")));
        Path cache = top.resolve("cache");
        Path theirs = Files.createDirectory(top.resolve("theirs"));
        Path watch;
        if (layout.startsWith("a parent")) {
            Path open = Files.createDirectory(top.resolve("open"));
            Files.setPosixFilePermissions(open, PosixFilePermissions.fromString("rwxrwxrwx"));
            cache = open.resolve("cache");
            watch = open;
        } else if (layout.startsWith("a cache of")) {
            owner(theirs, "nobody");
            cache = theirs;
            watch = theirs;
        } else if (layout.startsWith("a link to")) {
            owner(theirs, "nobody");
            Files.createSymbolicLink(cache, theirs);
            watch = theirs;
        } else if (layout.startsWith("a link another")) {
            Files.createSymbolicLink(cache, theirs);
            owner(cache, "nobody");
            watch = theirs;
        } else {
            // Our own cache, where a version directory was replaced by a link to another directory.
            assertEquals("0", finish(probeJvm(jar(), cache).start())[0]);
            Path version = extractedDir(cache);
            Path moved = Files.move(version, theirs.resolve("moved"));
            Files.createSymbolicLink(version, moved);
            watch = moved;
        }
        List<String> before = listing(watch);
        String[] r = finish(probeJvm(jar(), cache).start());
        assertEquals("0", r[0], r[2]);
        String from = loadedFrom(r);
        Path tmp = Path.of(System.getProperty("java.io.tmpdir")).toRealPath();
        assertTrue(from.startsWith(tmp.resolve("zuvi-").toString()), "a private copy under " + tmp + ": " + from);
        assertFalse(from.startsWith(top.toString()), from);
        assertEquals(before, listing(watch), "nothing written where another account could reach it");
        assertFalse(r[2].contains("WARNING"), r[2]);
    }

    static List<String> listing(Path dir) throws IOException {
        try (Stream<Path> s = Files.walk(dir)) {
            return s.map(p -> dir.relativize(p).toString()).sorted().collect(Collectors.toList());
        }
    }

    /**
     * The next start finds the checked copy by its hash without writing it again; a copy changed
     * since its check (same size and modification time, so only its change time tells) is written
     * again; partial copies of killed VMs and copies of versions unused for a week are removed.
     */
    @Test
    void theCacheIsFoundAgainRecheckedWhenChangedAndCleaned() throws Exception {
        Path cache = work.resolve("clean");
        assertEquals("0", finish(probeJvm(jar(), cache).start())[0]);
        Path dir = extractedDir(cache);
        Path lib = dir.resolve("libzuvi.so");
        Object inode = Files.readAttributes(lib, "unix:ino").get("ino");
        assertTrue(Files.exists(dir.resolve(NativeLoader.STAMP_FILE)));

        long hour = 3_600_000L;
        long now = System.currentTimeMillis();
        java.util.function.BiFunction<Path, Long, Path> aged = (p, ms) -> {
            try {
                Files.setLastModifiedTime(p, java.nio.file.attribute.FileTime.fromMillis(now - ms));
                return p;
            } catch (IOException e) {
                throw new java.io.UncheckedIOException(e);
            }
        };
        Path oldPart = aged.apply(Files.write(dir.resolve(NativeLoader.PART_PREFIX + "dead"), new byte[10]), hour);
        Path oldStylePart = aged.apply(Files.write(dir.resolve("libzuvi.so.123.part"), new byte[10]), hour);
        Path freshPart = Files.write(dir.resolve(NativeLoader.PART_PREFIX + "writing"), new byte[10]);
        Path unused = Files.createDirectories(cache.resolve("0.0.1-0123456789abcdef"));
        aged.apply(Files.write(unused.resolve("libzuvi.so"), new byte[10]), 8 * 24 * hour);
        aged.apply(Files.write(unused.resolve(NativeLoader.STAMP_FILE), new byte[10]), 8 * 24 * hour);
        aged.apply(unused, 8 * 24 * hour);
        Path recent = Files.createDirectories(cache.resolve("0.0.2-0123456789abcdef"));
        aged.apply(Files.write(recent.resolve(NativeLoader.STAMP_FILE), new byte[10]), 24 * hour);
        Path notOurs = aged.apply(Files.createDirectories(cache.resolve("notes")), 30 * 24 * hour);

        String[] r = finish(probeJvm(jar(), cache).start());
        assertEquals("0", r[0], r[2]);
        assertEquals(lib.toString(), loadedFrom(r));
        assertEquals(inode, Files.readAttributes(lib, "unix:ino").get("ino"), "found again, not written again");
        assertFalse(Files.exists(oldPart), "a partial copy of a VM that ended is removed");
        assertFalse(Files.exists(oldStylePart));
        assertTrue(Files.exists(freshPart), "one that may be being written stays");
        assertFalse(Files.exists(unused), "a version unused for 8 days is removed");
        assertTrue(Files.exists(recent), "one used yesterday stays");
        assertTrue(Files.exists(notOurs), "what is not an extracted version stays");

        // Changed since its check: same bytes count and modification time, another content.
        java.nio.file.attribute.FileTime mtime = Files.getLastModifiedTime(lib);
        byte[] bytes = Files.readAllBytes(lib);
        bytes[bytes.length / 2] ^= 1;
        Files.write(lib, bytes);
        Files.setLastModifiedTime(lib, mtime);
        r = finish(probeJvm(jar(), cache).start());
        assertEquals("0", r[0], r[2]);
        assertEquals(embeddedSha, NativeLoader.sha256(lib), "a copy changed after its check is written again");
    }

    /** Debian's architecture qualifier of the packages a platform's library needs on this machine. */
    private static String debianSuffix(String platform) {
        return Map.of("linux-x86", ":i386", "linux-aarch64", ":arm64").getOrDefault(platform, "");
    }
}
