package zuvi.fuzz;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.function.IntSupplier;
import java.util.function.IntConsumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import sdl.audio.SDLAudio;
import sdl.audio.SDLAudioCvt;
import sdl.audio.SDLAudioSpec;
import sdl.core.Main;
import sdl.event.EventDispatcher;
import sdl.event.SDLCustomEvent;
import sdl.event.SDLUserEvent;
import sdl.ext.sdlimage.SDLImage;
import sdl.mpeg.SDLMpeg;
import sdl.mpeg.SDLMpegInfo;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.NativeMemory;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;

/** Many create-and-free cycles of each kind of object: the registry and the C heap end where they began. */
class LeakRunTest {
    private static final int CYCLES = 5000;
    private static int desired;

    @BeforeAll
    static void start() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO));
        Video.SDLSetVideoMode(64, 48, 32, 0);
        desired = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16, 2, 512).saveSDLAudioSpec(0);
        // Every loop once, so that the VM's compilers have done their work before anything is measured.
        NativeOutput.capture(() -> kinds().forEach(a -> {
            IntSupplier create = (IntSupplier) a.get()[1];
            IntConsumer free = (IntConsumer) a.get()[2];
            for (int i = 0; i < 2000; i++) {
                free.accept(create.getAsInt());
            }
        }));
    }

    @AfterAll
    static void stop() {
        SDLAudioSpec.freeSDLAudioSpec(desired);
        Main.SDLQuit();
    }

    static Stream<Arguments> kinds() {
        String bmp = TestLib.fixture("video/sail.bmp").toString();
        String wav = TestLib.fixture("audio/mono8.wav").toString();
        String mpg = TestLib.fixture("mpeg/video.mpg").toString();
        return Stream.of(
                Arguments.of("RGB surface", (IntSupplier) () -> Video.SDLCreateRGBSurface(0, 32, 32, 32, 0xFF0000, 0xFF00, 0xFF, 0),
                        (IntConsumer) SDLSurface::freeSurface),
                Arguments.of("surface from bytes", (IntSupplier) () -> Video.SDLCreateRGBSurfaceFrom(new byte[16 * 16 * 4], 0, 16, 16, 32, 64, 0xFF0000, 0xFF00, 0xFF, 0),
                        (IntConsumer) SDLSurface::freeSurface),
                Arguments.of("BMP file", (IntSupplier) () -> SDLSurface.loadFromBitmap(bmp), (IntConsumer) SDLSurface::freeSurface),
                Arguments.of("image file", (IntSupplier) () -> SDLImage.CreateFromFile(bmp), (IntConsumer) SDLSurface::freeSurface),
                Arguments.of("display record", (IntSupplier) Video::SDLGetVideoSurface, (IntConsumer) SDLSurface::freeSurface),
                Arguments.of("palette copy", (IntSupplier) () -> {
                    int s = Video.SDLCreateRGBSurface(0, 8, 8, 8, 0, 0, 0, 0);
                    SDLSurface.SDLSetColor(s, new int[] {0xFF, 0xFF00}, 0, 2);
                    SDLSurface.SDLSetColor(s, new int[] {0xFF0000}, 0, 1);
                    return s;
                }, (IntConsumer) SDLSurface::freeSurface),
                Arguments.of("user event", (IntSupplier) SDLUserEvent::createHandle, (IntConsumer) SDLCustomEvent::freeEvent),
                Arguments.of("polled event", (IntSupplier) () -> {
                    int e = SDLUserEvent.createHandle();
                    EventDispatcher.SDLPushEvent(e);
                    SDLCustomEvent.freeEvent(e);
                    return EventDispatcher.SDLPollEvent(0);
                }, (IntConsumer) SDLCustomEvent::freeEvent),
                Arguments.of("audio spec", (IntSupplier) () -> new SDLAudioSpec(11025, SDLAudioSpec.AUDIO_U8, 1, 256).saveSDLAudioSpec(0),
                        (IntConsumer) SDLAudioSpec::freeSDLAudioSpec),
                Arguments.of("converted WAV", (IntSupplier) () -> SDLAudio.loadAndConvertSDLAudio(wav, desired),
                        (IntConsumer) cvt -> {
                            SDLAudioCvt.freeByteBuffer(SDLAudioCvt.getBufferHandle(cvt));
                            SDLAudioCvt.freeSDLAudioCvt(cvt);
                        }),
                Arguments.of("MPEG player", (IntSupplier) () -> {
                    int info = new SDLMpegInfo().save(0);
                    int p = SDLMpeg.SMPEGNew(mpg, info, 0);
                    SDLMpegInfo.free(info);
                    return p;
                }, (IntConsumer) SDLMpeg::SMPEGDelete));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("kinds")
    void createAndFreeCyclesLeaveNothingBehind(String what, IntSupplier create, IntConsumer free) {
        int cycles = what.equals("MPEG player") ? CYCLES / 50 : CYCLES;
        NativeOutput.capture(() -> {
            for (int i = 0; i < 50; i++) {
                free.accept(create.getAsInt());  // warm-up: caches of SDL and the C library fill here
            }
        });
        int liveBefore = Registry.liveCount(Registry.ALL);
        // The VM allocates from the same C heap (its compilers and collector) in bursts, while a
        // leak grows the heap by the same amount every cycle: of three equal runs, even the one
        // that grew least must not grow by the smallest block malloc hands out (32 bytes) a cycle.
        long least = Long.MAX_VALUE;
        StringBuilder seen = new StringBuilder();
        for (int run = 0; run < 3; run++) {
            long before = NativeMemory.heapInUse();
            NativeOutput.capture(() -> {
                for (int i = 0; i < cycles; i++) {
                    int h = create.getAsInt();
                    assertTrue(h != 0 && h != -1, what + " was not made");
                    free.accept(h);
                }
            });
            long grew = NativeMemory.heapInUse() - before;
            least = Math.min(least, grew);
            seen.append(run == 0 ? "" : ", ").append(grew);
        }
        assertEquals(liveBefore, Registry.liveCount(Registry.ALL), what + ": registry objects left");
        System.out.println(what + ": 3 x " + cycles + " cycles, C heap growth per run " + seen + " bytes");
        assertTrue(least / cycles < 32, what + ": the C heap grows by " + least / cycles + " bytes a cycle");
    }
}
