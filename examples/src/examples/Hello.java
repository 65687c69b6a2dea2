package examples;

import sdl.core.Main;

/** The smallest Zuvi program: starts SDL's video and stops it again. */
public final class Hello {
    private Hello() {}

    public static void main(String[] args) {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            System.err.println("SDL could not start its video subsystem");
            System.exit(1);
        }
        System.out.println("Zuvi: SDL started, subsystems 0x" + Integer.toHexString(Main.SDLWasInit(Main.SDL_INIT_EVERYTHING)));
        Main.SDLQuit();
        System.out.println("Zuvi: SDL stopped");
    }
}
