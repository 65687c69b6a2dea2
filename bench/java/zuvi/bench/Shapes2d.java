package zuvi.bench;

import java.awt.AlphaComposite;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.AffineTransform;
import java.awt.geom.Line2D;
import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

/**
 * Java2D drawing what {@link Shapes} draws, antialiased, onto a 640 x 480 BufferedImage; rotozoom as
 * drawImage with the same transform and bilinear interpolation; text with the same TrueType file.
 */
public final class Shapes2d {
    private Shapes2d() {}

    static Graphics2D antialiased(BufferedImage img) {
        Graphics2D g = img.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.setColor(Color.WHITE);
        g.setStroke(new BasicStroke(1f));
        return g;
    }

    public static void run() throws Exception {
        BufferedImage screen = new BufferedImage(640, 480, BufferedImage.TYPE_INT_RGB);
        Graphics2D g = antialiased(screen);
        int[][] lines = Shapes.lines();
        Line2D.Float line = new Line2D.Float();
        Bench.time("java2d.aaline", n -> {
            for (int i = 0; i < n; i++) {
                int[] l = lines[i & 63];
                line.setLine(l[0], l[1], l[2], l[3]);
                g.draw(line);
            }
        });
        Bench.time("java2d.filledCircle", n -> {
            for (int i = 0; i < n; i++) {
                g.fillOval(200 + (i & 63) * 4 - 40, 200, 81, 81);
            }
        });
        int[][] star = Shapes.star();
        Bench.time("java2d.filledPolygon", n -> {
            for (int i = 0; i < n; i++) {
                g.fillPolygon(star[0], star[1], 10);
            }
        });
        BufferedImage sprite = new BufferedImage(256, 256, BufferedImage.TYPE_INT_ARGB);
        Graphics2D sg = sprite.createGraphics();
        for (int i = 0; i < 16; i++) {
            sg.setColor(new Color(i * 16, 255 - i * 16, 128));
            sg.fillRect(i * 16, 0, 16, 256);
        }
        sg.setColor(new Color(255, 255, 0, 200));
        sg.fillOval(38, 38, 181, 181);
        sg.dispose();
        // The same size of result as SDL_gfx's: the rotated, scaled bounding box.
        double a = Math.toRadians(30), s = 1.5;
        int side = (int) Math.ceil(256 * s * (Math.abs(Math.cos(a)) + Math.abs(Math.sin(a))));
        BufferedImage turned = new BufferedImage(side, side, BufferedImage.TYPE_INT_ARGB);
        Graphics2D tg = turned.createGraphics();
        tg.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
        AffineTransform t = new AffineTransform();
        t.translate(side / 2.0, side / 2.0);
        t.rotate(-a);
        t.scale(s, s);
        t.translate(-128, -128);
        Bench.time("java2d.rotozoom", n -> {
            for (int i = 0; i < n; i++) {
                tg.setComposite(AlphaComposite.Src);
                tg.drawImage(sprite, t, null);
            }
        });
        Font font = Font.createFont(Font.TRUETYPE_FONT, new File(Shapes.ttf())).deriveFont(24f);
        g.setFont(font);
        Bench.time("java2d.drawString.aa", n -> {
            for (int i = 0; i < n; i++) {
                g.drawString(Java2d.TEXT, 10 + (i & 255), 30 + (i & 127));
            }
        });
        int[] px = Shapes.screenPixels();
        screen.setRGB(0, 0, 640, 480, px, 0, 640);
        File out = File.createTempFile("zuvi-bench2d", ".png");
        out.deleteOnExit();
        Bench.time("java2d.png.save", n -> {
            for (int i = 0; i < n; i++) {
                ImageIO.write(screen, "png", out);
            }
        });
        Bench.report("java2d.png.bytes", out.length(), "bytes");
    }
}
