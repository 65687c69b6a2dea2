package zuvi.fuzz;

import java.io.IOException;
import java.io.PrintStream;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URISyntaxException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.TreeMap;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.regex.Pattern;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;

/**
 * Calls every native method of the sdl.* classes with adversarial arguments (0, -1, stale, freed and
 * wrong-kind handles; huge, negative and boundary numbers; null and wrong-length arrays; null, empty
 * and non-ASCII strings), mixed with real handles that earlier calls returned. Deterministic by seed.
 *
 * <p>usage: JniFuzzer SEED CALLS. Prints a summary on standard error; exits 0 when the VM survived
 * and no registry object is left live after cleanup, 3 when objects are left.
 */
public final class JniFuzzer {
    /** Natives that block the calling thread by design; they are not fuzzed. */
    private static final Pattern BLOCKING = Pattern.compile("SDLWaitEvent|getInputString|frameRateDelay");

    /** Natives that release a handle: called with every handle seen, at the end. */
    private static final Pattern RELEASING =
            Pattern.compile("(?i)^(free.*|SDLFree.*|.*Delete|SDLCDClose|SDLCloseAudio|freeByteBuffer)$");

    /**
     * The classes of the entry points added with the face (drawing, rotozoom, TrueType, PNG,
     * joysticks, the mixer, event batches): a quarter of the calls go to one of them, so that they
     * meet the handles earlier calls made as often as the fixed natives do.
     */
    private static final Pattern FOCUS = Pattern.compile(
            "sdl\\.ext\\.(gfx|ttf|png)\\..*|sdl\\.joystick\\..*|sdl\\.audio\\.(Mixer|Music|Sound|AudioDevice|AudioCalls).*"
            + "|sdl\\.event\\.EventQueue|sdl\\.video\\.(SurfaceCalls|DisplayCalls)|sdl\\.ext\\.sdlimage\\.ImageCalls"
            + "|sdl\\.ext\\.sfont\\.Font");

    /** Natives whose size arguments stay moderate most of the time, so memory stays bounded. */
    private static final Pattern SIZED = Pattern.compile("(?i).*(VideoMode|CreateRGB|Overlay|Cursor|Delay|Mode).*");

    private static final String[] STRINGS = {
        null, "", "a", "\u00dcn\u00efc\u00f8d\u00e9 \u2603 \ud834\udd1e", "%s%n%x", "/nonexistent/file.bmp", "/tmp",
        "x".repeat(5000), "\u0000embedded", "namepic",
    };

    /**
     * Names for the players: saves turn any relative name above into an image in the working
     * directory, and SMPEG 0.4.5 never returns from SMPEG_new on some images.
     */
    private static final String[] MPEG_STRINGS = {
        null, "", "/nonexistent/%s%n%x.mpg", "/nonexistent/\u00fcn\u00efc\u00f8d\u00e9.mpg",
        "/nonexistent/" + "x".repeat(5000),
    };

    private final Random rnd;
    private final List<Method> natives = new ArrayList<>();
    private final List<Method> focus = new ArrayList<>();
    private final Map<Class<?>, Object> instances = new TreeMap<>(Comparator.comparing(Class::getName));
    private final List<Integer> handles = new ArrayList<>();
    /**
     * Every non-trivial int a native returned and not yet released: released when it leaves the
     * pool of handles, and all that remain at the end, so that a long run holds a bounded number.
     */
    private final java.util.Set<Integer> seen = new java.util.LinkedHashSet<>();
    private final List<String> files = new ArrayList<>();
    /** The movie fixtures themselves, for the players only (which never write a file). */
    private final List<String> movies = new ArrayList<>();
    private final Map<String, Integer> outcomes = new TreeMap<>();
    /** sun.misc.Unsafe, found reflectively: instance natives need objects made without constructors. */
    private final Object unsafe;
    private final Method allocateInstance;

