package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.IntFunction;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.ext.sdlimage.SDLImage;
import sdl.video.SDLSurface;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;
import zuvi.testing.WithSdl;

/**
 * A failing call's exception carries the reason that call saw, whatever the other threads fail
 * with at the same moment: SDL keeps one error text for every thread it did not start.
 */
@WithSdl(Main.SDL_INIT_VIDEO)
class FailureReasonPerThreadTest {
    /** Failures per thread: enough for the threads' calls to overlap many times, bounded. */
    static final int ROUNDS = 3000;

    /** One thread's failing call for round i, and the exact message its exception must have. */
    static final class Failing {
        final String name;
        final IntFunction<String> expected;
        final IntFunction<Runnable> call;

        Failing(String name, IntFunction<String> expected, IntFunction<Runnable> call) {
            this.name = name;
            this.expected = expected;
            this.call = call;
        }
    }

    @Test
    void eachThreadsExceptionNamesItsOwnFileAndReason(@TempDir Path dir) throws Exception {
        Path junk = dir.resolve("junk.img");
        Files.write(junk, "neither a bitmap nor any image".getBytes());
        String missing = dir.resolve("missing-").toString();
        List<Failing> kinds = List.of(
                new Failing("missing bitmap", i -> "load BMP " + missing + "a" + i + ".bmp failed: Couldn't open "
                        + missing + "a" + i + ".bmp", i -> () -> SDLSurface.fromBitmap(missing + "a" + i + ".bmp")),
                new Failing("missing image", i -> "load image " + missing + "b" + i + ".png failed: Couldn't open "
                        + missing + "b" + i + ".png", i -> () -> SDLImage.load(missing + "b" + i + ".png")),
                new Failing("junk bitmap", i -> "load BMP " + junk + " failed: File is not a Windows BMP file",
                        i -> () -> SDLSurface.fromBitmap(junk.toString())),
                new Failing("junk image", i -> "load image " + junk + " failed: Unsupported image format",
                        i -> () -> SDLImage.load(junk.toString())));
        CountDownLatch go = new CountDownLatch(1);
        List<AtomicReference<String>> wrong = new ArrayList<>();
        List<Thread> threads = new ArrayList<>();
        for (Failing kind : kinds) {
            AtomicReference<String> first = new AtomicReference<>();
            wrong.add(first);
            Thread t = new Thread(() -> {
                try {
                    go.await();
                } catch (InterruptedException e) {
                    first.set("interrupted");
                    return;
                }
                for (int i = 0; i < ROUNDS && first.get() == null; i++) {
                    String want = kind.expected.apply(i);
                    try {
                        kind.call.apply(i).run();
                        first.set("round " + i + ": no exception");
                    } catch (SDLException e) {
                        if (!want.equals(e.getMessage())) {
                            first.set("round " + i + ": \"" + e.getMessage() + "\", not \"" + want + "\"");
                        }
                    }
                }
            }, kind.name);
            threads.add(t);
            t.start();
        }
        go.countDown();
        for (Thread t : threads) {
            t.join();
        }
        for (int k = 0; k < kinds.size(); k++) {
            assertEquals(null, wrong.get(k).get(), kinds.get(k).name);
        }
    }

    @Test
    void theErrorTextOfTheIntHandleApiIsTheCallingThreadsToo(@TempDir Path dir) throws Exception {
        String path = dir.resolve("no-such-dir").resolve("x.bmp").toString();
        try (SDLSurface s = sdl.video.Video.createRGBSurface(0, 4, 4, 32, 0xff0000, 0xff00, 0xff, 0)) {
            assertEquals(-1, SDLSurface.SDLSaveBMP(s.handle(), path));
        }
        Thread other = new Thread(() -> assertThrows(SDLException.class, () -> SDLImage.load(path + ".png")));
        other.start();
        other.join();
        assertEquals("Couldn't open " + path, Main.SDLGetError(), "another thread's failure replaced this one's text");
    }

    /**
     * Where SDL came into the process before the library (a preloaded library linked to SDL, or
     * one the program loaded first), SDL keeps its own one text; the reasons still arrive whole.
     */
    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"preloaded", "loaded first"})
    void withSdlInTheProcessFirstReasonsStillArrive(String how) {
        // The joystick stand-in is a small library linked to SDL and nothing else of Zuvi.
        String other = TestLib.build().resolve("libzuvijoystub.so").toAbsolutePath().toString();
        Map<String, String> env = new HashMap<>();
        if (how.equals("preloaded")) {
            String pre = System.getenv("LD_PRELOAD");
            env.put("LD_PRELOAD", pre == null || pre.isEmpty() ? other : pre + " " + other);
        } else {
            env.put("ZUVI_LOAD_FIRST", other);
        }
        ChildJvm.Result r = ChildJvm.run(ReasonsWithSdlFirst.class, env);
        assertEquals(0, r.exitCode, r.toString());
        // After the library's load trace lines:
        String expected = "load BMP /no/such/dir/a.bmp failed: Couldn't open /no/such/dir/a.bmp\n"
                + "create RGB surface -1x4x32 failed: surface size -1x4 or depth 32 out of range\n"
                + "load image /no/such/dir/b.png failed: Couldn't open /no/such/dir/b.png\n";
        assertTrue(r.stdout.endsWith("\n" + expected), r.toString());
    }

    /** Child: loads another library linked to SDL first when asked, then prints three failures. */
    public static final class ReasonsWithSdlFirst {
        public static void main(String[] args) {
            String first = System.getenv("ZUVI_LOAD_FIRST");
            if (first != null) {
                System.load(first);
            }
            Main.init(Main.SDL_INIT_VIDEO);
            List<Runnable> calls = List.of(
                    () -> SDLSurface.fromBitmap("/no/such/dir/a.bmp"),
                    () -> sdl.video.Video.createRGBSurface(0, -1, 4, 32, 0xff0000, 0xff00, 0xff, 0),
                    () -> SDLImage.load("/no/such/dir/b.png"));
            for (Runnable call : calls) {
                try {
                    call.run();
                    System.out.println("no exception");
                } catch (SDLException e) {
                    System.out.println(e.getMessage());
                }
            }
            Main.SDLQuit();
        }
    }
}
