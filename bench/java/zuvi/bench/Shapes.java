// needs: sdl.core.Main sdl.video.Video sdl.video.SDLSurface sdl.ext.gfx.Gfx sdl.ext.gfx.Rotozoom sdl.ext.ttf.TrueTypeFont sdl.ext.png.PNG
package zuvi.bench;

import java.io.File;
import sdl.core.Main;
import sdl.ext.gfx.Gfx;
import sdl.ext.gfx.Rotozoom;
import sdl.ext.png.PNG;
import sdl.ext.ttf.TrueTypeFont;
import sdl.video.Color;
import sdl.video.SDLSurface;
import sdl.video.Video;

/**
 * Primitives, rotozoom, TrueType text and PNG saving through the face, onto a 640 x 480 32-bit
 * surface; {@link Shapes2d} draws the same things with Java2D.
 */
public final class Shapes {
    /** 64 antialiased lines about 200 pixels long, in every direction. */
    static int[][] lines() {
        int[][] l = new int[64][4];
        for (int i = 0; i < 64; i++) {
            double a = i * Math.PI / 32;
            int cx = 320 + (i % 8) * 10 - 40, cy = 240 + (i / 8) * 10 - 40;
            l[i] = new int[] {cx, cy, cx + (int) Math.round(200 * Math.cos(a)), cy + (int) Math.round(200 * Math.sin(a))};
        }
        return l;
    }

    /** A 10-pointed star about 200 pixels across. */
    static int[][] star() {
        int[] xs = new int[10], ys = new int[10];
        for (int i = 0; i < 10; i++) {
            double r = i % 2 == 0 ? 100 : 45, a = i * Math.PI / 5;
            xs[i] = 320 + (int) Math.round(r * Math.cos(a));
            ys[i] = 240 + (int) Math.round(r * Math.sin(a));
        }
        return new int[][] {xs, ys};
    }

    /** A 640 x 480 picture like a game screen: gradients, boxes and noise in one corner (0xRRGGBB). */
    static int[] screenPixels() {
        int[] p = new int[640 * 480];
        java.util.Random rnd = new java.util.Random(5);
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++) {
                int v = (x / 2) << 16 | (y / 2) << 8 | ((x + y) / 5 & 0xff);
                if ((x / 80 + y / 60) % 3 == 0) {
                    v = 0x203040;
                }
                if (x < 100 && y < 100) {
                    v = rnd.nextInt(0x1000000);
                }
                p[y * 640 + x] = v;
            }
        }
        return p;
    }

    static String ttf() {
        return Bench.option("ttf", "tests/fixtures/fonts/DejaVuSans.ttf");
    }

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        try (SDLSurface screen = Video.createRGBSurface(0, 640, 480, 32, 0xff0000, 0xff00, 0xff, 0)) {
            int[][] lines = lines();
            Color white = Color.WHITE;
            Bench.time("gfx.aaline", n -> {
                for (int i = 0; i < n; i++) {
                    int[] l = lines[i & 63];
                    Gfx.aaLine(screen, l[0], l[1], l[2], l[3], white);
                }
            });
            Bench.time("gfx.filledCircle", n -> {
                for (int i = 0; i < n; i++) {
                    Gfx.filledCircle(screen, 200 + (i & 63) * 4, 240, 40, white);
                }
            });
            int[][] star = star();
            Bench.time("gfx.filledPolygon", n -> {
                for (int i = 0; i < n; i++) {
                    Gfx.filledPolygon(screen, star[0], star[1], white);
                }
            });
            try (SDLSurface sprite = Video.createRGBSurface(0, 256, 256, 32, 0xff0000, 0xff00, 0xff, 0xff000000)) {
                for (int i = 0; i < 16; i++) {
                    Gfx.box(sprite, i * 16, 0, i * 16 + 15, 255, Color.rgba(i * 16, 255 - i * 16, 128, 255));
                }
                Gfx.filledCircle(sprite, 128, 128, 90, Color.rgba(255, 255, 0, 200));
                Bench.time("gfx.rotozoom", n -> {
                    for (int i = 0; i < n; i++) {
                        SDLSurface.freeSurface(Rotozoom.rotozoom(sprite.handle(), 30, 1.5, 1.5, 1));
                    }
                });
                // What a reused target could save of a rotozoom at most (its result's
                // allocation and release), and what copying SDL_gfx's result into one
                // would add: SDL_gfx 1.2 only ever returns a new surface.
                int[] size = Rotozoom.rotozoomSize(256, 256, 30, 1.5, 1.5);
                Bench.time("gfx.rotozoom.allocation", n -> {
                    for (int i = 0; i < n; i++) {
                        Video.createRGBSurface(0, size[0], size[1], 32, 0xff, 0xff00, 0xff0000, 0xff000000).close();
                    }
                });
                // The copy as a plain blit of the same bytes between surfaces of one format
                // without alpha (a straight row copy; with alpha SDL blits pixel by pixel).
                try (SDLSurface result = Video.createRGBSurface(0, size[0], size[1], 32, 0xff, 0xff00, 0xff0000, 0);
                     SDLSurface target = Video.createRGBSurface(0, size[0], size[1], 32, 0xff, 0xff00, 0xff0000, 0)) {
                    Bench.time("gfx.rotozoom.copy", n -> {
                        for (int i = 0; i < n; i++) {
                            result.blit(target, 0, 0);
                        }
                    });
                }
            }
            try (TrueTypeFont font = TrueTypeFont.open(ttf(), 24)) {
                Bench.time("ttf.draw", n -> {
                    for (int i = 0; i < n; i++) {
                        font.draw(screen, Java2d.TEXT, 10 + (i & 255), 10 + (i & 127), Color.fromRgb(0xffffff));
                    }
                });
            }
            int[] px = screenPixels();
            byte[] bytes = new byte[640 * 480 * 4];
            for (int i = 0; i < px.length; i++) {
                int v = px[i];
                bytes[i * 4] = (byte) v;
                bytes[i * 4 + 1] = (byte) (v >> 8);
                bytes[i * 4 + 2] = (byte) (v >> 16);
            }
            screen.setPixels(bytes);
            File out = File.createTempFile("zuvi-bench", ".png");
            out.deleteOnExit();
            Bench.time("png.save", n -> {
                for (int i = 0; i < n; i++) {
                    PNG.save(screen, out.getPath());
                }
            });
            Bench.report("png.bytes", out.length(), "bytes");
        }
        Main.SDLQuit();
    }
}
