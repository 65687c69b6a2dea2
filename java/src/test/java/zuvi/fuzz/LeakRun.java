package zuvi.fuzz;

import java.util.List;
import java.util.function.IntConsumer;
import java.util.function.IntSupplier;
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
import zuvi.testing.Masks;

/**
 * Many create-and-free cycles of each kind of object, measuring the registry's live count and the C
 * heap. Meant for a VM of its own without compilers (-Xint) and with the serial collector, whose
 * own use of the C heap would hide a leak. Prints one "leak:" line a kind; exits 1 on a leak.
 *
 * <p>usage: LeakRun [CYCLES]
 */
public final class LeakRun {
    private static int desired;
    private static final sdl.audio.AudioSpec FACE_FORMAT = new sdl.audio.AudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 0, 0, 0);
    private static sdl.audio.AudioDevice device;
    private static sdl.audio.Sound deviceSound;

    private LeakRun() {}

    /** One kind of object: how to make one and how to free it. */
    static final class Kind {
        final String what;
        final IntSupplier create;
        final IntConsumer free;

        Kind(String what, IntSupplier create, IntConsumer free) {
            this.what = what;
            this.create = create;
            this.free = free;
        }
    }

    static List<Kind> kinds() {
        String bmp = TestLib.fixture("video/sail.bmp").toString();
        String wav = TestLib.fixture("audio/mono8.wav").toString();
        String mpg = TestLib.fixture("mpeg/video.mpg").toString();
        return List.of(
                new Kind("RGB surface", (IntSupplier) () -> Video.SDLCreateRGBSurface(0, 32, 32, 32, Masks.R, Masks.G, Masks.B, 0),
                        (IntConsumer) SDLSurface::freeSurface),
                new Kind("surface from bytes", (IntSupplier) () -> Video.SDLCreateRGBSurfaceFrom(new byte[16 * 16 * 4], 0, 16, 16, 32, 64, 0xFF0000, 0xFF00, 0xFF, 0),
                        (IntConsumer) SDLSurface::freeSurface),
                new Kind("BMP file", (IntSupplier) () -> SDLSurface.loadFromBitmap(bmp), (IntConsumer) SDLSurface::freeSurface),
                new Kind("image file", (IntSupplier) () -> SDLImage.CreateFromFile(bmp), (IntConsumer) SDLSurface::freeSurface),
                new Kind("display record", (IntSupplier) Video::SDLGetVideoSurface, (IntConsumer) SDLSurface::freeSurface),
                new Kind("palette copy", (IntSupplier) () -> {
                    int s = Video.SDLCreateRGBSurface(0, 8, 8, 8, 0, 0, 0, 0);
                    SDLSurface.SDLSetColor(s, new int[] {0xFF, 0xFF00}, 0, 2);
                    SDLSurface.SDLSetColor(s, new int[] {0xFF0000}, 0, 1);
                    return s;
                }, (IntConsumer) SDLSurface::freeSurface),
                new Kind("user event", (IntSupplier) SDLUserEvent::createHandle, (IntConsumer) SDLCustomEvent::freeEvent),
                new Kind("polled event", (IntSupplier) () -> {
                    int e = SDLUserEvent.createHandle();
                    EventDispatcher.SDLPushEvent(e);
                    SDLCustomEvent.freeEvent(e);
                    return EventDispatcher.SDLPollEvent(0);
                }, (IntConsumer) SDLCustomEvent::freeEvent),
                new Kind("audio spec", (IntSupplier) () -> new SDLAudioSpec(11025, SDLAudioSpec.AUDIO_U8, 1, 256).saveSDLAudioSpec(0),
                        (IntConsumer) SDLAudioSpec::freeSDLAudioSpec),
                new Kind("converted WAV", (IntSupplier) () -> SDLAudio.loadAndConvertSDLAudio(wav, desired),
                        (IntConsumer) cvt -> {
                            SDLAudioCvt.freeByteBuffer(SDLAudioCvt.getBufferHandle(cvt));
                            SDLAudioCvt.freeSDLAudioCvt(cvt);
                        }),
                new Kind("face sound", (IntSupplier) () -> sdl.audio.Sound.load(wav, FACE_FORMAT).handle(),
                        (IntConsumer) SDLAudioCvt::freeByteBuffer),
                new Kind("face sound refused", (IntSupplier) () -> {
                    try {
                        sdl.audio.Sound.load(TestLib.fixture("audio/float32.wav").toString(), FACE_FORMAT);
                        return 0;
                    } catch (sdl.core.SDLException e) {
                        return 1;
                    }
                }, (IntConsumer) h -> {}),
                new Kind("audio device playing sounds and music", (IntSupplier) () -> {
                    device = sdl.audio.AudioDevice.open(44100, SDLAudioSpec.AUDIO_S16SYS, 2, 512, 4);
                    deviceSound = device.load(wav);
                    device.play(deviceSound, 100, -1);
                    device.playMusic(TestLib.fixture("audio/tone44k.mp2").toString(), 100, -1);
                    device.setSynth(b -> b[0] = 1);
                    return device.handle();
                }, (IntConsumer) h -> {
                    device.close();
                    deviceSound.close();
                }),
                new Kind("MPEG player", (IntSupplier) () -> {
                    int info = new SDLMpegInfo().save(0);
                    int p = SDLMpeg.SMPEGNew(mpg, info, 0);
                    SDLMpegInfo.free(info);
                    return p;
                }, (IntConsumer) SDLMpeg::SMPEGDelete));
    }

    public static void main(String[] args) {
        TestLib.load();
        int cycles = args.length > 0 ? Integer.parseInt(args[0]) : 4000;
        if (Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO) != 0) {
            System.err.println("leak: SDL did not start");
            System.exit(2);
        }
        Video.SDLSetVideoMode(64, 48, 32, 0);
        desired = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16, 2, 512).saveSDLAudioSpec(0);
        boolean leaked = false;
        for (Kind k : kinds()) {
            boolean slow = k.what.equals("MPEG player") || k.what.startsWith("audio device");
            int n = slow ? Math.max(10, cycles / 50) : cycles;
            NativeOutput.capture(() -> {
                for (int i = 0; i < 50; i++) {
                    k.free.accept(k.create.getAsInt());  // caches of SDL and the C library fill here
                }
            });
            int liveBefore = Registry.liveCount(Registry.ALL);
            // A leak grows the heap by the same amount every cycle; the VM's own use comes in
            // bursts: of three equal runs, even the one that grew least must not have grown by the
            // smallest block malloc hands out (32 bytes) a cycle.
            long least = Long.MAX_VALUE;
            StringBuilder seen = new StringBuilder();
            boolean made = true;
            for (int run = 0; run < 3; run++) {
                long before = NativeMemory.heapInUse();
                boolean[] ok = {true};
                NativeOutput.capture(() -> {
                    for (int i = 0; i < n; i++) {
                        int h = k.create.getAsInt();
                        if (h == 0 || h == -1) {
                            ok[0] = false;
                        }
                        k.free.accept(h);
                    }
                });
                made &= ok[0];
                long grew = NativeMemory.heapInUse() - before;
                least = Math.min(least, grew);
                seen.append(run == 0 ? "" : " ").append(grew);
            }
            int liveAfter = Registry.liveCount(Registry.ALL);
            boolean bad = !made || liveAfter != liveBefore || least / n >= 32;
            leaked |= bad;
            System.err.println("leak: " + k.what + ": " + n + " cycles x 3, heap growth " + seen + " bytes, live "
                    + liveBefore + " -> " + liveAfter + (made ? "" : ", NOT MADE") + (bad ? " LEAK" : " ok"));
        }
        SDLAudioSpec.freeSDLAudioSpec(desired);
        Main.SDLQuit();
        System.exit(leaked ? 1 : 0);
    }
}
