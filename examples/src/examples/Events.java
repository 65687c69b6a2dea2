package examples;

import sdl.core.Main;
import sdl.event.EventBuffer;
import sdl.event.SDLEvent;
import sdl.event.SDLKey;
import sdl.event.SDLKeyboardEvent;
import sdl.event.SDLMouseButtonEvent;
import sdl.event.SDLMouseMotionEvent;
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
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            System.err.println("events: SDL could not start its video subsystem: " + Main.SDLGetError());
            System.exit(1);
        }
        SDLSurface screen = null;
        try {
            screen = Video.setVideoMode(320, 240, 0, SDLSurface.SDL_SWSURFACE);
            SDLWindow.SDLWMSetCaption("Zuvi events", "Zuvi events");
            System.out.println("events: press keys, click, Escape or close the window to end");
            System.out.flush();
            run(motion);
        } finally {
            if (screen != null) {
                screen.close();
            }
            Main.SDLQuit();
        }
        System.out.println("events: done");
    }

    private static void run(boolean motion) {
        while (true) {
            // Waiting uses no processor while nothing happens; each event comes in a buffer of its own.
            try (EventBuffer buffer = EventBuffer.waitNext()) {
                SDLEvent e = buffer.event();
                if (e == null) {
                    continue;
                }
                if (e instanceof SDLKeyboardEvent) {
                    SDLKeyboardEvent k = (SDLKeyboardEvent) e;
                    System.out.println((k.isPressed() ? "key down: " : "key up: ") + k.getKeyName()
                            + " (key " + k.getKey() + ", scan " + k.getScanCode() + ", mod 0x"
                            + Integer.toHexString(k.getMod()) + ")");
                    if (k.isPressed() && k.getKey() == SDLKey.SDLK_ESCAPE) {
                        return;
                    }
                } else if (e instanceof SDLMouseButtonEvent) {
                    SDLMouseButtonEvent b = (SDLMouseButtonEvent) e;
                    System.out.println((b.isPressed() ? "button down: " : "button up: ") + b.getButton()
                            + " at " + b.getX() + "," + b.getY());
                } else if (e instanceof SDLMouseMotionEvent) {
                    if (motion) {
                        SDLMouseMotionEvent m = (SDLMouseMotionEvent) e;
                        System.out.println("motion: " + m.getX() + "," + m.getY() + " by " + m.getXRel() + ","
                                + m.getYRel());
                    }
                } else if (e.getType() == SDLEvent.SDL_QUIT) {
                    System.out.println("quit");
                    return;
                }
                System.out.flush();
            }
        }
    }
}
