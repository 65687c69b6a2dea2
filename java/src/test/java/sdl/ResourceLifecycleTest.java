package sdl;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.function.Consumer;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.audio.SDLAudioSpec;
import sdl.audio.Sound;
import sdl.cdrom.SDLCD;
import sdl.core.Main;
import sdl.core.NativeResource;
import sdl.core.SDLException;
import sdl.event.EventBuffer;
import sdl.mpeg.MpegPlayer;
import sdl.video.SDLCursor;
import sdl.video.SDLOverlay;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.ChildJvm;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;

/**
 * Every class that owns a native handle: closing releases the native object exactly once, a
 * second close does nothing, and use after close throws IllegalStateException without reaching
 * the library.
 */
class ResourceLifecycleTest {
    static int audioTarget;

    @BeforeEach
    void start() {
        Main.init(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO);
        display();
        audioTarget = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 1, 512).saveSDLAudioSpec(0);
        defaultCursor = Video.SDLGetCursor();
    }

    static int display;
    static int defaultCursor;

    /** The display surface handle, opened on first use in each test. */
    static int display() {
        if (display == 0) {
            display = Video.SDLSetVideoMode(64, 48, 32, SDLSurface.SDL_SWSURFACE);
        }
        return display;
    }

    /** Shows the cursor, then the previous one again (SDL never frees the current cursor). */
    static void showAndRestore(SDLCursor c) {
        c.show();
        SDLCursor.SDLSetCursor(defaultCursor);
    }

    @AfterEach
    void stop() {
        if (display != 0) {
            SDLSurface.freeSurface(display);
            display = 0;
        }
        SDLAudioSpec.freeSDLAudioSpec(audioTarget);
        Main.SDLQuit();
    }

    /** A resource class: how to make one, the registry kind it holds, one use of it. */
    static final class Kind<T extends NativeResource> {
        final String name;
        final Supplier<T> open;
        final int registryKind;
        final Consumer<T> use;

        Kind(String name, Supplier<T> open, int registryKind, Consumer<T> use) {
            this.name = name;
            this.open = open;
            this.registryKind = registryKind;
            this.use = use;
        }

        @Override
        public String toString() {
            return name;
        }
    }

    static Stream<Arguments> kinds() {
        return Stream.of(
                new Kind<>("EventBuffer", EventBuffer::newUserEvent, Registry.EVENT, EventBuffer::type),
                new Kind<>("Sound", () -> Sound.load(TestLib.fixture("audio/mono16-11k.wav").toString(), audioTarget),
                        Registry.SAMPLE_BUFFER, s -> s.mixInto(0, 0, 0, 128)),
                new Kind<>("MpegPlayer", () -> MpegPlayer.open(TestLib.fixture("mpeg/video.mpg").toString(), false),
                        Registry.MPEG, MpegPlayer::status),
                new Kind<>("SDLSurface", () -> Video.createRGBSurface(SDLSurface.SDL_SWSURFACE, 16, 8, 32,
                        0xff0000, 0xff00, 0xff, 0), Registry.SURFACE, s -> s.mapRGB(1, 2, 3)),
                new Kind<>("SDLCursor", () -> new SDLCursor(Video.SDLCreateCursor(new byte[8], new byte[8], 8, 8, 0, 0)),
                        Registry.CURSOR, ResourceLifecycleTest::showAndRestore),
                new Kind<>("SDLOverlay", () -> new SDLOverlay(SDLSurface.SDLCreateYUVOverlay(display(), 32, 16,
                        SDLOverlay.SDL_YV12_OVERLAY)), Registry.OVERLAY, SDLOverlay::lock))
                .map(Arguments::of);
    }

    @ParameterizedTest
    @MethodSource("kinds")
    <T extends NativeResource> void closeReleasesOnceAndASecondCloseDoesNothing(Kind<T> kind) {
        int before = Registry.liveCount(kind.registryKind);
        T r = kind.open.get();
        assertEquals(before + 1, Registry.liveCount(kind.registryKind), "one native object made");
        kind.use.accept(r);
        assertFalse(r.isClosed());
        r.close();
        assertTrue(r.isClosed());
        assertEquals(before, Registry.liveCount(kind.registryKind), "released by close");
        T other = kind.open.get();
        r.close();
        assertEquals(before + 1, Registry.liveCount(kind.registryKind),
                "a second close released nothing, not even an object made since");
        other.close();
        assertEquals(before, Registry.liveCount(kind.registryKind));
    }

    @ParameterizedTest
    @MethodSource("kinds")
    <T extends NativeResource> void useAfterCloseIsRefusedWithAClearException(Kind<T> kind) {
        T r = kind.open.get();
        r.close();
        String simple = r.getClass().getSimpleName();
        IllegalStateException e = assertThrows(IllegalStateException.class, r::handle);
        assertEquals(simple + " is closed", e.getMessage());
        e = assertThrows(IllegalStateException.class, () -> kind.use.accept(r));
        assertEquals(simple + " is closed", e.getMessage());
    }

    @ParameterizedTest
    @MethodSource("kinds")
    <T extends NativeResource> void tryWithResourcesReleasesOnAnException(Kind<T> kind) {
        int before = Registry.liveCount(kind.registryKind);
        assertThrows(ArithmeticException.class, () -> {
            try (T r = kind.open.get()) {
                kind.use.accept(r);
                throw new ArithmeticException("inside");
            }
        });
        assertEquals(before, Registry.liveCount(kind.registryKind));
    }

    @Test
    void concurrentClosesReleaseExactlyOnce() throws InterruptedException {
        for (int round = 0; round < 50; round++) {
            Counting r = new Counting(1000 + round);
            CountDownLatch go = new CountDownLatch(1);
            Thread[] ts = new Thread[8];
            for (int i = 0; i < ts.length; i++) {
                ts[i] = new Thread(() -> {
                    try {
                        go.await();
                    } catch (InterruptedException ignored) {
                        return;
                    }
                    r.close();
                });
                ts[i].start();
            }
            go.countDown();
            for (Thread t : ts) {
                t.join();
            }
            assertEquals(List.of(1000 + round), r.released());
        }
    }

    @ParameterizedTest
    @ValueSource(ints = {0, -1})
    void noResourceIsMadeAroundTheNativesFailureValues(int handle) {
        SDLException e = assertThrows(SDLException.class, () -> new Counting(handle));
        assertEquals("Counting: no native object", e.getMessage());
    }

    @Test
    void cdDriveClosesOnceAndRefusesUseAfterClose() {
        // No drive exists here: the CD tests' stand-in for SDL's CD functions provides one.
        Map<String, String> env = new HashMap<>();
        String stub = TestLib.build().resolve("libzuvicdstub.so").toAbsolutePath().toString();
        String pre = System.getenv("LD_PRELOAD");
        env.put("LD_PRELOAD", pre == null || pre.isEmpty() ? stub : pre + " " + stub);
        env.put("ZUVI_CDSTUB_DRIVES", "1");
        env.put("ZUVI_CDSTUB_RESULT", "0");
        ChildJvm.Result r = ChildJvm.run(CdLifecycle.class, env);
        assertEquals(0, r.exitCode, r.toString());
        assertTrue(r.stdout.endsWith("live 1\nclosed true live 0\nsecond close live 0\nstatus: Drive is closed\n"),
                r.toString());
    }

    /** Child: opens the stand-in's drive, closes it twice, uses it after. */
    public static final class CdLifecycle {
        public static void main(String[] args) {
            Main.init(Main.SDL_INIT_CDROM);
            SDLCD.Drive d = SDLCD.open(0);
            d.status();
            System.out.println("live " + Registry.liveCount(Registry.CD));
            d.close();
            System.out.println("closed " + d.isClosed() + " live " + Registry.liveCount(Registry.CD));
            d.close();
            System.out.println("second close live " + Registry.liveCount(Registry.CD));
            try {
                d.status();
                System.out.println("status: no exception");
            } catch (IllegalStateException e) {
                System.out.println("status: " + e.getMessage());
            }
            Main.SDLQuit();
        }
    }

    /** A resource that records its releases. */
    static final class Counting extends NativeResource {
        private final List<Integer> released = new java.util.concurrent.CopyOnWriteArrayList<>();

        Counting(int handle) {
            super(handle);
        }

        @Override
        protected void release(int handle) {
            released.add(handle);
        }

        List<Integer> released() {
            return List.copyOf(released);
        }
    }
}
