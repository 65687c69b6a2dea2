package zuvi.bench;

import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

/** The sprite scene in Java2D drawn into a BufferedImage, nothing presented (the off-screen peer). */
public final class Scene2dImage {
    private Scene2dImage() {}

    public static void run() throws Exception {
        int frames = Integer.parseInt(Bench.option("frames", "2000"));
        BufferedImage rgb = ImageIO.read(new File(Bench.option("fixtures", "."), "sprite.bmp"));
        BufferedImage screen = new BufferedImage(640, 480, BufferedImage.TYPE_INT_RGB);
        BufferedImage sprite = Java2d.keyedSprite(rgb);
        int height = Java2d.fontPixelHeight();
        Graphics2D g = Java2d.textGraphics(screen, height);
        Font font = g.getFont();
        RenderingHints hints = (RenderingHints) g.getRenderingHints().clone();
        Color bg = new Color(16, 24, 48);
        int warm = 60;
        long t0 = 0;
        for (int f = 0; f < warm + frames; f++) {
            if (f == warm) {
                t0 = System.nanoTime();
            }
            g.setColor(bg);
            g.fillRect(0, 0, 640, 480);
            for (int k = 0; k < 500; k++) {
                g.drawImage(sprite, (k * 53 + f * 3) % 608, (k * 97 + f * 2) % 448, null);
            }
            g.setFont(font);
            g.setRenderingHints(hints);
            g.setColor(Color.WHITE);
            g.drawString(Java2d.TEXT, 10, 10 + height);
        }
        double secs = (System.nanoTime() - t0) / 1e9;
        Bench.report("scene.fps", frames / secs, "fps");
        g.dispose();
    }
}
