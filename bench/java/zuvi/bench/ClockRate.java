package zuvi.bench;

import sdl.core.Clock;
import sdl.core.Main;
import sdl.ext.gfx.FrameRate;

/**
 * Frame pacing: the frames a second that {@code sdl.core.Clock.tick(n)} gives, beside SDL_gfx's
 * {@code FrameRate(n)}, each for the same time in one run, with a frame's work that fits (a busy
 * wait of a fifth of the period). The goal: within 0.2 % of n over 10 s.
 * {@code java zuvi.bench.ClockRate [SECONDS] [RATE...]} (default 10 s, rates 60 and 120), SDL's
 * dummy drivers; one line per pacer and rate on standard output.
 */
public final class ClockRate {
    private ClockRate() {}

    interface Pacer {
        void frameDone();
    }

    public static void main(String[] args) {
        double seconds = args.length > 0 ? Double.parseDouble(args[0]) : 10;
        int[] rates = {60, 120};
        if (args.length > 1) {
            rates = new int[args.length - 1];
            for (int i = 1; i < args.length; i++) {
                rates[i - 1] = Integer.parseInt(args[i]);
            }
        }
        Main.init(Main.SDL_INIT_TIMER);
        System.out.printf("%-22s %6s %10s %9s%n", "pacer", "rate", "measured", "error");
        for (int rate : rates) {
            Clock clock = new Clock();
            run("sdl.core.Clock.tick", rate, seconds, () -> clock.tick(rate));
            try (FrameRate gfx = new FrameRate(rate)) {
                run("SDL_gfx FrameRate", rate, seconds, gfx::delay);
            }
        }
        Main.quit();
    }

    static void run(String name, int rate, double seconds, Pacer pacer) {
        long workNs = 200_000_000L / rate;
        pacer.frameDone();  // the first frame starts the schedule
        long start = System.nanoTime();
        long end = start + (long) (seconds * 1e9);
        long frames = 0;
        long now = start;
        while (now < end) {
            long busy = System.nanoTime() + workNs;
            while (System.nanoTime() < busy) {
                Thread.onSpinWait();
            }
            pacer.frameDone();
            frames++;
            now = System.nanoTime();
        }
        double measured = frames * 1e9 / (now - start);
        System.out.printf("%-22s %6d %10.3f %+8.3f%%%n", name, rate, measured, (measured / rate - 1) * 100);
    }
}
