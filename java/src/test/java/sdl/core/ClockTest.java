package sdl.core;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The frame clock on a simulated millisecond counter, and once on SDL's own. */
class ClockTest {
    /** Simulated time: delays move it on and are recorded. */
    static final class FakeTime {
        long now = 5000;
        final List<Integer> delays = new ArrayList<>();

        Clock clock() {
            return new Clock(() -> now, ms -> {
                delays.add(ms);
                now += ms;
            });
        }
    }

    @ParameterizedTest(name = "cap {0} fps, {1} ms of work")
    @CsvSource({
        // cap, work per frame (ms), frames, total delay expected, elapsed ms expected, fps expected
        "50,  5,  10, 150, 200,  50.0",  // 20 ms frames: 15 ms of wait each
        "60,  0,  60, 1000, 1000, 60.0", // 16.67 ms frames: 16 and 17 ms waits add up to exactly 1 s
        "50,  30, 10, 0,   300,  33.3",  // too slow for the cap: never waits
        "0,   7,  10, 0,   70,   142.9", // no cap
        "1000, 0, 10, 10,  10,   1000.0",
    })
    void tickWaitsOutTheFrameCapAndMeasuresTheRate(int cap, int work, int frames, int totalDelay, long elapsed,
            double fps) {
        FakeTime t = new FakeTime();
        Clock c = t.clock();
        long sum = 0;
        for (int i = 0; i < frames; i++) {
            t.now += work;
            sum += c.tick(cap);
        }
        assertEquals(totalDelay, t.delays.stream().mapToInt(Integer::intValue).sum(), "waited " + t.delays);
        assertEquals(elapsed, sum, "tick returns the time since the previous tick");
        assertEquals(elapsed, c.sinceStart());
        assertEquals(frames, c.frames());
        assertEquals(fps, c.fps(), 0.15, "measured on whole milliseconds");
    }

    @Test
    void aLateFrameDoesNotMakeTheNextOnesHurry() {
        FakeTime t = new FakeTime();
        Clock c = t.clock();
        c.tick(50);
        t.now += 100; // one long frame
        assertEquals(100, c.tick(50));
        t.now += 5;
        assertEquals(20, c.tick(50), "the next frame is a whole period again");
    }

    @ParameterizedTest(name = "cap {0} fps, woken {1} ms late")
    @CsvSource({"1000, 3", "1000, 1", "100, 15", "60, 1"})
    void anOversleptDelayDoesNotMakeTheNextFrameHurry(int cap, int late) {
        FakeTime t = new FakeTime();
        Clock c = new Clock(() -> t.now, ms -> {
            t.delays.add(ms);
            t.now += ms + late; // the system wakes the thread late
        });
        long period = 1000 / cap;
        for (int i = 0; i < 20; i++) {
            long elapsed = c.tick(cap);
            assertTrue(elapsed >= period, "frame " + i + " after " + elapsed + " ms");
        }
    }

    @ParameterizedTest(name = "cap {0} fps, {1} ms of work, woken up to {2} ms late")
    @CsvSource({"60, 2, 1", "60, 5, 3", "120, 1, 1", "30, 10, 4"})
    void delaysThatEndLateDoNotSlowTheAverageRate(int cap, int work, int late) {
        // SDL_Delay wakes a millisecond or more late: restarting the schedule after each such wait
        // gave 59.2 to 59.5 frames a second for 60.
        FakeTime t = new FakeTime();
        java.util.Random random = new java.util.Random(cap * 31L + late);
        Clock c = new Clock(() -> t.now, ms -> t.now += ms + random.nextInt(late + 1));
        int frames = cap * 10;
        for (int i = 0; i < frames; i++) {
            t.now += work;
            c.tick(cap);
        }
        long expected = 10_000;
        long took = c.sinceStart();
        assertTrue(Math.abs(took - expected) <= 1000 / cap + late + 1,
                frames + " frames at " + cap + " fps took " + took + " ms");
    }

    @Test
    void theRateIsMeasuredOverTheLastFramesOnly() {
        FakeTime t = new FakeTime();
        Clock c = t.clock();
        assertEquals(0.0, c.fps(), "no frame yet");
        for (int i = 0; i < 100; i++) {
            t.now += 100; // 10 fps for a long time
            c.tick(0);
        }
        for (int i = 0; i < 40; i++) {
            t.now += 10; // then 100 fps
            c.tick(0);
        }
        assertEquals(100.0, c.fps(), 0.01);
    }

    @Test
    void aNegativeCapIsRefused() {
        Clock c = new FakeTime().clock();
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> c.tick(-1));
        assertEquals("maxFps must not be negative: -1", e.getMessage());
    }

    @Test
    void onSdlsTicksTimeOnlyMovesOn() {
        Main.init(Main.SDL_INIT_TIMER);
        try {
            Clock c = new Clock();
            long last = 0;
            for (int i = 0; i < 5; i++) {
                assertTrue(c.tick(1000) >= 1, "a 1000 fps cap waits at least a millisecond per frame");
                long since = c.sinceStart();
                assertTrue(since >= last, since + " after " + last);
                last = since;
            }
            assertTrue(c.fps() > 0);
        } finally {
            Main.quit();
        }
    }
}
