package zuvi.testing;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;

/**
 * Runs a main class in a child JVM with the test class path and -Xcheck:jni, to check exit
 * statuses and paths that end the process.
 */
public final class ChildJvm {
    private ChildJvm() {}

    /** What the child did. */
    public static final class Result {
        public final int exitCode;
        public final String stdout;
        public final String stderr;

        Result(int exitCode, String stdout, String stderr) {
            this.exitCode = exitCode;
            this.stdout = stdout;
            this.stderr = stderr;
        }

        /** True when the JNI checker complained. */
        public boolean hasJniWarning() {
            return stdout.contains("in native method") || stderr.contains("in native method");
        }

        /** Whether the VM warned about a restricted method (native access not granted). */
        public boolean hasNativeAccessWarning() {
            return stderr.contains("WARNING: A restricted method") || stderr.contains("--enable-native-access");
        }

        @Override
        public String toString() {
            return "exit " + exitCode + "\n--- stdout\n" + stdout + "\n--- stderr\n" + stderr;
        }
    }

    public static Result run(Class<?> main, Map<String, String> env, String... args) {
        return run(main.getName(), env, 60, args);
    }

    public static Result run(String mainClass, Map<String, String> env, int timeoutSeconds, String... args) {
        return runWith(List.of(), mainClass, env, timeoutSeconds, args);
    }

    /** As run, with further options for the child VM (for instance -Xint). */
    public static Result runWith(List<String> jvmOptions, String mainClass, Map<String, String> env,
            int timeoutSeconds, String... args) {
        return runIn(null, jvmOptions, mainClass, env, timeoutSeconds, args);
    }

    /** As runWith, in the working directory dir (null: this VM's). */
    public static Result runIn(java.nio.file.Path dir, List<String> jvmOptions, String mainClass,
            Map<String, String> env, int timeoutSeconds, String... args) {
        String java = ProcessHandle.current().info().command().orElse("java");
        List<String> cmd = new ArrayList<>();
        cmd.add(java);
        cmd.add("-Xcheck:jni");
        // The child is granted native access as this VM was.
        for (String a : ManagementFactory.getRuntimeMXBean().getInputArguments()) {
            if (a.startsWith("--enable-native-access")) {
                cmd.add(a);
            }
        }
        cmd.addAll(jvmOptions);
        for (String p : new String[] {"zuvi.library.path", "zuvi.test.build", "zuvi.test.source"}) {
            String v = System.getProperty(p);
            if (v != null) {
                cmd.add("-D" + p + "=" + v);
            }
        }
        cmd.add("-cp");
        cmd.add(System.getProperty("java.class.path"));
        cmd.add(mainClass);
        for (String a : args) {
            cmd.add(a);
        }
        ProcessBuilder pb = new ProcessBuilder(cmd);
        if (dir != null) {
            pb.directory(dir.toFile());
        }
        pb.environment().putAll(env);
        pb.redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")));
        try {
            Process p = pb.start();
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            ByteArrayOutputStream err = new ByteArrayOutputStream();
            Thread to = pump(p.getInputStream(), out);
            Thread te = pump(p.getErrorStream(), err);
            if (!p.waitFor(timeoutSeconds, TimeUnit.SECONDS)) {
                p.destroyForcibly();
                p.waitFor();
            }
            to.join();
            te.join();
            return new Result(p.exitValue(), out.toString(StandardCharsets.ISO_8859_1),
                    err.toString(StandardCharsets.ISO_8859_1));
        } catch (IOException | InterruptedException e) {
            throw new RuntimeException(e);
        }
    }

    private static Thread pump(InputStream in, ByteArrayOutputStream sink) {
        Thread t = new Thread(() -> {
            try {
                in.transferTo(sink);
            } catch (IOException ignored) {
                // the child ended; what was read is kept
            }
        });
        t.start();
        return t;
    }
}
