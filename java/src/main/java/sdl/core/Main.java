package sdl.core;

/**
 * Starts and stops SDL and its subsystems, and gives the C library's pseudo-random numbers.
 *
 * <p>Call {@link #SDLInit(int)} with the subsystems you need before using video, events, audio or
 * the CD-ROM, and {@link #SDLQuit()} at the end.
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
     * @param flags the SDL_INIT_ flags of the subsystems to start
     * @return 0 on success, -1 on failure
     */
    public static native int SDLInit(int flags);

    /**
     * @param flags the SDL_INIT_ flags of further subsystems to start
     * @return 0 on success, -1 on failure
     */
    public static native int SDLInitSubSystem(int flags);

    /** @param flags the SDL_INIT_ flags of the subsystems to stop */
    public static native void SDLQuitSubSystem(int flags);

    /**
     * @param flags the SDL_INIT_ flags to ask about
     * @return those of the flags whose subsystems are running
     */
    public static native int SDLWasInit(int flags);

    /** Stops every subsystem and SDL itself. */
    public static native void SDLQuit();

    /** @return the next number of the C library's generator, 0 to 2147483647 */
    public static native int Rand();

    /** @param seed the seed of the C library's generator, taken as unsigned */
    public static native void SRand(int seed);
}
