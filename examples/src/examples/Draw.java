package examples;

import sdl.core.Main;
import sdl.ext.sdlimage.SDLImage;
import sdl.video.Color;
import sdl.video.SDLSurface;
import sdl.video.Video;

/**
 * Opens a window, draws a red square and a colour-keyed sprite, shows it and saves the display as
 * a BMP file. usage: Draw OUT.bmp [IMAGE]
 */
public final class Draw {
    private Draw() {}

    public static void main(String[] args) throws Exception {
        Main.init(Main.SDL_INIT_VIDEO);
        try (SDLSurface screen = Video.setVideoMode(320, 240, 32, SDLSurface.SDL_SWSURFACE)) {
            screen.fill(Color.rgb(16, 24, 48));
            screen.fill(10, 10, 100, 100, Color.rgb(255, 0, 0));
            // a sprite: magenta is transparent
            try (SDLSurface sprite = args.length > 1 ? SDLImage.load(args[1])
                    : Video.createRGBSurface(0, 32, 32, 32, 0xff0000, 0xff00, 0xff, 0)) {
                if (args.length <= 1) {
                    sprite.fill(Color.rgb(255, 0, 255));
                    sprite.fill(8, 8, 16, 16, Color.rgb(0, 255, 0));
                }
                sprite.setColorKey(SDLSurface.SDL_SRCCOLORKEY, sprite.mapRGB(255, 0, 255));
                sprite.blit(screen, 150, 100);
            }
            screen.flip();
            screen.saveBMP(args[0]);
            System.err.println("Zuvi: drew " + screen.width() + "x" + screen.height() + " into " + args[0]);
        } finally {
            Main.quit();
        }
    }
}
