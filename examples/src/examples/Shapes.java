package examples;

import sdl.core.Main;
import sdl.core.SDLException;
import sdl.event.EventBuffer;
import sdl.event.SDLEvent;
import sdl.event.SDLKey;
import sdl.event.SDLKeyboardEvent;
import sdl.ext.gfx.FrameRate;
import sdl.ext.gfx.Gfx;
import sdl.ext.gfx.Rotozoom;
import sdl.ext.ttf.TrueTypeFont;
import sdl.video.Color;
import sdl.video.SDLSurface;
import sdl.video.Video;

/**
 * Shapes, a rotating sprite and TrueType text: SDL_gfx's primitives, rotozoom and frame-rate
 * manager with SDL_ttf, in a 640 x 480 window at 60 frames a second.
 *
 * <p>usage: Shapes [--font FILE.ttf] [--frames N] [--shot FILE.png]. Without --frames it runs
 * until Escape or the window closes; --shot saves the last frame as a PNG file. Its own messages go
 * to standard error.
 */
public final class Shapes {
    static final int WIDTH = 640;
    static final int HEIGHT = 480;
    static final String DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    private Shapes() {}

    /** A 96 x 96 sprite with per-pixel alpha: a ringed disc with a star, drawn with SDL_gfx. */
    static SDLSurface sprite() {
        SDLSurface s = Video.createRGBSurface(0, 96, 96, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
        Gfx.filledCircle(s, 48, 48, 44, Color.rgba(40, 120, 220, 255));
        Gfx.aaCircle(s, 48, 48, 44, Color.rgba(255, 255, 255, 255));
        int[] xs = new int[10];
        int[] ys = new int[10];
        for (int i = 0; i < 10; i++) {
            double r = i % 2 == 0 ? 38 : 16;
            double a = -Math.PI / 2 + i * Math.PI / 5;
            xs[i] = 48 + (int) Math.round(r * Math.cos(a));
            ys[i] = 48 + (int) Math.round(r * Math.sin(a));
        }
        Gfx.filledPolygon(s, xs, ys, Color.rgba(255, 210, 0, 255));
        Gfx.aaPolygon(s, xs, ys, Color.rgba(120, 60, 0, 255));
        return s;
    }

    /** Draws one frame: a panel of shapes, the sprite turned by {@code angle}, and the captions. */
    static void frame(SDLSurface screen, SDLSurface sprite, TrueTypeFont big, TrueTypeFont small, int n) {
        screen.fill(Color.rgb(16, 24, 48));
        Gfx.roundedBox(screen, 20, 70, 300, 460, 14, Color.rgba(30, 44, 80, 255));
        Gfx.roundedRectangle(screen, 20, 70, 300, 460, 14, Color.rgba(120, 150, 220, 255));
        Gfx.filledCircle(screen, 80, 130, 36, Color.rgba(220, 60, 60, 255));
        Gfx.aaCircle(screen, 80, 130, 36, Color.rgba(255, 200, 200, 255));
        Gfx.filledEllipse(screen, 210, 130, 60, 28, Color.rgba(60, 200, 120, 200));
        Gfx.filledPie(screen, 80, 250, 40, 30 + n % 360, 330 + n % 360, Color.rgba(250, 210, 40, 255));
        Gfx.filledTrigon(screen, 170, 290, 270, 290, 220, 200, Color.rgba(170, 90, 230, 255));
        Gfx.aaTrigon(screen, 170, 290, 270, 290, 220, 200, Color.rgba(230, 200, 255, 255));
        for (int i = 0; i < 8; i++) {
            Gfx.aaLine(screen, 40, 330 + i * 5, 280, 310 + i * 12, Color.rgba(255, 255, 255, 60 + i * 24));
        }
        Gfx.thickLine(screen, 40, 440, 280, 440, 6, Color.rgba(90, 200, 255, 255));
        Gfx.bezier(screen, new int[] {330, 400, 560, 620}, new int[] {440, 300, 470, 380}, 60,
                Color.rgba(255, 140, 0, 255));
        try (SDLSurface turned = Rotozoom.rotozoom(sprite, n * 3 % 360, 1.25, true)) {
            turned.blit(screen, 470 - turned.width() / 2, 230 - turned.height() / 2);
        }
        big.draw(screen, "Zuvi shapes", 20, 14, Color.fromRgb(0xffffff));
        small.draw(screen, "SDL_gfx \u00b7 rotozoom \u00b7 SDL_ttf", 360, 30, Color.fromRgb(0xa0c0ff));
        small.draw(screen, "frame " + n, 560, 450, Color.fromRgb(0x808080));
    }

    public static void main(String[] args) {
        String fontPath = DEFAULT_FONT;
        int frames = -1;
        String shot = null;
        for (int i = 0; i + 1 < args.length; i += 2) {
            switch (args[i]) {
                case "--font": fontPath = args[i + 1]; break;
                case "--frames": frames = Integer.parseInt(args[i + 1]); break;
                case "--shot": shot = args[i + 1]; break;
                default:
                    System.err.println("usage: Shapes [--font FILE.ttf] [--frames N] [--shot FILE.png]");
                    System.exit(2);
            }
        }
        Main.init(Main.SDL_INIT_VIDEO);
        try (SDLSurface screen = Video.setVideoMode(WIDTH, HEIGHT, 32, SDLSurface.SDL_SWSURFACE);
                SDLSurface sprite = sprite();
                TrueTypeFont big = TrueTypeFont.open(fontPath, 40);
                TrueTypeFont small = TrueTypeFont.open(fontPath, 16);
                EventBuffer events = EventBuffer.newUserEvent();
                FrameRate fps = new FrameRate(60)) {
            big.setStyle(TrueTypeFont.STYLE_BOLD);
            boolean running = true;
            int n = 0;
            while (running && (frames < 0 || n < frames)) {
                frame(screen, sprite, big, small, n);
                screen.flip();
                while (events.poll()) {
                    SDLEvent e = events.event();
                    if (e.getType() == SDLEvent.SDL_QUIT || e instanceof SDLKeyboardEvent
                            && ((SDLKeyboardEvent) e).getKey() == SDLKey.SDLK_ESCAPE) {
                        running = false;
                    }
                }
                n++;
                if (frames < 0) {
                    fps.delay();
                }
            }
            if (shot != null) {
                screen.savePNG(shot);
                System.err.println("Shapes: saved " + shot);
            }
        } catch (SDLException e) {
            System.err.println("Shapes: " + e.getMessage());
            Main.quit();
            System.exit(1);
        }
        Main.quit();
    }
}
