package sdl.core;

import java.io.File;
import java.util.Locale;
import java.util.Set;

/**
 * Keeps the Java face off SDL's text-mode video drivers. Without a display SDL 1.2 falls back to
 * drivers that draw the picture as characters in the terminal (libcaca's "caca", "aalib"),
 * writing escape codes to standard output. {@link Main#init(int)} and
 * {@code Video.setVideoMode} refuse them unless they were asked for: with
 * {@code SDL_VIDEODRIVER=caca} (or aalib) in the environment, or with the system property
 * {@code zuvi.allowTextMode=true} set by the program.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class VideoDrivers {
    private static final Set<String> TEXT_MODE = Set.of("caca", "aalib");

    private VideoDrivers() {}

    /**
     * @param name a video driver's name, as SDL gives it
     * @return true for SDL's text-mode drivers
     */
    public static boolean isTextMode(String name) {
        return name != null && TEXT_MODE.contains(name.toLowerCase(Locale.ROOT));
    }

    /** @return true when the user or the program asked for text-mode output */
    public static boolean textModeAsked() {
        return isTextMode(System.getenv("SDL_VIDEODRIVER")) || Boolean.getBoolean("zuvi.allowTextMode");
    }

    private static SDLException refusal(String operation, String what) {
        return new SDLException(operation + ": no graphical display", what
                + "; set DISPLAY to open a window (on a headless machine, under Xvfb), or set"
                + " SDL_VIDEODRIVER=dummy to draw on an off-screen surface (SDL_VIDEODRIVER=caca, or"
                + " the system property zuvi.allowTextMode=true, asks for text-mode output)");
    }

    /**
     * Refuses to let SDL start video when it would pick a text-mode driver: no driver named in
     * {@code SDL_VIDEODRIVER}, no {@code DISPLAY} and no frame buffer device. Starting video then
     * would already write to the terminal, so this check runs first.
     *
     * @param operation the operation about to start video, for the message
     * @throws SDLException saying how to get a window or an off-screen surface
     */
    public static void beforeVideoStarts(String operation) {
        if (textModeAsked() || Main.SDLWasInit(Main.SDL_INIT_VIDEO) != 0) {
            return;
        }
        String driver = System.getenv("SDL_VIDEODRIVER");
        String display = System.getenv("DISPLAY");
        if ((driver == null || driver.isEmpty()) && (display == null || display.isEmpty())
                && !new File("/dev/fb0").exists()) {
            throw refusal(operation, "neither DISPLAY nor SDL_VIDEODRIVER is set, and SDL would draw"
                    + " as text in the terminal");
        }
    }

    /**
     * Stops video and refuses when SDL nevertheless started a text-mode driver that nobody asked
     * for (a DISPLAY that could not be opened, for instance).
     *
     * @param operation the operation that started video, for the message
     * @throws SDLException saying how to get a window or an off-screen surface
     */
    public static void afterVideoStarted(String operation) {
        if (textModeAsked() || Main.SDLWasInit(Main.SDL_INIT_VIDEO) == 0) {
            return;
        }
        String name = CoreCalls.videoDriverName();
        if (isTextMode(name)) {
            Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO);
            throw refusal(operation, "SDL chose its text-mode driver " + name);
        }
    }
}
