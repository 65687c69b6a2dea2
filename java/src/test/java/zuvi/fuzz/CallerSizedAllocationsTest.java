package zuvi.fuzz;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;

import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import sdl.window.SDLWindow;
import zuvi.testing.Masks;
import zuvi.testing.NativeMemory;
import zuvi.testing.WithSdl;

/**
 * Natives whose own allocations the caller sizes (an array's length): when the memory is
 * not there (here: the address space capped just above what the process maps), the C++ allocation
 * failure becomes an OutOfMemoryError naming the operation instead of ending the VM, and the objects
 * involved keep working once memory is back.
 */
@WithSdl(Main.SDL_INIT_VIDEO)
class CallerSizedAllocationsTest {
    /** Room left for the VM's own small allocations while the cap holds. */
    static final long HEADROOM = 48L << 20;
    /** Well past the headroom: what each operation below has to copy. */
    static final int BIG = 160 << 20;

    SDLSurface display;

    @BeforeEach
    void open() {
        // AddressSanitizer's allocator ends the process on a failed allocation by design (or,
        // told to return null, returns it from operator new too): nothing to see there.
        org.junit.jupiter.api.Assumptions.assumeFalse(
                System.getenv().getOrDefault("LD_PRELOAD", "").contains("libasan"), "under AddressSanitizer");
        display = Video.setVideoMode(64, 48, 32, 0);
    }

    interface Op {
        void run(CallerSizedAllocationsTest t, Object input);
    }

    static Stream<Arguments> operations() {
        return Stream.of(
                Arguments.of("surface: updating rectangles", (java.util.function.Supplier<Object>) () -> new int[BIG / 4],
                        (Op) (t, in) -> t.display.updateRects((int[]) in, BIG / 16)),
                Arguments.of("window: setting the icon", (java.util.function.Supplier<Object>) () -> new byte[BIG],
                        (Op) (t, in) -> {
                            try (SDLSurface icon = Video.createRGBSurface(0, 32, 32, 32, Masks.R, Masks.G, Masks.B, 0)) {
                                SDLWindow.setIcon(icon, (byte[]) in);
                            }
                        }));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("operations")
    void anAllocationTheCallerSizedFailsAsOutOfMemoryError(String operation,
            java.util.function.Supplier<Object> input, Op op) {
        Object in = input.get();   // made before the cap: the Java heap is reserved already
        Throwable thrown = null;
        long old = NativeMemory.capAddressSpace(HEADROOM);
        assertNotEquals(-2L, old, "the address space could not be capped");
        try {
            op.run(this, in);
        } catch (Throwable t) {
            thrown = t;
        } finally {
            NativeMemory.restoreAddressSpace(old);
        }
        assertNotNull(thrown, operation + " succeeded with the address space capped");
        assertEquals(OutOfMemoryError.class, thrown.getClass(), String.valueOf(thrown));
        assertEquals(operation + ": out of memory", thrown.getMessage());
        // Nothing held: the same objects work with memory back.
        display.updateRects(new int[] {0, 0, 8, 8}, 1);
        try (SDLSurface icon = Video.createRGBSurface(0, 32, 32, 32, Masks.R, Masks.G, Masks.B, 0)) {
            SDLWindow.setIcon(icon, new byte[128]);
        }
    }
}
