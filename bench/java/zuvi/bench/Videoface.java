// needs: sdl.video.SpriteBatch sdl.video.Video sdl.video.SDLSurface
package zuvi.bench;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.SpriteBatch;
import sdl.video.Video;

/**
 * The video face against C doing the same work in this process, side by side in interleaved rounds:
 * struct reads against mirrors with cached field IDs, a batch of 500 sprites against a C loop of
 * SDL_BlitSurface, pixel exchange against memcpy, and (group videofacex11, on Xvfb) UpdateRects.
 * Prints a table of per-round ratios (median, min, max) on standard error.
 */
public final class Videoface {
    static final int SPRITES = 500;
    static final int FRAME = 640 * 480 * 4;
    static final int RECTS = 100;

    /** The kind of sprite the C side holds now, -1 for none. */
    private static int cSprite = -1;

    private Videoface() {}

    record Pair(String label, Bench.Op face, Bench.Op reference, String goal, double limit) {}

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        SDLSurface screen = Video.setVideoMode(640, 480, 32, 0);
        List<Pair> pairs = new ArrayList<>();
        CachedPixelFormatMirror pfRef = new CachedPixelFormatMirror();
        pairs.add(new Pair("pixel format read, face vs cached field IDs", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                s += screen.pixelFormat().getRMask();
            }
            Bench.sink = s;
        }, n -> {
            for (int i = 0; i < n; i++) {
                pfRef.load();
            }
        }, "≥ 1×", 1.0));
        CachedVideoInfoMirror viRef = new CachedVideoInfoMirror();
        pairs.add(new Pair("video info read (with its format), face vs cached field IDs", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                s += Video.videoInfo().getCurrentWidth();
            }
            Bench.sink = s;
        }, n -> {
            for (int i = 0; i < n; i++) {
                viRef.load();
            }
        }, "≥ 1×", 1.0));
        String[] kinds = {"opaque", "colour key", "colour key + RLE"};
        for (int k = 0; k < kinds.length; k++) {
            int keyed = k;
            SDLSurface sprite = Video.createRGBSurface(0, 32, 32, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
            sprite.fillPixel(0x00ff00ff);
            sprite.fillPixel(4, 4, 24, 24, 0x003080c0);
            if (keyed > 0) {
                sprite.setColorKey(SDLSurface.SDL_SRCCOLORKEY | (keyed == 2 ? SDLSurface.SDL_RLEACCEL : 0), 0x00ff00ff);
            }
            SpriteBatch batch = new SpriteBatch(SPRITES);
            for (int i = 0; i < SPRITES; i++) {
                batch.add((i * 37) % 600, (i * 23) % 440, 32, 32);
            }
            pairs.add(new Pair("500 sprites, SpriteBatch vs a C loop of SDL_BlitSurface (" + kinds[k] + ")", n -> {
                for (int i = 0; i < n; i++) {
                    batch.draw(sprite, screen);
                }
            }, n -> {
                if (cSprite != keyed) {
                    VideoRef.makeSprite(keyed);
                    cSprite = keyed;
                }
                Bench.sink = VideoRef.blitFrames(SPRITES, n);
            }, "≥ 1.0×", 1.0));
        }
        SDLSurface frame = Video.createRGBSurface(0, 640, 480, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
        byte[] bytes = new byte[FRAME];
        Arrays.fill(bytes, (byte) 7);
        Bench.Op setPixels = n -> {
            for (int i = 0; i < n; i++) {
                frame.setPixels(bytes);
            }
        };
        Bench.Op readPixels = n -> {
            for (int i = 0; i < n; i++) {
                frame.readPixels(bytes);
            }
        };
        pairs.add(new Pair("setPixels 640x480x4 vs memcpy of filled buffers", setPixels,
                n -> VideoRef.memcpyFilled(FRAME, n), "≥ 0.95×", 0.95));
        pairs.add(new Pair("readPixels 640x480x4 vs memcpy of filled buffers", readPixels,
                n -> VideoRef.memcpyFilled(FRAME, n), "≥ 0.95×", 0.95));
        pairs.add(new Pair("setPixels 640x480x4 vs memcpy from never-written memory (NativeRef)", setPixels,
                n -> NativeRef.memcpyLoop(FRAME, n), "—", 0));
        table(pairs);
        Main.SDLQuit();
    }

    /** UpdateRects on the X server: the face's one call against C's one call. */
    static void runX11() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        SDLSurface screen = Video.setVideoMode(640, 480, 32, 0);
        int[] rects = new int[RECTS * 4];
        for (int i = 0; i < RECTS; i++) {
            rects[4 * i] = (i * 37) % 600;
            rects[4 * i + 1] = (i * 23) % 440;
            rects[4 * i + 2] = 32;
            rects[4 * i + 3] = 32;
        }
        List<Pair> pairs = new ArrayList<>();
        pairs.add(new Pair("100 rectangles, updateRects vs SDL_UpdateRects (Xvfb)", n -> {
            for (int i = 0; i < n; i++) {
                screen.updateRects(rects, RECTS);
            }
        }, n -> VideoRef.updateFrames(RECTS, n), "≥ 0.95×", 0.95));
        pairs.add(new Pair("100 rectangles, 100 fixed updateRect calls vs SDL_UpdateRects (Xvfb)", n -> {
            int h = screen.handle();
            for (int i = 0; i < n; i++) {
                for (int k = 0; k < RECTS; k++) {
                    SDLSurface.updateRect(h, rects[4 * k], rects[4 * k + 1], 32, 32);
                }
            }
        }, n -> VideoRef.updateFrames(RECTS, n), "—", 0));
        table(pairs);
        Main.SDLQuit();
    }

    static void table(List<Pair> pairs) throws Exception {
        int rounds = Integer.parseInt(Bench.option("rounds", "5"));
        double[][] ratio = new double[pairs.size()][rounds];
        double[][] face = new double[pairs.size()][rounds];
        double[][] ref = new double[pairs.size()][rounds];
        for (int r = 0; r < rounds; r++) {
            for (int p = 0; p < pairs.size(); p++) {
                Pair pair = pairs.get(p);
                // Alternate which side goes first.
                if (r % 2 == 0) {
                    face[p][r] = Bench.measure(pair.face);
                    ref[p][r] = Bench.measure(pair.reference);
                } else {
                    ref[p][r] = Bench.measure(pair.reference);
                    face[p][r] = Bench.measure(pair.face);
                }
                ratio[p][r] = ref[p][r] / face[p][r];
            }
        }
        StringBuilder b = new StringBuilder();
        b.append("| path | face (median) | reference (median) | ratio median | min | max | goal | met |\n");
        b.append("|---|---|---|---|---|---|---|---|\n");
        for (int p = 0; p < pairs.size(); p++) {
            Pair pair = pairs.get(p);
            double m = median(ratio[p]);
            double[] sorted = ratio[p].clone();
            Arrays.sort(sorted);
            b.append(String.format(Locale.ROOT, "| %s | %.1f ns | %.1f ns | %.2f× | %.2f× | %.2f× | %s | %s |%n",
                    pair.label, median(face[p]), median(ref[p]), m, sorted[0], sorted[sorted.length - 1], pair.goal,
                    pair.limit == 0 ? "—" : m >= pair.limit ? "yes" : "NO"));
        }
        System.err.print(b);
        System.err.flush();
        Bench.report("videoface.table", pairs.size(), "rows");
    }

    static double median(double[] v) {
        double[] s = v.clone();
        Arrays.sort(s);
        return s[s.length / 2];
    }
}