    JniFuzzer(long seed) throws Exception {
        rnd = new Random(seed);
        Class<?> u = Class.forName("sun.misc.Unsafe");
        Field f = u.getDeclaredField("theUnsafe");
        f.setAccessible(true);
        unsafe = f.get(null);
        allocateInstance = u.getMethod("allocateInstance", Class.class);
        List<Path> originals = new ArrayList<>();
        for (String name : new String[] {"video/sample.bmp", "video/sail.bmp", "audio/tone8.wav",
                "mpeg/video.mpg", "mpeg/av.mpg", "fonts/DejaVuSans.ttf"}) {
            Path p = TestLib.fixture(name);
            if (Files.exists(p)) {
                originals.add(p);
            }
        }
        Path fonts = TestLib.source().resolve("assets").resolve("fonts");
        if (Files.isDirectory(fonts)) {
            try (var s = Files.list(fonts)) {
                s.filter(p -> p.toString().endsWith(".bmp") || p.toString().endsWith(".png"))
                        .sorted().forEach(originals::add);
            }
        }
        // Savers get these paths too: they write over copies, never over the source tree.
        Path copies = Files.createTempDirectory("zuvi-fuzz-files");
        copies.toFile().deleteOnExit();
        for (Path p : originals) {
            Path copy = copies.resolve(originals.indexOf(p) + "-" + p.getFileName());
            Files.copy(p, copy);
            copy.toFile().deleteOnExit();
            files.add(copy.toString());
            if (p.toString().endsWith(".mpg")) {
                movies.add(p.toString());
            }
        }
    }

