package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.BooleanSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import zuvi.testing.AudioProbe;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;

/** The device on SDL's dummy driver, which calls back at the real buffer rate. */
class SDLAudioDeviceTest {
    private int desired;
    private int obtained;

    /** Counts its callbacks and remembers what they received. */
    static class Counting extends SDLAudio {
        final AtomicInteger calls = new AtomicInteger();
        final Set<Integer> lens = ConcurrentHashMap.newKeySet();
        final Set<Integer> streams = ConcurrentHashMap.newKeySet();
        volatile Thread thread;

        @Override
        public void audioCallBack(int stream, int len) {
            thread = Thread.currentThread();
            lens.add(len);
            streams.add(stream);
            calls.incrementAndGet();
        }
    }

    static void waitFor(String what, BooleanSupplier condition) {
        long deadline = System.nanoTime() + 20_000_000_000L;
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline) {
                throw new AssertionError("timed out waiting for " + what);
            }
            sleep(10);
        }
    }

    static void sleep(long ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            throw new RuntimeException(e);
        }
    }

    @BeforeEach
    void start() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_AUDIO));
        desired = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 512).saveSDLAudioSpec(0);
    }

    @AfterEach
    void stop() {
        SDLAudio.SDLCloseAudio();
        SDLAudioSpec.freeSDLAudioSpec(obtained);
        SDLAudioSpec.freeSDLAudioSpec(desired);
        Main.SDLQuit();
        assertEquals(0, Registry.liveCount(Registry.AUDIO_STREAM), "the stream handle dies with the device");
    }

    private int open(SDLAudio target) {
        obtained = NativeOutput.call(() -> target.SDLOpenDevice(desired)).value;
        assertNotEquals(0, obtained);
        return obtained;
    }

    @Test
    void openPrintsTwoTraceLinesAndGivesTheGrantedFormat() {
        NativeOutput.Captured<Integer> c = NativeOutput.call(() -> new Counting().SDLOpenDevice(desired));
        obtained = c.value;
        assertNotEquals(0, obtained);
        Matcher m = Pattern.compile("-JNI- SDLAudio:OpenDevice preparing callback  \n"
                + "-JNI- SDLAudio:OpenDevice preparing callback  (-?\\d+) \n").matcher(c.text());
        assertTrue(m.matches(), c.text());
        assertNotEquals("0", m.group(1), "the method was resolved");
        SDLAudioSpec got = SDLAudioSpec.read(obtained);
        assertEquals(22050, got.getFreq());
        assertEquals(SDLAudioSpec.AUDIO_S16SYS, got.getFormat());
        assertEquals(2, got.getChannels());
        assertEquals(512, got.getSamples());
        assertEquals(2048L, got.getSize());
        assertEquals(0, got.getSilence());
    }

    @Test
    void openWithoutALiveDesiredRecordReturnsZeroSilently() {
        int dead = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 512).saveSDLAudioSpec(0);
        SDLAudioSpec.freeSDLAudioSpec(dead);
        int foreign = new SDLAudioCvt().saveSDLAudioCvt(0);
        int specs = Registry.liveCount(Registry.AUDIO_SPEC);
        try {
            for (int h : new int[] {0, dead, foreign, -1}) {
                Counting c = new Counting();
                NativeOutput.Captured<Integer> r = NativeOutput.call(() -> c.SDLOpenDevice(h));
                assertEquals(0, r.value, "handle " + h);
                assertEquals("", r.text());
                assertEquals(specs, Registry.liveCount(Registry.AUDIO_SPEC), "no obtained record kept");
            }
            // The device stayed closed: a real open still works.
            open(new Counting());
        } finally {
            SDLAudioCvt.freeSDLAudioCvt(foreign);
        }
    }

    @Test
    void ratesThatWouldHangTheDeviceAreRefused() {
        // On the dummy and disk drivers such a device sleeps for minutes per buffer, and closing it
        // waits for that sleep.
        int[][] rows = {{-1, 512}, {Integer.MAX_VALUE, 512}, {1, 512}, {10, 512}, {2000000, 512}};
        for (int[] row : rows) {
            int bad = new SDLAudioSpec(row[0], SDLAudioSpec.AUDIO_S16SYS, 2, row[1]).saveSDLAudioSpec(0);
            try {
                NativeOutput.Captured<Integer> r = NativeOutput.call(() -> new Counting().SDLOpenDevice(bad));
                assertEquals(0, r.value, row[0] + " Hz");
                assertEquals("", r.text());
            } finally {
                SDLAudioSpec.freeSDLAudioSpec(bad);
            }
        }
        // Slow but bounded buffers still open, and close.
        int slow = new SDLAudioSpec(8000, SDLAudioSpec.AUDIO_S16SYS, 1, 4096).saveSDLAudioSpec(0);
        try {
            Counting c = new Counting();
            obtained = NativeOutput.call(() -> c.SDLOpenDevice(slow)).value;
            assertNotEquals(0, obtained);
            SDLAudio.SDLCloseAudio();
        } finally {
            SDLAudioSpec.freeSDLAudioSpec(slow);
        }
    }

    @Test
    void noCallbackBeforeUnpauseAndEachGetsTheObtainedSize() {
        Counting c = new Counting();
        open(c);
        sleep(300);
        assertEquals(0, c.calls.get(), "the device opens paused");
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks", () -> c.calls.get() >= 5);
        assertEquals(Set.of(SDLAudioSpec.read(obtained).m_Size), c.lens);
        assertEquals(1, c.streams.size(), "one stream handle while the device is open");
        assertNotEquals(0, c.streams.iterator().next());
        SDLAudio.pause(true);
        sleep(100); // a callback under way may still finish
        int paused = c.calls.get();
        sleep(300);
        assertEquals(paused, c.calls.get(), "pausing again stops the callbacks");
    }

    @Test
    void lockHoldsCallbacksOff() {
        Counting c = new Counting();
        open(c);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks", () -> c.calls.get() >= 2);
        SDLAudio.SDLLockAudio();
        int held;
        try {
            held = c.calls.get();
            sleep(300);
            assertEquals(held, c.calls.get(), "no callback runs under the lock");
        } finally {
            SDLAudio.SDLUnlockAudio();
        }
        waitFor("callbacks after unlock", () -> c.calls.get() > held + 2);
    }

    @Test
    void secondOpenFailsAndTheFirstObjectKeepsItsCallbacks() {
        Counting first = new Counting();
        Counting second = new Counting();
        open(first);
        NativeOutput.Captured<Integer> r = NativeOutput.call(() -> second.SDLOpenDevice(desired));
        assertEquals(0, r.value);
        assertEquals("", r.text());
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks of the first object", () -> first.calls.get() >= 5);
        assertEquals(0, second.calls.get());
    }

    @Test
    void closeStopsCallbacksAndASecondCloseChangesNothing() {
        Counting c = new Counting();
        open(c);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks", () -> c.calls.get() >= 2);
        String out = NativeOutput.capture(SDLAudio::SDLCloseAudio);
        assertEquals("", out);
        int after = c.calls.get();
        assertEquals(0, Registry.liveCount(Registry.AUDIO_STREAM), "the stream handle is revoked");
        String again = NativeOutput.capture(SDLAudio::SDLCloseAudio);
        assertEquals("", again);
        sleep(200);
        assertEquals(after, c.calls.get(), "no callback after close");
        // The device can be opened again, by another object.
        SDLAudioSpec.freeSDLAudioSpec(obtained);
        Counting next = new Counting();
        open(next);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks after reopening", () -> next.calls.get() >= 2);
        assertEquals(after, c.calls.get());
    }

    @Test
    void closeFromInsideTheCallbackIsRefused() {
        AtomicInteger calls = new AtomicInteger();
        SDLAudio closer = new SDLAudio() {
            @Override
            public void audioCallBack(int stream, int len) {
                if (calls.incrementAndGet() == 1) {
                    SDLAudio.SDLCloseAudio(); // would wait for this very thread
                }
            }
        };
        open(closer);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks after the refused close", () -> calls.get() >= 5);
    }

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"quit", "quit audio", "quit video and audio"})
    void stoppingSdlFromInsideTheCallbackIsRefused(String how) {
        AtomicInteger calls = new AtomicInteger();
        SDLAudio quitter = new SDLAudio() {
            @Override
            public void audioCallBack(int stream, int len) {
                if (calls.incrementAndGet() == 1) {
                    switch (how) {
                        case "quit":
                            sdl.core.Main.SDLQuit();
                            break;
                        case "quit audio":
                            sdl.core.Main.SDLQuitSubSystem(sdl.core.Main.SDL_INIT_AUDIO);
                            break;
                        default:
                            sdl.core.Main.SDLQuitSubSystem(sdl.core.Main.SDL_INIT_VIDEO | sdl.core.Main.SDL_INIT_AUDIO);
                    }
                }
            }
        };
        open(quitter);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks after the refused quit", () -> calls.get() >= 5);
        assertEquals(sdl.core.Main.SDL_INIT_AUDIO,
                sdl.core.Main.SDLWasInit(sdl.core.Main.SDL_INIT_AUDIO), "audio still runs");
    }

    @Test
    void audioThreadIsADaemonAndIsDetachedWhenItEnds() {
        Counting c = new Counting();
        open(c);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks", () -> c.calls.get() >= 2);
        Thread t = c.thread;
        assertTrue(t.isDaemon(), "a program that forgets to close can still exit");
        assertTrue(t.isAlive());
        assertNotEquals(Thread.currentThread(), t);
        SDLAudio.SDLCloseAudio();
        waitFor("the audio thread to leave the VM", () -> !t.isAlive());
    }

    @Test
    void exceptionsInTheCallbackAreShownOnceAndTheAudioGoesOn() {
        AtomicInteger calls = new AtomicInteger();
        SDLAudio thrower = new SDLAudio() {
            @Override
            public void audioCallBack(int stream, int len) {
                int n = calls.incrementAndGet();
                if (n % 2 == 0) {
                    throw new IllegalStateException("mixer broke at " + n);
                }
                if (n % 3 == 0) {
                    throw new ArithmeticException("second kind");
                }
            }
        };
        PrintStream saved = System.err;
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        System.setErr(new PrintStream(err, true, StandardCharsets.UTF_8));
        try {
            open(thrower);
            SDLAudio.SDLPauseAudio(0);
            waitFor("callbacks past the exceptions", () -> calls.get() >= 12);
            SDLAudio.SDLCloseAudio();
        } finally {
            System.setErr(saved);
        }
        String text = err.toString(StandardCharsets.UTF_8);
        assertEquals(1, count(text, "java.lang.IllegalStateException: mixer broke at 2"), text);
        assertEquals(0, count(text, "mixer broke at 4"), text);
        assertEquals(1, count(text, "java.lang.ArithmeticException: second kind"), text);
    }

    @Test
    void quitClosesAnOpenDevice() {
        Counting c = new Counting();
        open(c);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks", () -> c.calls.get() >= 2);
        Thread t = c.thread;
        Main.SDLQuit();
        assertEquals(0, Registry.liveCount(Registry.AUDIO_STREAM));
        waitFor("the audio thread to end", () -> !t.isAlive());
        int after = c.calls.get();
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_AUDIO));
        SDLAudioSpec.freeSDLAudioSpec(obtained);
        Counting next = new Counting();
        open(next);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks of the new device", () -> next.calls.get() >= 2);
        assertEquals(after, c.calls.get());
    }

    @Test
    void freeingASoundWhileTheCallbackMixesFromItIsSafe() {
        // The callback keeps mixing from the buffer; freeing it waits for the callback to be out
        // of the way, and later mixes from the dead handle do nothing.
        Sound sound = Sound.load(zuvi.testing.TestLib.fixture("audio/stereo16.wav").toString(), desired);
        int buffer = sound.handle();
        AtomicInteger calls = new AtomicInteger();
        SDLAudio mixer = new SDLAudio() {
            @Override
            public void audioCallBack(int stream, int len) {
                for (int i = 0; i < 50; i++) {
                    SDLAudio.SDLMixAudio(stream, buffer, 0, len, SDL_MIX_MAXVOLUME);
                }
                calls.incrementAndGet();
            }
        };
        open(mixer);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks", () -> calls.get() >= 3);
        int buffers = Registry.liveCount(Registry.SAMPLE_BUFFER);
        sound.close();
        assertEquals(buffers - 1, Registry.liveCount(Registry.SAMPLE_BUFFER));
        int after = calls.get();
        waitFor("callbacks after the free", () -> calls.get() >= after + 3);
    }

    @Test
    void aSoundClosesUnderTheAudioLockItsThreadHolds() {
        // A free inside the thread's own locked section neither waits for the lock nor for the
        // callback it keeps out, and the callbacks go on once the section ends.
        Sound sound = Sound.load(zuvi.testing.TestLib.fixture("audio/mono8.wav").toString(), desired);
        Counting c = new Counting();
        open(c);
        SDLAudio.SDLPauseAudio(0);
        waitFor("callbacks", () -> c.calls.get() >= 2);
        int buffers = Registry.liveCount(Registry.SAMPLE_BUFFER);
        SDLAudio.withLock(sound::close);
        assertEquals(buffers - 1, Registry.liveCount(Registry.SAMPLE_BUFFER));
        int after = c.calls.get();
        waitFor("callbacks after the lock", () -> c.calls.get() > after + 2);
    }

    @Test
    void mixingWithBadHandlesDoesNothing() {
        // Where a sample buffer or a stream belongs stand handles that are none: 0, -1, dead ones
        // of both kinds, audio format records, and the stream as a source (after a good mix made it
        // loud). Watched: the destination buffer, the source, the format records; and, so that the watching
        // can see a mix at all, a control buffer that a good mix in the same callback changes.
        byte[] quiet = new byte[256];
        byte[] loud = new byte[256];
        Arrays.fill(quiet, (byte) 0x11);
        Arrays.fill(loud, (byte) 0x22);
        int dst = AudioProbe.sampleBuffer(quiet);
        int src = AudioProbe.sampleBuffer(loud);
        int control = AudioProbe.sampleBuffer(quiet);
        int deadBuffer = AudioProbe.sampleBuffer(loud);
        SDLAudioCvt.freeByteBuffer(deadBuffer);
        int deadSpec = new SDLAudioSpec().saveSDLAudioSpec(0);
        SDLAudioSpec.freeSDLAudioSpec(deadSpec);
        AtomicInteger calls = new AtomicInteger();
        // Set before the first callback: SDL's thread reads it, and obtained is known only after the open.
        AtomicReference<int[]> bad = new AtomicReference<>();
        SDLAudio mixer = new SDLAudio() {
            @Override
            public void audioCallBack(int stream, int len) {
                SDLAudio.SDLMixAudio(stream, src, 0, len, SDL_MIX_MAXVOLUME);
                mixEachBadHandle(bad.get(), stream, dst, src, len);
                SDLAudio.SDLMixAudio(control, src, 0, len, SDL_MIX_MAXVOLUME);
                calls.incrementAndGet();
            }
        };
        try {
            open(mixer);
            String desiredBefore = SDLAudioSpec.read(desired).toString();
            String obtainedBefore = SDLAudioSpec.read(obtained).toString();
            bad.set(new int[] {0, -1, deadBuffer, deadSpec, desired, obtained});
            SDLAudio.SDLPauseAudio(0);
            waitFor("callbacks", () -> calls.get() >= 3);
            // Outside the callback too, where no stream is being filled.
            mixEachBadHandle(bad.get(), 0, dst, src, 256);
            SDLAudio.SDLCloseAudio();
            assertArrayEquals(quiet, AudioProbe.read(dst, 256), "the destination took nothing from a bad source");
            assertArrayEquals(loud, AudioProbe.read(src, 256), "the source is never written");
            assertEquals(desiredBefore, SDLAudioSpec.read(desired).toString(), "an audio format record is no buffer");
            assertEquals(obtainedBefore, SDLAudioSpec.read(obtained).toString(), "an audio format record is no buffer");
            assertFalse(Arrays.equals(quiet, AudioProbe.read(control, 256)), "a good mix in the callback shows");
        } finally {
            for (int h : new int[] {dst, src, control}) {
                SDLAudioCvt.freeByteBuffer(h);
            }
        }
    }

    /** Every mix in which one of bad stands for the destination or the source, both natives. */
    private static void mixEachBadHandle(int[] bad, int stream, int dst, int src, int len) {
        for (int h : bad) {
            SDLAudio.SDLMixAudio(dst, h, 0, len, SDLAudio.SDL_MIX_MAXVOLUME);
            SDLAudio.SDLMixAudio(h, src, 0, len, SDLAudio.SDL_MIX_MAXVOLUME);
            SDLAudio.SDLMixAudioAt(dst, 0, h, 0, len, SDLAudio.SDL_MIX_MAXVOLUME);
            SDLAudio.SDLMixAudioAt(h, 0, src, 0, len, SDLAudio.SDL_MIX_MAXVOLUME);
        }
        if (stream != 0) {
            SDLAudio.SDLMixAudio(dst, stream, 0, len, SDLAudio.SDL_MIX_MAXVOLUME); // a stream is no source
            SDLAudio.SDLMixAudioAt(dst, 0, stream, 0, len, SDLAudio.SDL_MIX_MAXVOLUME);
        }
    }

    private static int count(String text, String what) {
        int n = 0;
        for (int i = text.indexOf(what); i >= 0; i = text.indexOf(what, i + 1)) {
            n++;
        }
        return n;
    }
}
