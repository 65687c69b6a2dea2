package zuvi.fuzz;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicLong;
import sdl.audio.SDLAudio;
import sdl.audio.SDLAudioCvt;
import sdl.audio.SDLAudioSpec;
import sdl.core.Main;
import sdl.event.EventDispatcher;
import sdl.event.SDLCustomEvent;
import sdl.event.SDLEvent;
import sdl.event.SDLUserEvent;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.Masks;

/**
 * SDL's audio thread mixes a WAV through the Java callback while other threads create, draw and
 * free surfaces, push and poll events and churn the registry, for a bounded time.
 *
 * <p>usage: Soak SECONDS WAVFILE. Prints "soak:" lines; exits 0 when every thread finished
 * without error and the registry is back where it started.
 */
public final class Soak {
    private Soak() {}

    public static void main(String[] args) throws Exception {
        TestLib.load();
        int seconds = Integer.parseInt(args[0]);
        String wav = args[1];
        if (Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO) != 0) {
            System.err.println("soak: SDL did not start");
            System.exit(2);
        }
        int liveBefore = Registry.liveCount(Registry.ALL);
        int screen = Video.SDLSetVideoMode(320, 240, 32, 0);

        int desired = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16, 2, 512).saveSDLAudioSpec(0);
        int obtained;
        AtomicLong callbacks = new AtomicLong();
        AtomicLong bytes = new AtomicLong();
        int cvt = 0;
        int sound;
        int soundLen;
        {
            // The sound is converted to the format the device grants, so it is opened first.
            final int[] state = new int[3];  // sound handle, its length, position
            SDLAudio device = new SDLAudio() {
                @Override
                public void audioCallBack(int stream, int len) {
                    callbacks.incrementAndGet();
                    bytes.addAndGet(len);
                    if (state[0] != 0) {
                        SDLAudio.SDLMixAudio(stream, state[0], state[2], len, SDLAudio.SDL_MIX_MAXVOLUME / 4);
                        state[2] = (state[2] + len) % Math.max(1, state[1] - len);
                    }
                }
            };
            obtained = device.SDLOpenDevice(desired);
            if (obtained == 0) {
                System.err.println("soak: no audio device");
                System.exit(2);
            }
            cvt = SDLAudio.loadAndConvertSDLAudio(wav, obtained);
            SDLAudioCvt c = SDLAudioCvt.read(cvt);
            sound = SDLAudioCvt.getBufferHandle(cvt);
            soundLen = c.m_LenCvt;
            SDLAudio.SDLLockAudio();
            state[0] = sound;
            state[1] = soundLen;
            SDLAudio.SDLUnlockAudio();
            SDLAudio.SDLPauseAudio(0);
        }

        long deadline = System.nanoTime() + seconds * 1_000_000_000L;
        AtomicBoolean failed = new AtomicBoolean();
        AtomicLong surfaces = new AtomicLong();
        AtomicLong events = new AtomicLong();
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < 2; t++) {
            threads.add(new Thread(() -> {
                try {
                    while (System.nanoTime() < deadline) {
                        int s = Video.SDLCreateRGBSurface(0, 64, 48, 32, Masks.R, Masks.G, Masks.B, 0);
                        SDLSurface.SDLFillRect(s, 3, 4, 20, 20, 0x00FF00);
                        SDLSurface.blitSurface(s, 0, 0, 64, 48, screen, 10, 10, 64, 48);
                        SDLSurface.freeSurface(s);
                        try {
                            SDLSurface.freeSurface(s);  // freed: treated like the handle 0
                            throw new AssertionError("a freed surface was freed again");
                        } catch (RuntimeException expected) {
                            if (!"Surface handle is NULL!".equals(expected.getMessage())) {
                                throw expected;
                            }
                        }
                        surfaces.incrementAndGet();
                    }
                } catch (Throwable e) {
                    e.printStackTrace();
                    failed.set(true);
                }
            }, "surfaces-" + t));
        }
        threads.add(new Thread(() -> {
            try {
                int buffer = 0;
                while (System.nanoTime() < deadline) {
                    int user = SDLUserEvent.createHandle();
                    EventDispatcher.SDLPushEvent(user);
                    SDLCustomEvent.freeEvent(user);
                    buffer = EventDispatcher.SDLPollEvent(buffer);
                    if (buffer != 0) {
                        SDLEvent.getEventType(buffer);
                    }
                    events.incrementAndGet();
                }
                SDLCustomEvent.freeEvent(buffer);
            } catch (Throwable e) {
                e.printStackTrace();
                failed.set(true);
            }
        }, "events"));
        for (Thread th : threads) {
            th.start();
        }
        for (Thread th : threads) {
            th.join();
        }
        SDLAudio.SDLCloseAudio();
        SDLAudioCvt.freeByteBuffer(sound);
        SDLAudioCvt.freeSDLAudioCvt(cvt);
        SDLAudioSpec.freeSDLAudioSpec(desired);
        SDLAudioSpec.freeSDLAudioSpec(obtained);
        SDLSurface.freeSurface(screen);
        Main.SDLQuit();
        System.out.flush();
        SDLAudioSpec spec = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16, 2, 512);
        long expected = (long) seconds * spec.getFreq() / spec.getSamples();
        int liveAfter = Registry.liveCount(Registry.ALL);
        System.err.println("soak: " + seconds + " s, callbacks " + callbacks.get() + " (the device's rate gives "
                + expected + "), bytes mixed " + bytes.get() + ", surfaces " + surfaces.get() + ", event round trips "
                + events.get() + ", live handles before " + liveBefore + " after " + liveAfter);
        System.exit(!failed.get() && liveAfter == liveBefore && callbacks.get() > 0 ? 0 : 1);
    }
}
