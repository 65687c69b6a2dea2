package zuvi.bench;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.HashMap;
import java.util.Map;

/**
 * Benchmark harness and entry point: {@code java zuvi.bench.Bench GROUP --out FILE [--fixtures DIR]
 * [--font FILE] [--frames N]}. Each group measures its cases once (warm-up, then the median of
 * several timed batches) and appends "NAME VALUE UNIT" lines to FILE; the runner repeats the groups
 * in interleaved rounds and computes the ratios.
 */
public final class Bench {
    static final long WARMUP_NS = 400_000_000L;
    static final long BATCH_NS = 40_000_000L;
    static final int BATCHES = 7;

    /** A benchmarked loop: does its operation n times. */
    @FunctionalInterface
    public interface Op {
        void run(int n) throws Exception;
    }

    private static PrintStream out = System.err;
    private static final Map<String, String> options = new HashMap<>();

    /** Exit status of a group that cannot run in this build (a subsystem it needs is missing). */
    static final int SKIPPED = 3;

    /** Sink for values a loop computes, so that the JIT cannot drop the loop. */
    public static volatile long sink;

    private Bench() {}

    static String option(String name, String fallback) {
        return options.getOrDefault(name, fallback);
    }

    /** Median nanoseconds per operation of op, after a warm-up that also calibrates the batch size. */
    public static double measure(Op op) throws Exception {
        // ZUVI_BENCH_QUICK: one short batch, no warm-up (the smoke test).
        boolean quick = System.getenv("ZUVI_BENCH_QUICK") != null;
        long warmupNs = quick ? 0 : WARMUP_NS;
        long batchNs = quick ? 1_000_000L : BATCH_NS;
        int batches = quick ? 1 : BATCHES;
        int n = 1;
        long start = System.nanoTime();
        for (;;) {
            long t0 = System.nanoTime();
            op.run(n);
            long dt = System.nanoTime() - t0;
            if (dt < batchNs / 10 && n < (1 << 29)) {
                n *= 2;
            } else if (System.nanoTime() - start >= warmupNs) {
                double per = Math.max(0.1, (double) dt / n);
                n = (int) Math.max(1, Math.min(Integer.MAX_VALUE / 2, batchNs / per));
                break;
            }
        }
        double[] samples = new double[batches];
        for (int i = 0; i < batches; i++) {
            long t0 = System.nanoTime();
            op.run(n);
            samples[i] = (double) (System.nanoTime() - t0) / n;
        }
        Arrays.sort(samples);
        return samples[batches / 2];
    }

    /** Appends one result line. */
    public static void report(String name, double value, String unit) {
        out.printf("%s %.3f %s%n", name, value, unit);
        out.flush();
    }

    /** Measures op and reports it in ns per operation. */
    public static void time(String name, Op op) throws Exception {
        report(name, measure(op), "ns");
    }

    public static void main(String[] args) throws Exception {
        if (args.length < 1) {
            System.err.println("usage: Bench GROUP --out FILE [--fixtures DIR] [--font FILE] [--frames N]");
            System.exit(2);
        }
        for (int i = 1; i + 1 < args.length; i += 2) {
            options.put(args[i].replaceFirst("^--", ""), args[i + 1]);
        }
        String path = options.get("out");
        if (path != null && !path.equals("-")) {
            out = new PrintStream(new FileOutputStream(path, true), true, StandardCharsets.UTF_8);
        }
        String group = args[0];
        String cls = "zuvi.bench." + Character.toUpperCase(group.charAt(0)) + group.substring(1);
        Class<?> c;
        try {
            c = Class.forName(cls);
        } catch (ClassNotFoundException e) {
            System.err.println("bench: group " + group + " is not built (a subsystem it needs is missing)");
            System.exit(SKIPPED);
            return;
        }
        try {
            c.getMethod("run").invoke(null);
        } catch (java.lang.reflect.InvocationTargetException e) {
            Throwable t = e.getCause();
            if (t instanceof LinkageError || t instanceof IOException) {
                t.printStackTrace();
                System.exit(1);
            }
            throw e;
        }
        out.flush();
        // Leave at once: SDL or AWT threads must not keep the process alive.
        Runtime.getRuntime().halt(0);
    }
}
