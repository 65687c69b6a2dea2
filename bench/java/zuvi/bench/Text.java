// needs: sdl.core.Main sdl.video.Video sdl.video.SDLSurface sdl.ext.sfont.SFont sdl.ext.sfont.Font
package zuvi.bench;

import sdl.core.Main;
import sdl.ext.sfont.SFont;
import sdl.video.SDLSurface;

/** putString and TextWidth of the 20-character line with a shipped font, onto 640 x 480 x 32. */
public final class Text {
    private Text() {}

    /** Loads the font image the runner names and makes it the default font. */
    static void initFont() {
        SFont.initFont(loadFontImage());
    }

    static int loadFontImage() {
        String font = Bench.option("font", "");
        return font.endsWith(".bmp") ? SDLSurface.loadFromBitmap(font) : sdl.ext.sdlimage.SDLImage.CreateFromFile(font);
    }

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        int screen = sdl.video.Video.SDLSetVideoMode(640, 480, 32, 0);
        initFont();
        Bench.time("text.putString", n -> {
            for (int i = 0; i < n; i++) {
                SFont.putString(screen, (i * 37) % 560, 20 + (i * 23) % 440, Java2d.TEXT);
            }
        });
        Bench.time("text.TextWidth", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                s += SFont.TextWidth(Java2d.TEXT);
            }
            Bench.sink = s;
        });
        // The font converted to the display's format first, as a game would.
        int loaded = loadFontImage();
        int display = SDLSurface.SDLDisplayFormat(loaded);
        SFont.initFont(display);
        Bench.time("text.putString.display", n -> {
            for (int i = 0; i < n; i++) {
                SFont.putString(screen, (i * 37) % 560, 20 + (i * 23) % 440, Java2d.TEXT);
            }
        });
        // Font objects: drawing, and widths measured in Java.
        try (sdl.ext.sfont.Font font = sdl.ext.sfont.Font.load(Bench.option("font", ""));
                SDLSurface target = new SDLSurface(screen)) {
            Bench.time("text.fontDraw", n -> {
                for (int i = 0; i < n; i++) {
                    font.draw(target, Java2d.TEXT, (i * 37) % 560, 20 + (i * 23) % 440);
                }
            });
            Bench.time("text.fontWidth", n -> {
                long s = 0;
                for (int i = 0; i < n; i++) {
                    s += font.width(Java2d.TEXT);
                }
                Bench.sink = s;
            });
        }
        Main.SDLQuit();
    }
}
