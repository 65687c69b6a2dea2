package zuvi.bench;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.Transparency;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/**
 * The peer a Java developer would pick instead of Zuvi: Java2D onto a 640 x 480 BufferedImage.
 * Text uses a font whose capital letters are as tall as the bitmap font's, antialiasing off.
 */
public final class Java2d {
    /** The 20-character line every text benchmark draws. */
    static final String TEXT = "Zuvi draws 20 chars!";

    private Java2d() {}

    /**
     * The Java2D font size (pixels, identity transform) whose capital H has as many rows of ink as
     * the bitmap font's, or 16 without a font. A font image's height counts its marker row and the
     * room above and below the letters: sans24.bmp is 30 pixels high, its capitals 17 rows.
     */
    static int fontPixelHeight() throws IOException {
        int cap = bitmapCapHeight();
        if (cap <= 0) {
            return 16;
        }
        // Several sizes may round to the same height: the middle one of those closest.
        int first = 16;
        int last = 16;
        int bestDiff = Integer.MAX_VALUE;
        for (int size = 6; size <= 96; size++) {
            int diff = Math.abs(java2dCapHeight(size) - cap);
            if (diff < bestDiff) {
                first = size;
                last = size;
                bestDiff = diff;
            } else if (diff == bestDiff && last == size - 1) {
                last = size;
            }
        }
        return (first + last) / 2;
    }

    /** Rows of ink of the capital H in the bitmap font named by --font, or 0 without one. */
    static int bitmapCapHeight() throws IOException {
        String font = Bench.option("font", "");
        if (font.isEmpty() || !new File(font).isFile()) {
            return 0;
        }
        BufferedImage img = ImageIO.read(new File(font));
        if (img == null || img.getHeight() < 2) {
            return 0;
        }
        // Marker runs along row 0 separate the glyphs from "!" on; the key is the bottom-left pixel.
        java.util.List<int[]> runs = new java.util.ArrayList<>();
        for (int x = 0; x < img.getWidth(); x++) {
            if ((img.getRGB(x, 0) & 0xffffff) != 0xff00ff) {
                continue;
            }
            int start = x;
            while (x + 1 < img.getWidth() && (img.getRGB(x + 1, 0) & 0xffffff) == 0xff00ff) {
                x++;
            }
            runs.add(new int[] {start, x});
        }
        int k = 'H' - 33;
        if (k + 1 >= runs.size()) {
            return 0;
        }
        int x0 = (runs.get(k)[0] + runs.get(k)[1]) / 2;
        int x1 = (runs.get(k + 1)[0] + runs.get(k + 1)[1]) / 2;
        int key = img.getRGB(0, img.getHeight() - 1);
        int top = -1;
        int bottom = -1;
        for (int y = 1; y < img.getHeight(); y++) {
            for (int x = x0; x < x1; x++) {
                if (img.getRGB(x, y) != key) {
                    if (top < 0) {
                        top = y;
                    }
                    bottom = y;
                    break;
                }
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    }

    /** Rows of ink of the capital H drawn by textGraphics at this size. */
    static int java2dCapHeight(int size) {
        BufferedImage img = new BufferedImage(2 * size, 2 * size, BufferedImage.TYPE_INT_RGB);
        Graphics2D g = textGraphics(img, size);
        g.drawString("H", 2, (int) (1.5 * size));
        g.dispose();
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < img.getHeight(); y++) {
            for (int x = 0; x < img.getWidth(); x++) {
                if ((img.getRGB(x, y) & 0xffffff) != 0) {
                    if (top < 0) {
                        top = y;
                    }
                    bottom = y;
                    break;
                }
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    }

    static Graphics2D textGraphics(BufferedImage target, int pixelHeight) {
        Graphics2D g = target.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_OFF);
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_OFF);
        g.setFont(new Font(Font.SANS_SERIF, Font.PLAIN, pixelHeight));
        g.setColor(Color.WHITE);
        return g;
    }

    /** The sprite with its key colour made transparent, as Java2D wants colour-keyed images. */
    static BufferedImage keyedSprite(BufferedImage rgb) {
        BufferedImage argb = new BufferedImage(rgb.getWidth(), rgb.getHeight(), BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < rgb.getHeight(); y++) {
            for (int x = 0; x < rgb.getWidth(); x++) {
                int p = rgb.getRGB(x, y) & 0xffffff;
                argb.setRGB(x, y, p == 0xff00ff ? 0 : 0xff000000 | p);
            }
        }
        return argb;
    }

    public static void run() throws Exception {
        BufferedImage screen = new BufferedImage(640, 480, BufferedImage.TYPE_INT_RGB);
        int height = fontPixelHeight();
        Bench.report("java2d.fontSize", height, "px");
        Bench.report("java2d.capHeight", java2dCapHeight(height), "rows");
        Bench.report("bitmap.capHeight", bitmapCapHeight(), "rows");
        Graphics2D g = textGraphics(screen, height);
        FontMetrics fm = g.getFontMetrics();
        Bench.time("java2d.drawString", n -> {
            for (int i = 0; i < n; i++) {
                g.drawString(TEXT, (i * 37) % 560, 20 + (i * 23) % 440);
            }
        });
        Bench.time("java2d.stringWidth", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                s += fm.stringWidth(TEXT);
            }
            Bench.sink = s;
        });

        BufferedImage opaque = Fixtures.sprite();
        Bench.time("java2d.drawImage.opaque", n -> {
            for (int i = 0; i < n; i++) {
                g.drawImage(opaque, (i * 37) % 600, (i * 23) % 440, null);
            }
        });
        BufferedImage keyed = screen.createGraphics().getDeviceConfiguration()
                .createCompatibleImage(32, 32, Transparency.BITMASK);
        Graphics2D kg = keyed.createGraphics();
        kg.drawImage(keyedSprite(opaque), 0, 0, null);
        kg.dispose();
        Bench.time("java2d.drawImage.keyed", n -> {
            for (int i = 0; i < n; i++) {
                g.drawImage(keyed, (i * 37) % 600, (i * 23) % 440, null);
            }
        });
        g.dispose();
    }
}
