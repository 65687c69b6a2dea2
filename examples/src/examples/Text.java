package examples;

import java.nio.file.Path;
import sdl.core.Main;
import sdl.event.EventQueue;
import sdl.event.SDLEvent;
import sdl.event.SDLKeyboard;
import sdl.ext.sfont.Font;
import sdl.ext.sfont.LineEditor;
import sdl.video.Color;
import sdl.video.SDLSurface;
import sdl.video.Video;

/**
 * Text with the shipped bitmap fonts: three fonts on one screen, then a line typed by the user in a
 * line editor that the program's own event loop feeds.
 *
 * <p>usage: Text [FONTDIR] [--save OUT.bmp]. With --save it draws, writes the screen to OUT.bmp and
 * ends without waiting for input.
 */
public final class Text {
    private Text() {}

    public static void main(String[] args) {
        Path fonts = Path.of("assets", "fonts");
        String save = null;
        for (int i = 0; i < args.length; i++) {
            if (args[i].equals("--save") && i + 1 < args.length) {
                save = args[++i];
            } else {
                fonts = Path.of(args[i]);
            }
        }
        Main.init(Main.SDL_INIT_VIDEO);
        try (SDLSurface screen = Video.setVideoMode(640, 240, 32, 0);
                Font sans = Font.load(fonts.resolve("sans24.bmp").toString());
                Font serif = Font.load(fonts.resolve("serif18.bmp").toString());
                Font mono = Font.load(fonts.resolve("mono14.bmp").toString());
                EventQueue events = new EventQueue()) {
            sans.drawCentred(screen, "Zuvi: bitmap fonts from Java", 16);
            serif.drawCentred(screen, "Serif, 18 points, in gold: made with zuvi-mkfont.", 70);
            String line = "font.width(\"Hello\") = ";
            mono.draw(screen, line + mono.width("Hello"), 40, 120);
            mono.draw(screen, "{}[]()<>|/\\ !@#$%^&*_+-=~`'\" 0123456789", 40, 140);
            if (save != null) {
                screen.saveBMP(save);
            } else {
                SDLKeyboard.setUnicode(true);
                LineEditor name = new LineEditor(sans, 40 + sans.width("Name: "), 180, 500, "");
                boolean quit = false;
                while (name.isEditing() && !quit) {
                    int n = events.drain();
                    for (int i = 0; i < n && name.isEditing(); i++) {
                        if (events.type(i) == SDLEvent.SDL_KEYDOWN) {
                            name.key(events.unicode(i), events.key(i));
                        } else if (events.type(i) == SDLEvent.SDL_QUIT) {
                            quit = true;
                        }
                    }
                    screen.fill(0, 180, 640, 60, Color.BLACK);
                    sans.draw(screen, "Name:", 40, 180);
                    name.draw(screen);
                    screen.flip();
                    Main.delay(10);
                }
                screen.fill(0, 180, 640, 60, Color.BLACK);
                sans.drawCentred(screen, "Hello, " + (name.isDone() ? name.text() : "stranger") + "! Any key ends.", 180);
                screen.flip();
                while (!quit) {
                    events.waitNext();
                    for (int i = 0; i < events.size(); i++) {
                        quit |= events.type(i) == SDLEvent.SDL_KEYDOWN || events.type(i) == SDLEvent.SDL_QUIT;
                    }
                }
            }
        } finally {
            Main.quit();
        }
        System.err.println("Zuvi: text example done");
    }
}
