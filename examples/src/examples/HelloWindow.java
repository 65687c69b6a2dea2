package examples;

import sdl.core.Main;
import sdl.event.EventQueue;
import sdl.event.SDLEvent;
import sdl.video.Color;
import sdl.video.SDLSurface;
import sdl.video.Video;
import sdl.window.SDLWindow;

/**
 * A window with a caption and a filled rectangle, open until its close button is pressed (or for
 * the given number of seconds).
 *
 * <p>usage: HelloWindow [SECONDS]
 */
public final class HelloWindow {
    private HelloWindow() {}

    public static void main(String[] args) {
        long seconds = args.length > 0 ? Long.parseLong(args[0]) : -1;
        Main.init(Main.SDL_INIT_VIDEO | Main.SDL_INIT_TIMER);
        try {
            SDLSurface screen = Video.setVideoMode(320, 240, 32, SDLSurface.SDL_SWSURFACE);
            SDLWindow.setCaption("Hello, Zuvi", "Hello");
            screen.fill(Color.rgb(30, 60, 120));
            screen.fill(40, 40, 240, 160, Color.rgb(250, 200, 60));
            screen.flip();
            long end = seconds < 0 ? Long.MAX_VALUE : Main.ticks() + seconds * 1000;
            try (EventQueue events = new EventQueue()) {
                boolean open = true;
                while (open && Main.ticks() < end) {
                    int n = events.drain();
                    for (int i = 0; i < n; i++) {
                        open &= events.type(i) != SDLEvent.SDL_QUIT;
                    }
                    Main.delay(20);
                }
            }
            System.err.println("HelloWindow: closed");
        } finally {
            Main.quit();
        }
    }
}
