package examples;

import java.nio.file.Path;
import sdl.core.Main;
import sdl.event.EventBuffer;
import sdl.event.SDLEvent;
import sdl.ext.sfont.SFont;
import sdl.video.SDLSurface;
import sdl.video.Video;

/**
 * Text with the shipped bitmap fonts: three fonts on one screen, then a line typed by the user.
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
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            System.err.println("SDL could not start its video subsystem");
            System.exit(1);
        }
        int screen = Video.SDLSetVideoMode(640, 240, 32, 0);
        int sans = SDLSurface.loadFromBitmap(fonts.resolve("sans24.bmp").toString());
        int serif = SDLSurface.loadFromBitmap(fonts.resolve("serif18.bmp").toString());
        int mono = SDLSurface.loadFromBitmap(fonts.resolve("mono14.bmp").toString());

        SFont.initFont(sans);
        SFont.xCenteredString(screen, 16, "Zuvi: bitmap fonts from Java");
        SFont.initFont(serif);
        SFont.xCenteredString(screen, 70, "Serif, 18 points, in gold: made with zuvi-mkfont.");
        SFont.initFont(mono);
        String line = "SFont.TextWidth(\"Hello\") = ";
        SFont.putString(screen, 40, 120, line + SFont.TextWidth("Hello"));
        SFont.putString(screen, 40, 140, "{}[]()<>|/\\ !@#$%^&*_+-=~`'\" 0123456789");
        if (save != null) {
            SDLSurface.SDLSaveBMP(screen, save);
        } else {
            SDLSurface.SDLFlip(screen);
            SFont.initFont(sans);
            SFont.putString(screen, 40, 180, "Name:");
            SFont input = new SFont();
            String name = input.readLine(screen, 40 + SFont.TextWidth("Name: "), 180, 500, "");
            SDLSurface.SDLFillRect(screen, 0, 180, 640, 60, 0);
            SFont.xCenteredString(screen, 180, "Hello, " + name + "! Any key ends.");
            SDLSurface.SDLFlip(screen);
            while (true) {
                try (EventBuffer event = EventBuffer.waitNext()) {
                    if (event.type() == SDLEvent.SDL_KEYDOWN || event.type() == SDLEvent.SDL_QUIT) {
                        break;
                    }
                }
            }
        }
        SDLSurface.freeSurface(sans);
        SDLSurface.freeSurface(serif);
        SDLSurface.freeSurface(mono);
        Main.SDLQuit();
        System.out.println("Zuvi: text example done");
    }
}
