package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.ChildJvm;
import zuvi.testing.Registry;
import zuvi.testing.Masks;

/**
 * Objects forgotten without close(): their native objects are freed once, on the program's own
 * thread, when the program next makes or closes an object.
 */
class NativeResourceTest {
    /** Frees by counting, so that every free of every handle is seen. */
    static final class Counted extends NativeResource {
        static final Map<Integer, AtomicInteger> FREES = new ConcurrentHashMap<>();
        static final Map<Integer, String> FREED_ON = new ConcurrentHashMap<>();

        Counted(int handle) {
            super(handle, Counted::free);
        }

        static void free(int handle) {
            FREES.computeIfAbsent(handle, h -> new AtomicInteger()).incrementAndGet();
            FREED_ON.put(handle, Thread.currentThread().getName());
        }

        @Override
        protected void release(int handle) {
            free(handle);
        }
    }

    /** Collects until cond holds (60 s at most); each round gives the collector a chance. */
    static boolean collectUntil(java.util.function.BooleanSupplier cond) throws InterruptedException {
        return collectUntil(cond, true);
    }

    /** As collectUntil; free: this thread also frees what was found (else cond's own calls do). */
    static boolean collectUntil(java.util.function.BooleanSupplier cond, boolean free) throws InterruptedException {
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (!cond.getAsBoolean() && System.nanoTime() < deadline) {
            System.gc();
            Thread.sleep(10);
            if (free) {
                NativeResource.freeUnreachable();
            }
        }
        return cond.getAsBoolean();
    }

    @Test
    void everyHandleIsFreedExactlyOnceWhetherClosedOrForgotten() throws Exception {
        Counted.FREES.clear();
        int baseline = NativeResource.openCount();
        int n = 3000;
        Counted[] kept = new Counted[n];
        for (int h = 1; h <= n; h++) {
            Counted c = new Counted(h);
            if (h % 3 == 0) {
                c.close();
                c.close();
            } else if (h % 3 == 1) {
                kept[h - 1] = c; // still reachable: must not be freed
            }
        }
        assertTrue(collectUntil(() -> Counted.FREES.size() >= 2 * n / 3));
        for (int h = 1; h <= n; h++) {
            AtomicInteger frees = Counted.FREES.get(h);
            if (h % 3 == 1) {
                assertEquals(null, frees, "handle " + h + " is still reachable");
            } else {
                assertEquals(1, frees.get(), "handle " + h);
            }
        }
        for (Counted c : kept) {
            if (c != null) {
                c.close();
            }
        }
        for (int i = 0; i < 3; i++) {
            System.gc();
            NativeResource.freeUnreachable();
        }
        for (int h = 1; h <= n; h++) {
            assertEquals(1, Counted.FREES.get(h).get(), "handle " + h + " once in the end");
        }
        assertEquals(baseline, NativeResource.openCount());
    }

    /** Runs body on a new daemon thread of that name, and waits for it. */
    static void onDaemon(String name, Runnable body) throws InterruptedException {
        Thread t = new Thread(body, name);
        t.setDaemon(true);
        t.start();
        t.join();
    }

    @Test
    void daemonThreadsOfTheProgramFreeButSdlsOwnThreadsNever() throws Exception {
        Counted.FREES.clear();
        Counted.FREED_ON.clear();
        for (int h = 10_001; h <= 10_100; h++) {
            new Counted(h);
        }
        int[] onSdlThread = new int[1];
        assertTrue(collectUntil(() -> {
            try {
                onDaemon("sdl-own", () -> {
                    Registry.markCallbackThread();
                    onSdlThread[0] += NativeResource.freeUnreachable();
                });
                onDaemon("program-daemon", NativeResource::freeUnreachable);
            } catch (InterruptedException e) {
                throw new RuntimeException(e);
            }
            return Counted.FREES.size() == 100;
        }, false));
        assertEquals(0, onSdlThread[0], "SDL's own threads never free");
        assertEquals(java.util.Set.of("program-daemon"), java.util.Set.copyOf(Counted.FREED_ON.values()));
    }

