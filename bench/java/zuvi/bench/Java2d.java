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
 * Text uses a font of the same pixel height as the bitmap font, antialiasing off.
 */
public final class Java2d {
    /** The 20-character line every text benchmark draws. */
    static final String TEXT = "Zuvi draws 20 chars!";

    private Java2d() {}

    /** Pixel height of the bitmap font image (its glyph height), or 16 without one. */
    static int fontPixelHeight() throws IOException {
        String font = Bench.option("font", "");
        if (font.isEmpty() || !new File(font).isFile()) {
            return 16;
        }
        BufferedImage img = ImageIO.read(new File(font));
        return img == null ? 16 : img.getHeight();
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
