package sdl.core;

import java.util.function.IntConsumer;
import java.util.function.LongSupplier;

/**
 * A frame clock on SDL's millisecond ticks and delay: call {@link #tick(int)} once per frame to
 * cap the frame rate, then read the measured rate with {@link #fps()}.
 *
 * <pre>{@code
 * Clock clock = new Clock();
 * while (running) {
 *     update(clock.tick(60)); // milliseconds since the last frame, at most 60 frames a second
 *     draw();
 * }
 * }</pre>
 *
 * <p>Start SDL first (any subsystem starts its ticks). A clock is meant for one thread, the one
 * that runs the frames.
 */
public final class Clock {
    /** Frames over which {@link #fps()} is measured. */
    private static final int WINDOW = 32;

    private final LongSupplier ticks;
    private final IntConsumer delay;
    private final long start;
    private long last;
    /** When the next capped frame is due, in milliseconds (fractions kept, so 60 fps is exact). */
    private double due;
    private long frames;
    private final long[] history = new long[WINDOW];

    /** A clock whose time starts now. */
    public Clock() {
        this(Main::ticks, Main::SDLDelay);
    }

    /**
     * A clock on other time: for tests.
     *
     * @param ticks milliseconds, never decreasing
     * @param delay waits the given milliseconds
     */
    Clock(LongSupplier ticks, IntConsumer delay) {
        this.ticks = ticks;
        this.delay = delay;
        this.start = ticks.getAsLong();
        this.last = start;
        this.due = start;
        history[0] = start;
    }

    /**
     * Ends a frame: waits, when needed, until the frame's time on a fixed schedule of maxFps frames a
     * second. Frames keep to that schedule on average (fractions of a millisecond add up, and a
     * wait that SDL ends late is made up by the next one), so 60 frames take a second while the
     * frames' work fits; after a late frame (or a wait that ended past the next frame's time) the
     * schedule starts again from then, and the next frames are not hurried to catch up.
     *
     * @param maxFps the highest frame rate wanted; 0 means no cap (no wait)
     * @return the milliseconds since the previous tick (or since the clock was made)
     * @throws IllegalArgumentException when maxFps is negative
     */
    public long tick(int maxFps) {
        if (maxFps < 0) {
            throw new IllegalArgumentException("maxFps must not be negative: " + maxFps);
        }
        long now = ticks.getAsLong();
        if (maxFps > 0) {
            double period = 1000.0 / maxFps;
            // A late frame starts the schedule again from now.
            due = Math.max(due + period, now);
            // (less a nanosecond of rounding, so that 60 frames at 60 fps take 1000 ms, not 1001)
            long wait = (long) Math.ceil(due - now - 1e-6);
            if (wait > 0) {
                delay.accept((int) Math.min(wait, Integer.MAX_VALUE));
                now = ticks.getAsLong();
            }
            // The schedule is absolute: a delay that overslept by less than a frame (SDL_Delay
            // wakes a millisecond or more late) is made up by a shorter wait next frame, so the
            // rate averages out to maxFps. A wake-up at or past the next frame's time starts the
            // schedule again from now, as a late frame does, so no frame takes no time.
            if (now >= due + period) {
                due = now;
            }
        } else {
            due = now;
        }
        long elapsed = now - last;
        last = now;
        frames++;
        history[(int) (frames % WINDOW)] = now;
        return elapsed;
    }

    /**
     * The frame rate measured over the last frames (up to 32).
     *
     * @return frames per second, 0 before the first tick or when no time has passed
     */
    public double fps() {
        int counted = (int) Math.min(frames, WINDOW - 1);
        if (counted == 0) {
            return 0;
        }
        long oldest = history[(int) ((frames - counted) % WINDOW)];
        long span = last - oldest;
        return span <= 0 ? 0 : counted * 1000.0 / span;
    }

    /** @return milliseconds since the clock was made */
    public long sinceStart() {
        return ticks.getAsLong() - start;
    }

    /** @return the number of ticks so far */
    public long frames() {
        return frames;
    }
}