    /** A program whose every face call runs on a ForkJoinPool (daemon) thread still frees what it forgets. */
    @Test
    void surfacesForgottenOnAForkJoinPoolThreadAreFreed() throws Exception {
        Main.init(Main.SDL_INIT_VIDEO);
        try {
            int before = Registry.liveCount(Registry.SURFACE);
            int most = java.util.concurrent.ForkJoinPool.commonPool().submit(() -> {
                int peak = 0;
                for (int i = 0; i < 20_000; i++) {
                    Video.createRGBSurface(0, 16, 16, 32, Masks.R, Masks.G, Masks.B, 0).fillPixel(0x123456);
                    if (i % 1000 == 999) {
                        System.gc();
                        Thread.sleep(10);
                    }
                    peak = Math.max(peak, Registry.liveCount(Registry.SURFACE) - before);
                }
                return peak;
            }).get();
            assertTrue(most < 10_000, "at most " + most + " surfaces were live at once");
            boolean allFreed = java.util.concurrent.ForkJoinPool.commonPool()
                    .submit(() -> collectUntil(() -> Registry.liveCount(Registry.SURFACE) == before, true)).get();
            assertTrue(allFreed, Registry.liveCount(Registry.SURFACE) - before + " surfaces left");
        } finally {
            Main.quit();
        }
    }

    @Test
    void surfacesNeverClosedDoNotPileUp() throws Exception {
        Main.init(Main.SDL_INIT_VIDEO);
        try {
            int before = Registry.liveCount(Registry.SURFACE);
            int most = 0;
            for (int i = 0; i < 20_000; i++) {
                Video.createRGBSurface(0, 16, 16, 32, Masks.R, Masks.G, Masks.B, 0).fillPixel(0x123456);
                if (i % 1000 == 999) {
                    System.gc();
                    Thread.sleep(10);
                }
                most = Math.max(most, Registry.liveCount(Registry.SURFACE) - before);
            }
            assertTrue(most < 10_000, "at most " + most + " surfaces were live at once");
            assertTrue(collectUntil(() -> Registry.liveCount(Registry.SURFACE) == before),
                    Registry.liveCount(Registry.SURFACE) - before + " surfaces left");
        } finally {
            Main.quit();
        }
    }

    @ParameterizedTest
    @ValueSource(booleans = {true, false})
    void theWarningNamesWhereTheForgottenObjectWasMadeOnlyWhenAskedFor(boolean asked) {
        ChildJvm.Result r = ChildJvm.runWith(asked ? List.of("-Dzuvi.warnUnclosed=true") : List.of(),
                Forgets.class.getName(), Map.of("SDL_VIDEODRIVER", "dummy"), 120);
        assertEquals(0, r.exitCode, r.toString());
        assertTrue(r.stderr.contains("freed 1"), r.toString());
        assertFalse(r.stdout.contains("never closed"), "warnings go to standard error: " + r);
        assertEquals(asked, r.stderr.contains("zuvi: a sdl.video.SDLSurface was never closed"), r.toString());
        assertEquals(asked, r.stderr.contains("at sdl.core.NativeResourceTest$Forgets.makeAndForget("), r.toString());
    }

    /** Child: forgets one surface, then frees it from the main thread. */
    public static final class Forgets {
        static void makeAndForget() {
            Video.createRGBSurface(0, 4, 4, 32, Masks.R, Masks.G, Masks.B, 0);
        }

        public static void main(String[] args) throws Exception {
            Main.init(Main.SDL_INIT_VIDEO);
            makeAndForget();
            int freed = 0;
            for (long deadline = System.nanoTime() + 60_000_000_000L; freed == 0 && System.nanoTime() < deadline; ) {
                System.gc();
                Thread.sleep(10);
                freed += NativeResource.freeUnreachable();
            }
            System.err.println("freed " + freed);
            Main.quit();
        }
    }
}
