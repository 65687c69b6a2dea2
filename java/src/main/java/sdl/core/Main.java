package sdl.core;

/**
 * Starts and stops SDL and its subsystems, and gives the C library's pseudo-random numbers.
 *
 * <p>Call {@link #SDLInit(int)} with the subsystems you need before using video, events, audio or
 * the CD-ROM, and {@link #SDLQuit()} at the end.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class Main {
    static {
        NativeLoader.load();
    }

    /** The timer subsystem. */
    public static final int SDL_INIT_TIMER = 0x00000001;
    /** The audio subsystem. */
    public static final int SDL_INIT_AUDIO = 0x00000010;
    /** The video subsystem (includes events). */
    public static final int SDL_INIT_VIDEO = 0x00000020;
    /** The CD-ROM subsystem. */
    public static final int SDL_INIT_CDROM = 0x00000100;
    /** The joystick subsystem. */
    public static final int SDL_INIT_JOYSTICK = 0x00000200;
    /** Do not catch fatal signals. */
    public static final int SDL_INIT_NOPARACHUTE = 0x00100000;
    /** Start the event thread. */
    public static final int SDL_INIT_EVENTTHREAD = 0x01000000;
    /** Every subsystem. */
    public static final int SDL_INIT_EVERYTHING = 0x0000FFFF;

    private Main() {}

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #init}.
     *
     * @param flags the SDL_INIT_ flags of the subsystems to start
     * @return 0 on success, -1 on failure
     */
    public static native int SDLInit(int flags);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #initSubSystem}.
     *
     * @param flags the SDL_INIT_ flags of further subsystems to start
     * @return 0 on success, -1 on failure
     */
    public static native int SDLInitSubSystem(int flags);

    /**
     * @param flags the SDL_INIT_ flags of the subsystems to stop
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #quitSubSystem}.
     */
    public static native void SDLQuitSubSystem(int flags);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #isRunning(int)}.
     *
     * @param flags the SDL_INIT_ flags to ask about
     * @return those of the flags whose subsystems are running
     */
    public static native int SDLWasInit(int flags);

    /**
     * Stops every subsystem and SDL itself.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #quit}.
     */
    public static native void SDLQuit();

    /**
     * @return the next number of the C library's generator, 0 to 2147483647
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native int Rand();

    /**
     * @param seed the seed of the C library's generator, taken as unsigned
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native void SRand(int seed);

    /**
     * SDL's text for its last failure on the calling thread ({@code SDL_GetError}; the library
     * keeps it per thread, where SDL 1.2 has one text for every thread it did not start).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #lastError()}.
     *
     * @return the text, empty when SDL reported nothing
     */
    public static native String SDLGetError();

    /**
     * Milliseconds since SDL started ({@code SDL_GetTicks}); start the timer or any subsystem
     * first.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #ticks}.
     *
     * @return the milliseconds, as SDL's unsigned 32-bit count (it wraps after about 49 days)
     */
    public static native int SDLGetTicks();

    /**
     * Waits at least the given time ({@code SDL_Delay}).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #delay}.
     *
     * @param milliseconds how long to wait, 0 or more
     * @throws RuntimeException when milliseconds is negative
     */
    public static native void SDLDelay(int milliseconds);

    // ---- Java face ---------------------------------------------------------

    /**
     * Starts the given subsystems. Video on one of SDL's text-mode drivers is refused unless asked
     * for (see {@link VideoDrivers}).
     *
     * @param flags SDL_INIT_ flags
     * @throws SDLException with SDL's error text when SDL cannot start them, or saying how to get
     *     a window or an off-screen surface when SDL would draw as text in the terminal
     */
    public static void init(int flags) {
        if ((flags & SDL_INIT_VIDEO) != 0) {
            VideoDrivers.beforeVideoStarts("Main.init");
        }
        if (SDLInit(flags) != 0) {
            throw SDLException.last("SDL_Init");
        }
        if ((flags & SDL_INIT_VIDEO) != 0) {
            VideoDrivers.afterVideoStarted("Main.init");
        }
    }

    /**
     * Starts further subsystems after {@link #init(int)}.
     *
     * @param flags SDL_INIT_ flags
     * @throws SDLException with SDL's error text when SDL cannot start them
     */
    public static void initSubSystem(int flags) {
        if (SDLInitSubSystem(flags) != 0) {
            throw SDLException.last("SDL_InitSubSystem");
        }
    }

    /**
     * Stops the given subsystems and leaves the others running ({@code SDL_QuitSubSystem}); a
     * subsystem that does not run is left alone. Objects of a stopped subsystem (the display and
     * its surfaces' hold on it, the audio device, joysticks, CD drives) answer as closed afterwards.
     *
     * @param flags SDL_INIT_ flags, e.g. {@link #SDL_INIT_AUDIO}
     */
    public static void quitSubSystem(int flags) {
        SDLQuitSubSystem(flags);
    }

    /**
     * Stops every subsystem and SDL itself; same as {@link #SDLQuit()}.
     */
    public static void quit() {
        SDLQuit();
    }

    /**
     * Tells whether all the given subsystems run.
     *
     * @param flags SDL_INIT_ flags
     * @return true when every one of them runs
     */
    public static boolean isRunning(int flags) {
        return (SDLWasInit(flags) & flags) == flags;
    }

    /**
     * Milliseconds since SDL started, as a non-negative long.
     *
     * @return SDL's tick count read as unsigned
     */
    public static long ticks() {
        return Integer.toUnsignedLong(SDLGetTicks());
    }

    /**
     * Waits at least the given time.
     *
     * @param milliseconds how long to wait
     * @throws IllegalArgumentException when milliseconds is negative
     */
    public static void delay(int milliseconds) {
        if (milliseconds < 0) {
            throw new IllegalArgumentException("delay must not be negative: " + milliseconds);
        }
        SDLDelay(milliseconds);
    }

    /**
     * SDL's text for the last failure on the calling thread: each thread has its own, so another
     * thread's failure never replaces it. Any thread may call.
     *
     * @return the text, empty when there is none
     */
    public static String lastError() {
        return SDLGetError();
    }
}
