package sdl.mpeg;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.ChildJvm;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.Masks;

/**
 * A player deleted while another thread holds its display lock: the delete returns at once, the
 * holder can still give the lock back, and the player is freed (its threads ended) when it does.
 * A holder that changes the video mode or stops SDL while another thread waits to give the player
 * a display, and a thread that ends while holding the lock, hang nothing either. Each case runs in
 * a VM of its own with a deadline, so that a hang fails the test.
 */
class DisplayLockAcrossThreadsTest {
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "holderUnlocksAfterDelete | deleted at once;live 0;status -2;unlock 0;unlock again -1;threads ended",
        "waiterIsRefusedAfterDelete | deleted at once;unlock 0;waiter -1;threads ended",
        "faceLockOutlivesClose | closed at once;lock closed;threads ended",
        "holderDeletesItself | deleted;unlock -1;threads ended",
    })
    void deleteNeverWaitsForAnotherThreadsLock(String scenario, String expected) {
        observe(scenario, expected, 120);
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        // The holder's mode change or quit waits for every SDL call to leave; a display being
        // set on another thread must not wait for the lock while it counts as one.
        "setDisplayWhileHolderSetsMode | mode set;unlock 0;set display returned;shown again 0;threads ended",
        "setDisplayWhileHolderQuits | quit;unlock 0;set display returned;threads ended",
        "faceSetDisplayWhileHolderSetsMode | mode set;unlock 0;set display returned;shown again 0;threads ended",
        // A thread that ends holding the lock (twice over) gives it back as it ends.
        "holderEndsHoldingTheLock | locked 0 0;other thread locked 0;deleted;live 0;threads ended",
        "holderEndsAfterDelete | deleted at once;live 0;threads ended",
        "faceLockNeverClosed | closed at once;threads ended",
        // A holder's mode change waits for another thread's change, which stops the player and so
        // waits for SMPEG's video thread, which waits for the holder's lock. A third thread takes
        // and gives back the lock while the holder's hold is given up for the change.
        "holderSetsModeWhileAnotherThreadChanges | rounds ok;unlocks ok;threads ended",
    })
    void noThreadLeavesTheDisplayLockStuck(String scenario, String expected) {
        observe(scenario, expected, 45);
    }

    /**
     * SMPEG frees and replaces the picture its video thread fills when given a display: a display
     * given to a playing player, again and again from one thread, crashed the VM. The player plays
     * on after each from where it was; a stopped or paused player stays so (a looping one too).
     */
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "displayGivenWhilePlaying | displays given;still playing;threads ended",
        "displayGivenToPlaying | goes on;threads ended",
        "displayGivenToStopped | stays;threads ended",
        "displayGivenToPaused | stays;goes on after pause;threads ended",
        // Before any video mode (on 32-bit x86 refused: SDL's conversion there crashed once a mode
        // was set; elsewhere taken), and again once one is set.
        "displayGivenBeforeAnyMode | answered;played;shown again 0;threads ended",
    })
    void aPlayingPlayerTakesANewDisplay(String scenario, String expected) {
        observe(scenario, expected, 60);
    }

    /** Runs the scenario in a child VM with a deadline; its observations must be the expected ones. */
    private static void observe(String scenario, String expected, int seconds) {
        ChildJvm.Result r = ChildJvm.run(Child.class.getName(), Map.of("SDL_VIDEODRIVER", "dummy"), seconds, scenario);
        assertEquals(0, r.exitCode, r.toString());
        String got = r.stderr.lines().filter(l -> l.startsWith("= ")).map(l -> l.substring(2))
                .collect(Collectors.joining(";"));
        assertEquals(expected, got, r.toString());
    }

    /** Child: one scenario; its observations on standard error, one per line after "= ". */
    public static final class Child {
        static void say(String what) {
            System.err.println("= " + what);
        }

        static Set<String> threads() throws IOException {
            try (Stream<Path> s = Files.list(Path.of("/proc/self/task"))) {
                return s.map(p -> p.getFileName().toString()).collect(Collectors.toSet());
            }
        }

        static String comm(String tid) {
            try {
                return Files.readString(Path.of("/proc/self/task", tid, "comm"));
            } catch (IOException gone) {
                return "";
            }
        }

        /**
         * Waits until no thread started since before and named like this one is left (60 s at
         * most): SMPEG's threads inherit the name of the thread that started them (this one),
         * Java threads and the VM's own have names of their own.
         */
        static void waitThreadsEnd(Set<String> before) throws Exception {
            String mine = Files.readString(Path.of("/proc/thread-self/comm"));
            long deadline = System.nanoTime() + 60_000_000_000L;
            while (System.nanoTime() < deadline) {
                Set<String> extra = threads();
                extra.removeAll(before);
                extra.removeIf(tid -> !comm(tid).equals(mine));
                if (extra.isEmpty()) {
                    say("threads ended");
                    return;
                }
                Thread.sleep(20);
            }
            say("threads left");
        }

        public static void main(String[] args) throws Exception {
            if (args[0].equals("displayGivenBeforeAnyMode")) {
                beforeAnyMode();
                return;
            }
            Main.SDLInit(Main.SDL_INIT_VIDEO);
            int firstDisplay = Video.SDLSetVideoMode(64, 48, 32, 0);
            int surface = Video.SDLCreateRGBSurface(0, 64, 48, 32, Masks.R, Masks.G, Masks.B, 0);
            String file = TestLib.fixture("mpeg/video.mpg").toAbsolutePath().toString();
            Set<String> before = threads();
            CountDownLatch locked = new CountDownLatch(1);
            CountDownLatch deleted = new CountDownLatch(1);
            switch (args[0]) {
                case "holderUnlocksAfterDelete": {
                    int player = start(file, surface);
                    int[] result = new int[2];
                    Thread holder = new Thread(() -> {
                        result[0] = SDLMpeg.SMPEGLockDisplay(player);
                        locked.countDown();
                        await(deleted);
                        result[0] = SDLMpeg.SMPEGUnlockDisplay(player);
                        result[1] = SDLMpeg.SMPEGUnlockDisplay(player);
                    });
                    holder.start();
                    await(locked);
                    Thread.sleep(100); // SMPEG's video thread now waits for the lock
                    SDLMpeg.SMPEGDelete(player);
                    say("deleted at once");
                    say("live " + Registry.liveCount(Registry.MPEG));
                    say("status " + SDLMpeg.SMPEGStatus(player));
                    deleted.countDown();
                    holder.join();
                    say("unlock " + result[0]);
                    say("unlock again " + result[1]);
                    break;
                }
                case "waiterIsRefusedAfterDelete": {
                    int player = start(file, surface);
                    int[] result = new int[2];
                    CountDownLatch waiting = new CountDownLatch(1);
                    Thread holder = new Thread(() -> {
                        SDLMpeg.SMPEGLockDisplay(player);
                        locked.countDown();
                        await(deleted);
                        result[0] = SDLMpeg.SMPEGUnlockDisplay(player);
                    });
                    Thread waiter = new Thread(() -> {
                        await(locked);
                        waiting.countDown();
                        result[1] = SDLMpeg.SMPEGLockDisplay(player);
                    });
                    for (Thread t : List.of(holder, waiter)) {
                        t.start();
                    }
                    await(waiting);
                    Thread.sleep(100); // the waiter now waits inside the lock
                    SDLMpeg.SMPEGDelete(player);
                    say("deleted at once");
                    deleted.countDown();
                    holder.join();
                    waiter.join();
                    say("unlock " + result[0]);
                    say("waiter " + result[1]);
                    break;
                }
                case "faceLockOutlivesClose": {
                    MpegPlayer movie = MpegPlayer.open(file, false);
                    movie.setLoop(true);
                    movie.setDisplay(surface);
                    movie.play();
                    String[] result = new String[1];
                    Thread holder = new Thread(() -> {
                        MpegPlayer.DisplayLock lock = movie.lockDisplay();
                        locked.countDown();
                        await(deleted);
                        try {
                            lock.close();
                            result[0] = "lock closed";
                        } catch (RuntimeException e) {
                            result[0] = e.toString();
                        }
                    });
                    holder.start();
                    await(locked);
                    Thread.sleep(100);
                    movie.close();
                    say("closed at once");
                    deleted.countDown();
                    holder.join();
                    say(result[0]);
                    break;
                }
                case "holderDeletesItself": {
                    int player = start(file, surface);
                    SDLMpeg.SMPEGLockDisplay(player);
                    SDLMpeg.SMPEGLockDisplay(player);
                    Thread.sleep(100);
                    SDLMpeg.SMPEGDelete(player);
                    say("deleted");
                    say("unlock " + SDLMpeg.SMPEGUnlockDisplay(player));
                    break;
                }
                case "setDisplayWhileHolderSetsMode":
                case "setDisplayWhileHolderQuits":
                case "faceSetDisplayWhileHolderSetsMode": {
                    boolean face = args[0].startsWith("face");
                    MpegPlayer movie = face ? MpegPlayer.open(file, false) : null;
                    int player = face ? 0 : start(file, surface);
                    if (face) {
                        movie.setLoop(true);
                        movie.setDisplay(surface);
                        movie.play();
                    }
                    String[] result = new String[1];
                    CountDownLatch calling = new CountDownLatch(1);
                    Thread setter = new Thread(() -> {
                        await(locked);
                        calling.countDown();
                        if (face) {
                            try {
                                movie.setDisplay(surface);
                                result[0] = "returned";
                            } catch (sdl.core.SDLException refused) {
                                result[0] = "returned"; // refused while video changed: as without video
                            }
                        } else {
                            int r = SDLMpeg.SMPEGSetDisplay(player, surface);
                            result[0] = r == 0 || r == -1 ? "returned" : "returned " + r;
                        }
                    });
                    setter.start();
                    MpegPlayer.DisplayLock lock = face ? movie.lockDisplay() : null;
                    int held = face ? 0 : SDLMpeg.SMPEGLockDisplay(player);
                    locked.countDown();
                    await(calling);
                    Thread.sleep(100); // the setter now waits for the display lock
                    if (args[0].endsWith("Quits")) {
                        Main.SDLQuit();
                        say("quit");
                    } else {
                        say(Video.SDLSetVideoMode(64, 48, 32, 0) != 0 ? "mode set" : "no mode");
                    }
                    if (face) {
                        lock.close();
                        say("unlock " + held);
                    } else {
                        say("unlock " + SDLMpeg.SMPEGUnlockDisplay(player));
                    }
                    setter.join();
                    say("set display " + result[0]);
                    if (!args[0].endsWith("Quits")) {
                        // The player still takes a display once the mode is set.
                        int again = face ? 0 : SDLMpeg.SMPEGSetDisplay(player, surface);
                        if (face) {
                            movie.setDisplay(surface);
                        }
                        say("shown again " + again);
                    }
                    if (face) {
                        movie.close();
                    } else {
                        SDLMpeg.SMPEGDelete(player);
                    }
                    break;
                }
                case "holderEndsHoldingTheLock": {
                    int player = start(file, surface);
                    int[] result = new int[3];
                    Thread holder = new Thread(() -> {
                        result[0] = SDLMpeg.SMPEGLockDisplay(player);
                        result[1] = SDLMpeg.SMPEGLockDisplay(player);
                    });
                    holder.start();
                    holder.join();
                    say("locked " + result[0] + " " + result[1]);
                    Thread other = new Thread(() -> {
                        result[2] = SDLMpeg.SMPEGLockDisplay(player);
                        SDLMpeg.SMPEGUnlockDisplay(player);
                    });
                    other.start();
                    other.join();
                    say("other thread locked " + result[2]);
                    SDLMpeg.SMPEGDelete(player);
                    say("deleted");
                    say("live " + Registry.liveCount(Registry.MPEG));
                    break;
                }
                case "holderEndsAfterDelete": {
                    int player = start(file, surface);
                    Thread holder = new Thread(() -> {
                        SDLMpeg.SMPEGLockDisplay(player);
                        locked.countDown();
                        await(deleted);
                    });
                    holder.start();
                    await(locked);
                    Thread.sleep(100); // SMPEG's video thread now waits for the lock
                    SDLMpeg.SMPEGDelete(player);
                    say("deleted at once");
                    say("live " + Registry.liveCount(Registry.MPEG));
                    deleted.countDown();
                    holder.join();
                    break;
                }
                case "faceLockNeverClosed": {
                    MpegPlayer movie = MpegPlayer.open(file, false);
                    movie.setLoop(true);
                    movie.setDisplay(surface);
                    movie.play();
                    Thread holder = new Thread(() -> {
                        movie.lockDisplay();
                    });
                    holder.start();
                    holder.join();
                    movie.close();
                    say("closed at once");
                    break;
                }
                case "holderSetsModeWhileAnotherThreadChanges": {
                    int player = start(file, surface);
                    java.util.concurrent.atomic.AtomicInteger display =
                            new java.util.concurrent.atomic.AtomicInteger(firstDisplay);
                    java.util.concurrent.atomic.AtomicBoolean stop = new java.util.concurrent.atomic.AtomicBoolean();
                    Thread changer = new Thread(() -> {
                        while (!stop.get()) {
                            display.set(Video.SDLSetVideoMode(64, 48, 32, 0));
                            pause(15);
                        }
                    });
                    Thread locker = new Thread(() -> {
                        while (!stop.get()) {
                            if (SDLMpeg.SMPEGLockDisplay(player) == 0) {
                                pause(1);
                                SDLMpeg.SMPEGUnlockDisplay(player);
                            }
                            pause(2);
                        }
                    });
                    changer.start();
                    locker.start();
                    int rounds = 0;
                    int refused = 0;
                    long end = System.nanoTime() + 3_000_000_000L;
                    while (System.nanoTime() < end) {
                        // On the screen of the moment: the other thread's next change stops it.
                        SDLMpeg.SMPEGSetDisplay(player, display.get());
                        SDLMpeg.SMPEGPlay(player);
                        if (SDLMpeg.SMPEGLockDisplay(player) != 0) {
                            throw new IllegalStateException("lock refused");
                        }
                        pause(60); // SMPEG's video thread now waits for the lock, the next change for it
                        display.set(Video.SDLSetVideoMode(64, 48, 32, 0));
                        int first = SDLMpeg.SMPEGUnlockDisplay(player);
                        int second = SDLMpeg.SMPEGUnlockDisplay(player);
                        if (first != 0 || second != -1) {
                            refused++;
                            System.err.println("round " + rounds + ": unlock " + first + ", again " + second);
                        }
                        rounds++;
                    }
                    stop.set(true);
                    changer.join();
                    locker.join();
                    say(rounds > 10 ? "rounds ok" : "only " + rounds + " rounds");
                    say(refused == 0 ? "unlocks ok" : refused + " rounds lost the lock");
                    SDLMpeg.SMPEGDelete(player);
                    break;
                }
                case "displayGivenWhilePlaying": {
                    int player = start(file, surface);
                    int other = Video.SDLCreateRGBSurface(0, 32, 24, 32, Masks.R, Masks.G, Masks.B, 0);
                    long end = System.nanoTime() + 2_000_000_000L;
                    int failed = 0;
                    for (int i = 0; System.nanoTime() < end; i++) {
                        failed += SDLMpeg.SMPEGSetDisplay(player, i % 2 == 0 ? other : surface) == 0 ? 0 : 1;
                    }
                    say(failed == 0 ? "displays given" : failed + " displays refused");
                    say(SDLMpeg.SMPEGStatus(player) == SDLMpeg.SMPEG_PLAYING ? "still playing" : "stopped");
                    SDLMpeg.SMPEGDelete(player);
                    SDLSurface.freeSurface(other);
                    break;
                }
                case "displayGivenToPlaying":
                case "displayGivenToStopped":
                case "displayGivenToPaused": {
                    int player = start(file, surface);
                    int other = Video.SDLCreateRGBSurface(0, 32, 24, 32, Masks.R, Masks.G, Masks.B, 0);
                    int info = new SDLMpegInfo().save(0);
                    pause(100);
                    if (args[0].endsWith("Stopped")) {
                        SDLMpeg.SMPEGStop(player);
                    } else if (args[0].endsWith("Paused")) {
                        SDLMpeg.SMPEGPause(player);
                    }
                    int at = frame(player, info);
                    if (SDLMpeg.SMPEGSetDisplay(player, other) != 0) {
                        throw new IllegalStateException("display refused");
                    }
                    pause(300);
                    int after = frame(player, info);
                    // At 25 frames a second, 300 ms are several frames.
                    say(after > at ? "goes on" : after == at ? "stays" : "went back");
                    if (args[0].endsWith("Paused")) {
                        SDLMpeg.SMPEGPause(player);
                        pause(300);
                        say(frame(player, info) > after ? "goes on after pause" : "still paused");
                    }
                    SDLMpeg.SMPEGDelete(player);
                    SDLMpegInfo.free(info);
                    SDLSurface.freeSurface(other);
                    break;
                }
                default:
                    throw new IllegalArgumentException(args[0]);
            }
            waitThreadsEnd(before);
            SDLSurface.freeSurface(surface);
            Main.SDLQuit();
        }

        /** A looping player drawing on the surface. */
        static int start(String file, int surface) {
            SDLMpegInfo info = new SDLMpegInfo();
            int record = info.save(0);
            int player = SDLMpeg.SMPEGNew(file, record, 0);
            SDLMpegInfo.free(record);
            SDLMpeg.SMPEGLoop(player, 1);
            SDLMpeg.SMPEGSetDisplay(player, surface);
            SDLMpeg.SMPEGPlay(player);
            return player;
        }

        static void beforeAnyMode() throws Exception {
            Main.SDLInit(Main.SDL_INIT_VIDEO);
            int surface = Video.SDLCreateRGBSurface(0, 64, 48, 32, Masks.R, Masks.G, Masks.B, 0);
            String file = TestLib.fixture("mpeg/video.mpg").toAbsolutePath().toString();
            Set<String> before = threads();
            SDLMpegInfo info = new SDLMpegInfo();
            int record = info.save(0);
            int player = SDLMpeg.SMPEGNew(file, record, 0);
            SDLMpegInfo.free(record);
            SDLMpeg.SMPEGLoop(player, 1);
            int first = SDLMpeg.SMPEGSetDisplay(player, surface);
            say(first == 0 || first == -1 ? "answered" : "answered " + first);
            SDLMpeg.SMPEGPlay(player);
            pause(500);
            Video.SDLSetVideoMode(64, 48, 32, 0);
            SDLMpeg.SMPEGPlay(player);
            pause(500);
            say("played");
            say("shown again " + SDLMpeg.SMPEGSetDisplay(player, surface));
            pause(200);
            SDLMpeg.SMPEGDelete(player);
            waitThreadsEnd(before);
            SDLSurface.freeSurface(surface);
            Main.SDLQuit();
        }

        /** The frame the player is at (read without the status, which restarts a looping player). */
        static int frame(int player, int info) {
            SDLMpegInfo record = new SDLMpegInfo();
            SDLMpeg.SMPEGGetInfo(player, info);
            record.loadData(info);
            return record.m_CurrentFrame;
        }

        static void pause(long millis) {
            try {
                Thread.sleep(millis);
            } catch (InterruptedException e) {
                throw new RuntimeException(e);
            }
        }

        static void await(CountDownLatch latch) {
            try {
                if (!latch.await(60, TimeUnit.SECONDS)) {
                    throw new IllegalStateException("timed out");
                }
            } catch (InterruptedException e) {
                throw new RuntimeException(e);
            }
        }
    }
}
