package examples;

import sdl.core.Main;
import sdl.core.SDLException;
import sdl.event.EventQueue;
import sdl.event.SDLEvent;
import sdl.event.SDLKey;
import sdl.event.SDLKeyboard;
import sdl.video.SDLSurface;
import sdl.video.Video;
import sdl.window.SDLWindow;

/**
 * Opens a window and prints the keys and mouse buttons as they come, one line each; with
 * {@code --motion}, mouse movements too. Escape or closing the window ends it.
 *
 * <p>Run it on a display: {@code java -cp zuvi.jar:zuvi-examples.jar examples.Events}.
 */
public final class Events {
    private Events() {}

    public static void main(String[] args) {
        boolean motion = args.length > 0 && args[0].equals("--motion");
        try {
            Main.init(Main.SDL_INIT_VIDEO);
        } catch (SDLException e) {
            System.err.println("events: SDL could not start its video subsystem: " + e.getMessage());
            System.exit(1);
        }
        SDLSurface screen = null;
        try {
            screen = Video.setVideoMode(320, 240, 0, SDLSurface.SDL_SWSURFACE);
            SDLWindow.setCaption("Zuvi events", "Zuvi events");
            System.out.println("events: press keys, click, Escape or close the window to end");
            System.out.flush();
            run(motion);
        } finally {
            if (screen != null) {
                screen.close();
            }
            Main.quit();
        }
        System.out.println("events: done");
    }

    private static void run(boolean motion) {
        try (EventQueue events = new EventQueue()) {
            while (true) {
                // Waiting uses no processor while nothing happens; then every pending event is read.
                int n = events.waitNext();
                for (int i = 0; i < n; i++) {
                    int type = events.type(i);
                    if (type == SDLEvent.SDL_KEYDOWN || type == SDLEvent.SDL_KEYUP) {
                        int key = events.key(i);
                        System.out.println((events.pressed(i) ? "key down: " : "key up: ") + SDLKeyboard.keyName(key)
                                + " (key " + key + ", scan " + events.scanCode(i) + ", mod 0x"
                                + Integer.toHexString(events.mod(i)) + ")");
                        if (events.pressed(i) && key == SDLKey.SDLK_ESCAPE) {
                            return;
                        }
                    } else if (type == SDLEvent.SDL_MOUSEBUTTONDOWN || type == SDLEvent.SDL_MOUSEBUTTONUP) {
                        System.out.println((events.pressed(i) ? "button down: " : "button up: ") + events.button(i)
                                + " at " + events.x(i) + "," + events.y(i));
                    } else if (type == SDLEvent.SDL_MOUSEMOTION) {
                        if (motion) {
                            System.out.println("motion: " + events.x(i) + "," + events.y(i) + " by " + events.xrel(i)
                                    + "," + events.yrel(i));
                        }
                    } else if (type == SDLEvent.SDL_QUIT) {
                        System.out.println("quit");
                        return;
                    }
                }
                System.out.flush();
            }
        }
    }
}
