package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import zuvi.testing.ChildJvm;

/**
 * SDLLockAudio and SDLUnlockAudio against closing the device on other threads, against threads
 * that end while they hold the lock, and against the device face's own exclusion of its
 * callback. Each scenario runs in a child VM with a deadline, and every wait inside it is
 * bounded, so a hang fails the test instead of stalling the suite.
 */
class AudioLockThreadsTest {
    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {
        "closeByAnotherThreadWhileLocked:SDLCloseAudio",
        "closeByAnotherThreadWhileLocked:AudioDevice.close",
        "closeByAnotherThreadWhileLocked:SDLQuit",
        "closeByAnotherThreadWhileLocked:SDLQuitSubSystem",
        "lockTwiceThenCloseOnTheSameThread",
        "threadEndsHoldingTheLock",
        "unlockWithoutHoldingAndLockWithoutDevice",
        "lockInsideTheCallback",
        "synthChangesWhileAnotherThreadHoldsTheLock",
    })
    void onTheDummyDriver(String scenario) {
        run(scenario, Map.of("SDL_AUDIODRIVER", "dummy"));
    }

    /** The disk driver without delay calls back as fast as it can: the most races per second. */
    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"lockersAgainstOpenAndClose", "opensAgainstStartsAndStops"})
    void onTheDiskDriver(String scenario) {
        run(scenario, Map.of("SDL_AUDIODRIVER", "disk", "SDL_DISKAUDIOFILE", "/dev/null", "SDL_DISKAUDIODELAY", "0"));
    }

    private static void run(String scenario, Map<String, String> env) {
        ChildJvm.Result r = ChildJvm.run(Scenario.class.getName(), env, 120, scenario.split(":"));
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertTrue(r.stdout.contains("finished\n"), r.toString());
    }

    /** Child: runs one scenario and prints "finished"; any failure exits non-zero. */
    public static final class Scenario {
        static final int RATE = 44100;

        /** An SDLAudio callback that counts its calls and sees whether a locker is inside. */
        static final class Watched extends SDLAudio {
            final AtomicInteger calls = new AtomicInteger();
            final AtomicInteger violations = new AtomicInteger();
            final AtomicBoolean lockedSection;

            Watched(AtomicBoolean lockedSection) {
                this.lockedSection = lockedSection;
            }

            @Override
            public void audioCallBack(int stream, int len) {
                if (lockedSection.get()) {
                    violations.incrementAndGet();
                }
                calls.incrementAndGet();
            }
        }

        public static void main(String[] a) throws Exception {
            Thread watchdog = new Thread(() -> {
                try {
                    Thread.sleep(90_000);
                } catch (InterruptedException e) {
                    return;
                }
                System.err.println("watchdog: " + a[0] + " hangs");
                Thread.getAllStackTraces().forEach((t, s) -> {
                    System.err.println(t);
                    for (StackTraceElement e : s) {
                        System.err.println("    " + e);
                    }
                });
                Runtime.getRuntime().halt(3);
            });
            watchdog.setDaemon(true);
            watchdog.start();
            try {
                runScenario(a);
            } catch (Throwable t) {
                // Threads stuck in a native would keep the VM alive until the watchdog fires.
                t.printStackTrace();
                Runtime.getRuntime().halt(1);
            }
            Main.SDLQuit();
            System.out.println("finished");
        }

        static void runScenario(String[] a) throws Exception {
            switch (a[0]) {
                case "closeByAnotherThreadWhileLocked":
                    closeByAnotherThreadWhileLocked(a[1]);
                    break;
                case "lockTwiceThenCloseOnTheSameThread":
                    lockTwiceThenCloseOnTheSameThread();
                    break;
                case "threadEndsHoldingTheLock":
                    threadEndsHoldingTheLock();
                    break;
                case "unlockWithoutHoldingAndLockWithoutDevice":
                    unlockWithoutHoldingAndLockWithoutDevice();
                    break;
                case "lockInsideTheCallback":
                    lockInsideTheCallback();
                    break;
                case "synthChangesWhileAnotherThreadHoldsTheLock":
                    synthChangesWhileAnotherThreadHoldsTheLock();
                    break;
                case "lockersAgainstOpenAndClose":
                    lockersAgainstOpenAndClose();
                    break;
                case "opensAgainstStartsAndStops":
                    opensAgainstStartsAndStops();
                    break;
                default:
                    throw new IllegalArgumentException(a[0]);
            }
        }

        static int desired(int samples) {
            return new SDLAudioSpec(RATE, SDLAudioSpec.AUDIO_S16SYS, 2, samples).saveSDLAudioSpec(0);
        }

        /** Opens the SDLAudio face's device and starts its callbacks. */
        static void openPlaying(SDLAudio target) {
            check(tryOpenPlaying(target, 512), "open: " + Main.SDLGetError());
        }

        /** As openPlaying, with buffers of that many samples; false when SDL refuses the device. */
        static boolean tryOpenPlaying(SDLAudio target, int samples) {
            int desired = desired(samples);
            int obtained = target.SDLOpenDevice(desired);
            SDLAudioSpec.freeSDLAudioSpec(desired);
            if (obtained == 0) {
                return false;
            }
            SDLAudioSpec.freeSDLAudioSpec(obtained);
            SDLAudio.SDLPauseAudio(0);
            return true;
        }

        static void check(boolean ok, String what) {
            if (!ok) {
                throw new IllegalStateException(what);
            }
        }

        static void waitUntil(String what, java.util.function.BooleanSupplier cond) throws InterruptedException {
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(20);
            while (!cond.getAsBoolean()) {
                check(System.nanoTime() < deadline, "timed out waiting for " + what);
                Thread.sleep(5);
            }
        }

        /** No callback in the next 300 ms. */
        static void assertNoCallbacks(AtomicInteger calls, String why) throws InterruptedException {
            Thread.sleep(60); // a callback that began before may still end
            int before = calls.get();
            Thread.sleep(300);
            check(calls.get() == before, why + ": " + (calls.get() - before) + " callbacks ran");
        }

        /**
         * Gives the audio thread many buffers' time to come to the held lock and wait there: a close
         * that came sooner would find it asleep between buffers, and it would end without waiting.
         */
        static void waitForTheAudioThread() {
            try {
                Thread.sleep(150);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }

        static void join(Thread t, String what) throws InterruptedException {
            t.join(20_000);
            check(!t.isAlive(), what + " did not return");
        }

        /**
         * A thread holds the audio lock while another closes the device (each way there is). The
         * close returns and the device is stopped; the holder's hold stays its own: a device opened
         * meanwhile does not call back until the holder unlocks, and the unlock then lets it run.
         */
        static void closeByAnotherThreadWhileLocked(String how) throws Exception {
            AtomicBoolean section = new AtomicBoolean();
            AudioDevice face = null;
            Watched w = new Watched(section);
            if (how.equals("AudioDevice.close")) {
                face = AudioDevice.open(RATE, SDLAudioSpec.AUDIO_S16SYS, 2, 512, 2);
                AtomicInteger synthCalls = new AtomicInteger();
                face.setSynth(buf -> synthCalls.incrementAndGet());
                waitUntil("mixer callbacks", () -> synthCalls.get() >= 3);
            } else {
                openPlaying(w);
                waitUntil("callbacks", () -> w.calls.get() >= 3);
            }
            CountDownLatch locked = new CountDownLatch(1);
            CountDownLatch release = new CountDownLatch(1);
            AtomicReference<Throwable> holderFailure = new AtomicReference<>();
            Thread holder = new Thread(() -> {
                try {
                    SDLAudio.SDLLockAudio();
                    section.set(true);
                    locked.countDown();
                    check(release.await(30, TimeUnit.SECONDS), "never released");
                    section.set(false);
                    SDLAudio.SDLUnlockAudio();
                } catch (Throwable t) {
                    holderFailure.set(t);
                }
            });
            holder.start();
            check(locked.await(20, TimeUnit.SECONDS), "the holder never got the lock");
            waitForTheAudioThread();
            AudioDevice closing = face;
            Thread closer = new Thread(() -> {
                switch (how) {
                    case "SDLCloseAudio":
                        SDLAudio.SDLCloseAudio();
                        break;
                    case "AudioDevice.close":
                        closing.close();
                        break;
                    case "SDLQuit":
                        Main.SDLQuit();
                        break;
                    default:
                        Main.SDLQuitSubSystem(Main.SDL_INIT_AUDIO);
                }
            });
            closer.start();
            join(closer, how + " while another thread holds the audio lock");
            check(AudioDevice.status() == AudioStatus.STOPPED, how + " left the device open");
            // The holder is still inside its section: a new device waits for it.
            Watched next = new Watched(section);
            openPlaying(next);
            assertNoCallbacks(next.calls, "a new device while another thread still holds the lock");
            release.countDown();
            join(holder, "the holder");
            check(holderFailure.get() == null, "holder: " + holderFailure.get());
            waitUntil("callbacks after the holder unlocked", () -> next.calls.get() >= 3);
            check(w.violations.get() == 0 && next.violations.get() == 0, "a callback ran inside the locked section");
            SDLAudio.SDLCloseAudio();
        }

        /** Lock, lock, close on one thread: the close returns and the thread holds nothing after. */
        static void lockTwiceThenCloseOnTheSameThread() throws Exception {
            Watched w = new Watched(new AtomicBoolean());
            openPlaying(w);
            waitUntil("callbacks", () -> w.calls.get() >= 3);
            Thread t = new Thread(() -> {
                SDLAudio.SDLLockAudio();
                SDLAudio.SDLLockAudio();
                waitForTheAudioThread();
                SDLAudio.SDLCloseAudio();
            });
            t.start();
            join(t, "lock twice and close on the same thread");
            check(AudioDevice.status() == AudioStatus.STOPPED, "the close left the device open");
            // The same face again, on this thread: the two locks ended with the device.
            SDLAudio.SDLLockAudio();
            SDLAudio.SDLLockAudio();
            SDLAudio.SDLCloseAudio();
            SDLAudio.SDLUnlockAudio(); // holds nothing any more: does nothing
            Watched next = new Watched(new AtomicBoolean());
            openPlaying(next);
            waitUntil("callbacks of a device opened after the close", () -> next.calls.get() >= 3);
            SDLAudio.SDLCloseAudio();
        }

        /** A thread that ends holding the lock (twice) gives it back: callbacks resume, close returns. */
        static void threadEndsHoldingTheLock() throws Exception {
            Watched w = new Watched(new AtomicBoolean());
            openPlaying(w);
            waitUntil("callbacks", () -> w.calls.get() >= 3);
            Thread t = new Thread(() -> {
                SDLAudio.SDLLockAudio();
                SDLAudio.SDLLockAudio();
            });
            t.start();
            join(t, "the locking thread");
            int at = w.calls.get();
            waitUntil("callbacks after the holder ended", () -> w.calls.get() >= at + 3);
            Thread closer = new Thread(SDLAudio::SDLCloseAudio);
            closer.start();
            join(closer, "close after the holder ended");
            check(AudioDevice.status() == AudioStatus.STOPPED, "the close left the device open");
        }

        /**
         * An unlock by a thread that holds nothing leaves another thread's hold alone; a lock while
         * no device is open records nothing, so a device opened after it calls back.
         */
        static void unlockWithoutHoldingAndLockWithoutDevice() throws Exception {
            SDLAudio.SDLLockAudio(); // no device: nothing to lock
            Watched w = new Watched(new AtomicBoolean());
            openPlaying(w);
            waitUntil("callbacks after a lock taken with no device", () -> w.calls.get() >= 3);
            SDLAudio.SDLUnlockAudio(); // holds nothing: does nothing
            CountDownLatch locked = new CountDownLatch(1);
            CountDownLatch release = new CountDownLatch(1);
            Thread holder = new Thread(() -> {
                SDLAudio.SDLLockAudio();
                locked.countDown();
                try {
                    release.await(30, TimeUnit.SECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
                SDLAudio.SDLUnlockAudio();
            });
            holder.start();
            check(locked.await(20, TimeUnit.SECONDS), "the holder never got the lock");
            SDLAudio.SDLUnlockAudio();
            SDLAudio.SDLUnlockAudio();
            assertNoCallbacks(w.calls, "unlocks by a thread that holds nothing");
            release.countDown();
            join(holder, "the holder");
            int at = w.calls.get();
            waitUntil("callbacks after the holder unlocked", () -> w.calls.get() >= at + 3);
            SDLAudio.SDLCloseAudio();
        }

        /** The callback locking and unlocking (even unbalanced) neither waits nor stops the device. */
        static void lockInsideTheCallback() throws Exception {
            AtomicInteger calls = new AtomicInteger();
            SDLAudio locking = new SDLAudio() {
                @Override
                public void audioCallBack(int stream, int len) {
                    SDLAudio.SDLLockAudio();
                    SDLAudio.SDLLockAudio();
                    SDLAudio.SDLUnlockAudio();
                    calls.incrementAndGet();
                }
            };
            openPlaying(locking);
            waitUntil("callbacks that lock", () -> calls.get() >= 10);
            // The lock still works for a Java thread after the callback's unbalanced locks.
            SDLAudio.SDLLockAudio();
            assertNoCallbacks(calls, "a Java thread's lock after the callback's own");
            SDLAudio.SDLUnlockAudio();
            int at = calls.get();
            waitUntil("callbacks after the unlock", () -> calls.get() >= at + 3);
            Thread closer = new Thread(SDLAudio::SDLCloseAudio);
            closer.start();
            join(closer, "close");
        }

        /**
         * The device face changes its synth while another thread holds the audio lock: the change
         * does not wait for the holder, and the holder can still close the device afterwards.
         */
        static void synthChangesWhileAnotherThreadHoldsTheLock() throws Exception {
            AudioDevice d = AudioDevice.open(RATE, SDLAudioSpec.AUDIO_S16SYS, 2, 512, 2);
            AtomicInteger fills = new AtomicInteger();
            d.setSynth(buf -> fills.incrementAndGet());
            waitUntil("synth fills", () -> fills.get() >= 3);
            CountDownLatch locked = new CountDownLatch(1);
            CountDownLatch changed = new CountDownLatch(1);
            Thread holder = new Thread(() -> {
                SDLAudio.SDLLockAudio();
                locked.countDown();
                try {
                    changed.await(30, TimeUnit.SECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
                d.close(); // closes while it holds the lock
                SDLAudio.SDLUnlockAudio();
            });
            holder.start();
            check(locked.await(20, TimeUnit.SECONDS), "the holder never got the lock");
            AtomicInteger second = new AtomicInteger();
            Thread changer = new Thread(() -> d.setSynth(buf -> second.incrementAndGet()));
            changer.start();
            join(changer, "setSynth while another thread holds the audio lock");
            changed.countDown();
            join(holder, "the holder's close");
            check(AudioDevice.status() == AudioStatus.STOPPED, "the close left the device open");
            check(second.get() == 0, "the new synth ran while the lock was held");
        }

        /**
         * Two threads lock (nested, sometimes) and unlock while a third opens and closes the device
         * by either face for a few seconds, and a callback checks that it never runs inside a
         * locked section. The sanitizer build sees any touch of a freed device.
         */
        static void lockersAgainstOpenAndClose() throws Exception {
            AtomicBoolean section = new AtomicBoolean();
            AtomicInteger violations = new AtomicInteger();
            AtomicInteger callbacks = new AtomicInteger();
            AtomicBoolean stop = new AtomicBoolean();
            AtomicReference<Throwable> failure = new AtomicReference<>();
            AtomicInteger[] locks = {new AtomicInteger(), new AtomicInteger()};
            // Opens finished and closes begun, by the one thread that does both: the device is
            // open exactly while opened == closing + 1.
            AtomicInteger opened = new AtomicInteger();
            AtomicInteger closing = new AtomicInteger();
            Thread[] lockers = new Thread[2];
            for (int t = 0; t < lockers.length; t++) {
                int me = t;
                lockers[t] = new Thread(() -> {
                    java.util.Random rnd = new java.util.Random(me);
                    try {
                        while (!stop.get()) {
                            boolean nested = rnd.nextInt(4) == 0;
                            int closes = closing.get();
                            boolean openBefore = opened.get() == closes + 1;
                            SDLAudio.SDLLockAudio();
                            if (nested) {
                                SDLAudio.SDLLockAudio();
                            }
                            // A lock taken with no device open holds nothing: the section is
                            // checked only when the device was open throughout the lock call.
                            if (openBefore && closing.get() == closes) {
                                section.set(true);
                            }
                            for (int spin = rnd.nextInt(2000); spin > 0; spin--) {
                                Thread.onSpinWait();
                            }
                            section.set(false);
                            if (nested) {
                                SDLAudio.SDLUnlockAudio();
                            }
                            SDLAudio.SDLUnlockAudio();
                            locks[me].incrementAndGet();
                            if (rnd.nextInt(8) == 0) {
                                Thread.yield();
                            }
                        }
                    } catch (Throwable e) {
                        failure.compareAndSet(null, e);
                    }
                });
                lockers[t].start();
            }
            long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(4);
            int rounds = 0;
            java.util.Random rnd = new java.util.Random(7);
            while (System.nanoTime() < end) {
                rounds++;
                AudioDevice face = null;
                if (rnd.nextBoolean()) {
                    SDLAudio target = new SDLAudio() {
                        @Override
                        public void audioCallBack(int stream, int len) {
                            if (section.get()) {
                                violations.incrementAndGet();
                            }
                            callbacks.incrementAndGet();
                        }
                    };
                    check(tryOpenPlaying(target, 256), "open: " + Main.SDLGetError());
                } else {
                    face = AudioDevice.open(RATE, SDLAudioSpec.AUDIO_S16SYS, 2, 256, 2);
                    face.setSynth(buf -> {
                        if (section.get()) {
                            violations.incrementAndGet();
                        }
                        callbacks.incrementAndGet();
                    });
                }
                opened.incrementAndGet();
                Thread.sleep(rnd.nextInt(4));
                closing.incrementAndGet();
                if (face != null && rnd.nextBoolean()) {
                    face.close();
                } else {
                    SDLAudio.SDLCloseAudio();
                }
                if (face != null) {
                    face.close();
                }
                check(AudioDevice.status() == AudioStatus.STOPPED, "round " + rounds + ": still open");
            }
            stop.set(true);
            for (Thread t : lockers) {
                join(t, "a locker");
            }
            check(failure.get() == null, "locker: " + failure.get());
            check(locks[0].get() > 100 && locks[1].get() > 100,
                    "the lockers hardly ran: " + locks[0] + ", " + locks[1]);
            check(callbacks.get() > 100, "the devices hardly called back: " + callbacks);
            check(violations.get() == 0, violations + " callbacks ran inside a locked section");
            System.out.println(rounds + " opens, " + locks[0] + " + " + locks[1] + " locks, " + callbacks
                    + " callbacks");
        }

        /**
         * One thread opens and closes the device through both faces while another starts and stops
         * SDL's audio (SDLQuit, SDLQuitSubSystem, SDLInit). An open either works or fails with
         * SDL's reason; SDL never opens a device beside its own stop, no stop leaves the library a
         * device it did not close, and nothing hangs.
         */
        static void opensAgainstStartsAndStops() throws Exception {
            AtomicBoolean stop = new AtomicBoolean();
            AtomicReference<Throwable> failure = new AtomicReference<>();
            AtomicInteger opens = new AtomicInteger();
            AtomicInteger refused = new AtomicInteger();
            AtomicInteger stops = new AtomicInteger();
            Thread opener = new Thread(() -> {
                java.util.Random rnd = new java.util.Random(3);
                try {
                    while (!stop.get()) {
                        if (rnd.nextBoolean()) {
                            SDLAudio target = new SDLAudio() {
                                @Override
                                public void audioCallBack(int stream, int len) {}
                            };
                            if (!tryOpenPlaying(target, 256)) {
                                refused.incrementAndGet();
                                continue;
                            }
                            opens.incrementAndGet();
                            Thread.sleep(rnd.nextInt(3));
                            SDLAudio.SDLCloseAudio();
                        } else {
                            AudioDevice face;
                            try {
                                face = AudioDevice.open(RATE, SDLAudioSpec.AUDIO_S16SYS, 2, 256, 2);
                            } catch (sdl.core.SDLException e) {
                                refused.incrementAndGet();
                                continue;
                            }
                            opens.incrementAndGet();
                            Thread.sleep(rnd.nextInt(3));
                            face.close();
                        }
                    }
                } catch (Throwable e) {
                    failure.compareAndSet(null, e);
                }
            });
            opener.start();
            // Three seconds at least, and on until the device opened often enough to have raced
            // (a loaded machine gives the opener few turns), within the watchdog's limit.
            long start = System.nanoTime();
            long end = start + TimeUnit.SECONDS.toNanos(3);
            long last = start + TimeUnit.SECONDS.toNanos(60);
            java.util.Random rnd = new java.util.Random(5);
            while (System.nanoTime() < end || (opens.get() <= 50 && System.nanoTime() < last)) {
                check(Main.SDLInit(Main.SDL_INIT_AUDIO) == 0, "SDLInit: " + Main.SDLGetError());
                Thread.sleep(rnd.nextInt(4));
                if (rnd.nextBoolean()) {
                    Main.SDLQuit();
                } else {
                    Main.SDLQuitSubSystem(Main.SDL_INIT_AUDIO);
                }
                stops.incrementAndGet();
            }
            stop.set(true);
            join(opener, "the opener");
            check(failure.get() == null, "opener: " + failure.get());
            check(opens.get() > 10, "the device hardly opened: " + opens + " opens, " + refused + " refused");
            Main.SDLQuit();
            check(AudioDevice.status() == AudioStatus.STOPPED, "a device stayed open after SDLQuit");
            System.out.println(opens + " opens, " + refused + " refused, " + stops + " stops");
        }
    }
}