    void discover() throws IOException, URISyntaxException, ClassNotFoundException {
        Path jar = Paths.get(sdl.core.Main.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        List<String> names = new ArrayList<>();
        if (Files.isDirectory(jar)) {
            try (var s = Files.walk(jar)) {
                s.map(p -> jar.relativize(p).toString()).filter(n -> n.endsWith(".class")).forEach(names::add);
            }
        } else {
            try (JarFile jf = new JarFile(jar.toFile())) {
                jf.stream().map(JarEntry::getName).filter(n -> n.endsWith(".class")).forEach(names::add);
            }
        }
        names.sort(null);
        for (String n : names) {
            if (!n.startsWith("sdl/")) {
                continue;
            }
            Class<?> c = Class.forName(n.replace('/', '.').replaceAll("\\.class$", ""), false,
                    JniFuzzer.class.getClassLoader());
            List<Method> ms = new ArrayList<>();
            for (Method m : c.getDeclaredMethods()) {
                if (Modifier.isNative(m.getModifiers()) && !BLOCKING.matcher(m.getName()).matches()) {
                    m.setAccessible(true);
                    ms.add(m);
                }
            }
            ms.sort(Comparator.comparing(Method::toGenericString));
            natives.addAll(ms);
            if (FOCUS.matcher(c.getName()).matches()) {
                focus.addAll(ms);
            }
        }
    }

    int nativeCount() {
        return natives.size();
    }

    private Object instanceOf(Class<?> c) throws ReflectiveOperationException {
        Object o = instances.get(c);
        if (o == null) {
            o = allocateInstance.invoke(unsafe, c);
            instances.put(c, o);
        }
        return o;
    }

    private int anyInt(boolean sized) {
        switch (rnd.nextInt(12)) {
            case 0:
                return 0;
            case 1:
                return -1;
            case 2:
            case 3:
            case 4:
                return handles.isEmpty() ? 1 : handles.get(rnd.nextInt(handles.size()));
            case 5:
                // A handle one generation on or off: stale or never issued.
                return handles.isEmpty() ? 1 << 20 : handles.get(rnd.nextInt(handles.size())) + (1 << 20) * (rnd.nextBoolean() ? 1 : -1);
            case 6:
                return rnd.nextInt(64);
            case 7:
                return rnd.nextInt(1024);
            case 8:
                return sized ? rnd.nextInt(4096) - 64 : Integer.MAX_VALUE;
            case 9:
                return sized ? 65536 + rnd.nextInt(8) : Integer.MIN_VALUE;
            case 10:
                return new int[] {1, 8, 15, 16, 24, 32, 0x20, 0x10, 0x8010, 0x32315659, 0x32595559}[rnd.nextInt(11)];
            default:
                return sized ? rnd.nextInt(700) : rnd.nextInt();
        }
    }

    private int arrayLength() {
        switch (rnd.nextInt(6)) {
            case 0:
                return 0;
            case 1:
                return 1;
            case 2:
                return 256;
            case 3:
                return 640 * 480 * 4;
            default:
                return rnd.nextInt(4096);
        }
    }

    private Object arg(Class<?> t, boolean sized, boolean mpeg) {
        if (t == int.class) {
            return anyInt(sized);
        } else if (t == short.class) {
            return (short) anyInt(sized);
        } else if (t == byte.class) {
            return (byte) anyInt(false);
        } else if (t == long.class) {
            return rnd.nextLong();
        } else if (t == double.class) {
            return new double[] {0.0, -1.0, 1.5, Double.NaN, Double.MAX_VALUE, -1e300}[rnd.nextInt(6)];
        } else if (t == float.class) {
            return new float[] {0f, -1f, 1.5f, Float.NaN, Float.MAX_VALUE}[rnd.nextInt(5)];
        } else if (t == boolean.class) {
            return rnd.nextBoolean();
        } else if (t == String.class) {
            // SMPEG 0.4.5 never returns from SMPEG_new on some images (SDL's sample.bmp), and
            // saves turn the copies into images: players get only the movie fixtures.
            List<String> pool = mpeg ? movies : files;
            if (!pool.isEmpty() && rnd.nextInt(3) == 0) {
                return pool.get(rnd.nextInt(pool.size()));
            }
            String[] names = mpeg ? MPEG_STRINGS : STRINGS;
            return names[rnd.nextInt(names.length)];
        } else if (t == byte[].class) {
            if (rnd.nextInt(8) == 0) {
                return null;
            }
            byte[] a = new byte[arrayLength()];
            rnd.nextBytes(a);
            return a;
        } else if (t == short[].class) {
            return rnd.nextInt(8) == 0 ? null : new short[arrayLength() / 4];
        } else if (t == int[].class) {
            if (rnd.nextInt(8) == 0) {
                return null;
            }
            int[] a = new int[arrayLength() / 4];
            if (rnd.nextBoolean()) {
                // Event records (8 ints, slot 0 the type), mostly pushable types: batches get past
                // their checks and reach SDL.
                for (int i = 0; i < a.length; i++) {
                    a[i] = i % 8 == 0 ? (rnd.nextInt(10) == 0 ? anyInt(false) : 1 + rnd.nextInt(31)) : anyInt(false);
                }
            }
            return a;
        }
        return null;
    }

    private void record(String what) {
        outcomes.merge(what, 1, Integer::sum);
    }

    /** Calls between two progress lines on standard error. */
    private static final int PROGRESS = 100_000;

    /** With -Dzuvi.fuzz.trace=true every call is written to standard error before it is made. */
    private static final boolean TRACE = Boolean.getBoolean("zuvi.fuzz.trace");

    private static String describe(Object a) {
        if (a instanceof byte[]) {
            return "byte[" + ((byte[]) a).length + "]";
        } else if (a instanceof short[]) {
            return "short[" + ((short[]) a).length + "]";
        } else if (a instanceof int[]) {
            return "int[" + ((int[]) a).length + "]";
        } else if (a instanceof String) {
            String s = (String) a;
            return '"' + (s.length() > 40 ? s.substring(0, 40) + "..." : s) + '"';
        }
        return String.valueOf(a);
    }

    private Object call(Method m, Object[] args) {
        if (TRACE) {
            StringBuilder b = new StringBuilder("call ").append(m.getDeclaringClass().getSimpleName()).append('.')
                    .append(m.getName()).append('(');
            for (int i = 0; i < args.length; i++) {
                b.append(i == 0 ? "" : ", ").append(describe(args[i]));
            }
            System.err.println(b.append(')'));
        }
        try {
            Object target = Modifier.isStatic(m.getModifiers()) ? null : instanceOf(m.getDeclaringClass());
            Object r = m.invoke(target, args);
            record("returned");
            return r;
        } catch (InvocationTargetException e) {
            record("threw " + e.getCause().getClass().getSimpleName());
        } catch (ReflectiveOperationException | IllegalArgumentException e) {
            record("not called: " + e.getClass().getSimpleName());
        }
        return null;
    }

    private Method nativeNamed(String name) {
        for (Method m : natives) {
            if (m.getName().equals(name)) {
                return m;
            }
        }
        return null;
    }

    void run(int calls) {
        Method init = nativeNamed("SDLInit");
        Method unlock = nativeNamed("SDLUnlockAudio");
        long start = System.nanoTime();
        for (int i = 0; i < calls; i++) {
            if (i > 0 && i % PROGRESS == 0) {
                // A long run that is stopped or crashes still says how far it got clean.
                System.err.println("fuzz: " + i + " calls done, " + (System.nanoTime() - start) / 1_000_000 + " ms");
            }
            if (i % 500 == 0 && init != null) {
                call(init, new Object[] {0x20 | 0x10 | 0x100 | 0x1});
            }
            List<Method> from = !focus.isEmpty() && rnd.nextInt(4) == 0 ? focus : natives;
            Method m = from.get(rnd.nextInt(from.size()));
            boolean sized = SIZED.matcher(m.getName()).matches();
            Class<?>[] ps = m.getParameterTypes();
            Object[] args = new Object[ps.length];
            for (int k = 0; k < ps.length; k++) {
                args[k] = arg(ps[k], sized, m.getName().startsWith("SMPEG"));
            }
            if (m.getName().equals("SDLDelay") && args.length == 1) {
                args[0] = rnd.nextInt(3);
            }
            Object r = call(m, args);
            if (m.getName().equals("SDLLockAudio") && unlock != null) {
                call(unlock, new Object[0]);  // a held audio lock would stall the device's thread
            }
            if (r instanceof Integer && (Integer) r != 0 && (Integer) r != -1 && seen.add((Integer) r)) {
                if (handles.size() < 4096) {
                    handles.add((Integer) r);
                } else {
                    forget(handles.set(rnd.nextInt(handles.size()), (Integer) r));
                }
            }
            if (rnd.nextInt(50) == 0 && !handles.isEmpty()) {
                int at = rnd.nextInt(handles.size());
                releaseOne(handles.get(at));
                // Kept in the pool a while as a stale handle; another will replace it.
                if (rnd.nextBoolean()) {
                    forget(handles.set(at, handles.get(handles.size() - 1)));
                    handles.remove(handles.size() - 1);
                }
            }
        }
    }

    /** A handle that leaves the pool: released now, not kept until the end. */
    private void forget(int handle) {
        if (seen.remove(handle)) {
            releaseOne(handle);
        }
    }

    private void releaseOne(int handle) {
        for (Method m : natives) {
            Class<?>[] ps = m.getParameterTypes();
            if (RELEASING.matcher(m.getName()).matches() && ps.length == 1 && ps[0] == int.class) {
                call(m, new Object[] {handle});
            }
        }
    }

    /** Releases every handle seen with every releasing native (wrong kinds must be no-ops), then quits. */
    void cleanup() {
        for (int h : seen) {
            releaseOne(h);
        }
        for (Method m : natives) {
            if (m.getParameterCount() == 0 && (m.getName().equals("SDLCloseAudio") || m.getName().equals("SDLQuit"))) {
                call(m, new Object[0]);
            }
        }
    }

    public static void main(String[] args) throws Exception {
        long seed = args.length > 0 ? Long.parseLong(args[0]) : 1;
        int calls = args.length > 1 ? Integer.parseInt(args[1]) : 10000;
        PrintStream report = System.err;
        TestLib.load();
        long start = System.nanoTime();
        JniFuzzer f = new JniFuzzer(seed);
        f.discover();
        f.run(calls);
        f.cleanup();
        System.out.flush();
        int live = Registry.liveCount(Registry.ALL);
        report.println("fuzz: seed " + seed + ", natives " + f.nativeCount() + " (" + f.focus.size()
                + " of the face's newer entry points, a quarter of the calls), calls " + calls + ", "
                + (System.nanoTime() - start) / 1_000_000 + " ms");
        for (Map.Entry<String, Integer> e : f.outcomes.entrySet()) {
            report.println("fuzz:   " + e.getKey() + ": " + e.getValue());
        }
        StringBuilder kinds = new StringBuilder();
        for (int k = 1; k < 32; k++) {
            int n = Registry.liveCount(k);
            if (n != 0) {
                kinds.append(" kind ").append(k).append(": ").append(n);
            }
        }
        report.println("fuzz: live handles after cleanup " + live + kinds);
        report.flush();
        System.exit(live == 0 ? 0 : 3);
    }
}
