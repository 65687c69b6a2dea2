package examples;

import sdl.core.Main;
import sdl.core.SDLException;

/** The smallest Zuvi program: starts SDL's video and stops it again. */
public final class Hello {
    private Hello() {}

    public static void main(String[] args) {
        try {
            Main.init(Main.SDL_INIT_VIDEO);
        } catch (SDLException e) {
            System.err.println("SDL could not start its video subsystem: " + e.getMessage());
            System.exit(1);
        }
        // The program's own messages go to standard error: standard output is the library's.
        System.err.println("Zuvi: SDL started, video running: " + Main.isRunning(Main.SDL_INIT_VIDEO));
        Main.quit();
        System.err.println("Zuvi: SDL stopped");
    }
}
