package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/**
 * Several Java threads against one audio device: closing from two threads at once, and closing or
 * quitting while other threads play, stop and free sounds. Each scenario runs in a child VM with a
 * deadline, so a hang fails the test instead of stalling the suite.
 */
class AudioThreadsTest {
    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"closeTwice", "faceUnderFire", "soundsFreedWhileMixed"})
    void neitherHangsNorCrashes(String scenario) {
        // Closing twice at once hangs where the audio thread sleeps between buffers, as the dummy
        // driver's does; the disk driver without delay calls back as fast as it can.
        Map<String, String> env = scenario.equals("closeTwice") ? Map.of("SDL_AUDIODRIVER", "dummy")
                : Map.of("SDL_AUDIODRIVER", "disk", "SDL_DISKAUDIOFILE", "/dev/null", "SDL_DISKAUDIODELAY", "0");
        ChildJvm.Result r = ChildJvm.run(Scenario.class.getName(), env, 240, scenario,
                TestLib.fixture("audio/stereo16.wav").toString(), TestLib.fixture("audio/tone44k.mp2").toString());
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertTrue(r.stdout.contains("finished\n"), r.toString());
    }

    /** Child: runs one scenario and prints "finished". */
    public static final class Scenario {
        public static void main(String[] a) throws Exception {
            if (a[0].equals("closeTwice")) {
                closeTwice();
            } else if (a[0].equals("soundsFreedWhileMixed")) {
                soundsFreedWhileMixed(a[1]);
            } else {
                faceUnderFire(a[1], a[2]);
            }
            Main.SDLQuit();
            System.out.println("finished");
        }

        /**
         * Sounds closed on one thread while the audio thread mixes them: eight channels of long
         * buffers keep the audio thread mixing most of the time, so many closes land inside a mix
         * (the sanitizer build sees any read of freed samples).
         */
        static void soundsFreedWhileMixed(String wav) throws Exception {
            try (AudioDevice d = AudioDevice.open(44100, SDLAudioSpec.AUDIO_S16SYS, 2, 4096, 8)) {
                java.util.concurrent.BlockingQueue<Sound> ready = new java.util.concurrent.ArrayBlockingQueue<>(64);
                java.util.concurrent.atomic.AtomicBoolean done = new java.util.concurrent.atomic.AtomicBoolean();
                Thread loader = new Thread(() -> {
                    try {
                        while (!done.get()) {
                            Sound s = d.load(wav);
                            if (!ready.offer(s, 100, java.util.concurrent.TimeUnit.MILLISECONDS)) {
                                s.close();
                            }
                        }
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    }
                });
                loader.start();
                Random rnd = new Random(5);
                Sound[] playing = new Sound[8];
                for (int round = 0; round < 400; round++) {
                    for (int c = 0; c < 8; c++) {
                        playing[c] = ready.take();
                        d.play(c, playing[c], 128, -1);
                    }
                    long until = System.nanoTime() + rnd.nextInt(300_000);
                    while (System.nanoTime() < until) {
                        Thread.onSpinWait();
                    }
                    for (Sound s : playing) {
                        s.close();
                    }
                }
                done.set(true);
                loader.join();
                Sound s;
                while ((s = ready.poll()) != null) {
                    s.close();
                }
                if (d.buffersMixed() < 10) {
                    throw new IllegalStateException("the device hardly played: " + d.buffersMixed());
                }
            }
        }

        /** Two threads call SDLCloseAudio at the same moment, on a playing SDLAudio device and on the face's. */
        static void closeTwice() throws Exception {
            int desired = new SDLAudioSpec(44100, SDLAudioSpec.AUDIO_S16SYS, 2, 512).saveSDLAudioSpec(0);
            for (int round = 0; round < 300; round++) {
                if (round % 2 == 0) {
                    int obtained = new SDLAudio().SDLOpenDevice(desired);
                    if (obtained == 0) {
                        throw new IllegalStateException("round " + round + ": " + Main.SDLGetError());
                    }
                    SDLAudio.SDLPauseAudio(0);
                    SDLAudioSpec.freeSDLAudioSpec(obtained);
                } else {
                    AudioDevice.open(44100, SDLAudioSpec.AUDIO_S16SYS, 2, 512, 2);
                }
                CyclicBarrier start = new CyclicBarrier(3);
                List<Thread> closers = new ArrayList<>();
                for (int t = 0; t < 3; t++) {
                    Thread th = new Thread(() -> {
                        try {
                            start.await();
                        } catch (Exception e) {
                            throw new IllegalStateException(e);
                        }
                        SDLAudio.SDLCloseAudio();
                    });
                    th.start();
                    closers.add(th);
                }
                for (Thread th : closers) {
                    th.join();
                }
                if (AudioDevice.status() != AudioStatus.STOPPED) {
                    throw new IllegalStateException("round " + round + ": still open");
                }
            }
            SDLAudioSpec.freeSDLAudioSpec(desired);
        }

        /**
         * Three threads play, stop, change volumes, pause, fade and free sounds on whatever device is
         * open, while a fourth opens it and ends it by close, SDLCloseAudio or SDLQuit, and a fifth
         * calls SDLCloseAudio at random moments.
         */
        static void faceUnderFire(String wav, String music) throws Exception {
            AtomicReference<AudioDevice> current = new AtomicReference<>();
            AtomicReference<Throwable> failure = new AtomicReference<>();
            int rounds = 60;
            Thread[] workers = new Thread[4];
            java.util.concurrent.atomic.AtomicBoolean stop = new java.util.concurrent.atomic.AtomicBoolean();
            for (int w = 0; w < workers.length; w++) {
                int seed = w;
                workers[w] = new Thread(() -> {
                    Random rnd = new Random(seed);
                    while (!stop.get()) {
                        try {
                            if (seed == 3) {
                                Thread.sleep(rnd.nextInt(3));
                                SDLAudio.SDLCloseAudio();
                                continue;
                            }
                            AudioDevice d = current.get();
                            if (d == null) {
                                Thread.onSpinWait();
                                continue;
                            }
                            int ch = rnd.nextInt(d.channels());
                            switch (rnd.nextInt(12)) {
                                case 0:
                                    try (Sound s = d.load(wav)) {
                                        d.play(s, rnd.nextInt(129), rnd.nextInt(3) - 1);
                                        Thread.sleep(rnd.nextInt(2));
                                    } // freed while it plays
                                    break;
                                case 1:
                                    d.stop(ch);
                                    break;
                                case 2:
                                    d.setVolume(ch, rnd.nextInt(129));
                                    break;
                                case 3:
                                    d.pause(ch);
                                    d.resume(ch);
                                    break;
                                case 4:
                                    d.fadeOut(ch, 1 + rnd.nextInt(30));
                                    break;
                                case 5:
                                    if (rnd.nextInt(4) == 0) {
                                        d.playMusic(music, 100, rnd.nextBoolean() ? 0 : -1);
                                    }
                                    break;
                                case 6:
                                    d.setSynth(rnd.nextBoolean() ? null : buf -> buf[0] = 1);
                                    break;
                                case 7:
                                    // music loaded, played and freed while it plays
                                    try (Music m = d.loadMusic(music)) {
                                        d.playMusic(m, rnd.nextInt(3) - 1, rnd.nextInt(2) * 20, 0);
                                        Thread.sleep(rnd.nextInt(3));
                                        if (rnd.nextBoolean()) {
                                            d.fadeOutMusic(1 + rnd.nextInt(20));
                                        }
                                    }
                                    break;
                                case 8:
                                    d.group(0, ch, rnd.nextInt(3));
                                    try (Sound s = d.load(wav)) {
                                        d.playInGroup(rnd.nextInt(3), rnd.nextBoolean(), s, 100, rnd.nextInt(2));
                                    }
                                    break;
                                case 9:
                                    d.setPosition(rnd.nextBoolean() ? ch : AudioDevice.POST_MIX, rnd.nextInt(360),
                                            rnd.nextInt(256));
                                    if (rnd.nextInt(4) == 0) {
                                        d.clearPlacement(ch);
                                    }
                                    break;
                                case 10:
                                    d.drainFinished(f -> { });
                                    break;
                                default:
                                    d.isPlaying(ch);
                                    d.buffersMixed();
                            }
                        } catch (SDLException | IllegalStateException e) {
                            // the device closed under this thread, or every channel was busy
                        } catch (Throwable t) {
                            failure.compareAndSet(null, t);
                        }
                    }
                });
                workers[w].start();
            }
            Random rnd = new Random(99);
            for (int round = 0; round < rounds; round++) {
                AudioDevice d;
                try {
                    d = AudioDevice.open(44100, SDLAudioSpec.AUDIO_S16SYS, 2, 256, 8);
                } catch (SDLException e) {
                    continue; // the device was still held for a moment
                }
                current.set(d);
                Thread.sleep(2 + rnd.nextInt(8));
                switch (round % 3) {
                    case 0:
                        d.close();
                        break;
                    case 1:
                        SDLAudio.SDLCloseAudio();
                        break;
                    default:
                        Main.SDLQuit();
                }
                d.close();
                current.set(null);
            }
            stop.set(true);
            for (Thread w : workers) {
                w.join();
            }
            if (failure.get() != null) {
                throw new IllegalStateException(failure.get());
            }
        }
    }
}
