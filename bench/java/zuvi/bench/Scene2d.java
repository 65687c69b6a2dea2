package zuvi.bench;

import java.awt.Canvas;
import java.awt.Color;
import java.awt.Font;
import java.awt.Frame;
import java.awt.Graphics2D;
import java.awt.GraphicsConfiguration;
import java.awt.RenderingHints;
import java.awt.Toolkit;
import java.awt.Transparency;
import java.awt.image.BufferStrategy;
import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

/** The sprite scene in Java2D: a Frame with a BufferStrategy, 500 keyed sprites and a line of text. */
public final class Scene2d {
    private Scene2d() {}

    public static void run() throws Exception {
        int frames = Integer.parseInt(Bench.option("frames", "2000"));
        BufferedImage rgb = ImageIO.read(new File(Bench.option("fixtures", "."), "sprite.bmp"));
        Frame frame = new Frame("Zuvi bench: Java2D scene");
        Canvas canvas = new Canvas();
        canvas.setSize(640, 480);
        canvas.setIgnoreRepaint(true);
        frame.add(canvas);
        frame.setResizable(false);
        frame.pack();
        frame.setVisible(true);
        canvas.createBufferStrategy(2);
        BufferStrategy bs = canvas.getBufferStrategy();
        GraphicsConfiguration gc = canvas.getGraphicsConfiguration();
        BufferedImage sprite = gc.createCompatibleImage(32, 32, Transparency.BITMASK);
        Graphics2D sg = sprite.createGraphics();
        sg.drawImage(Java2d.keyedSprite(rgb), 0, 0, null);
        sg.dispose();
        int height = Java2d.fontPixelHeight();
        Color bg = new Color(16, 24, 48);
        Toolkit tk = Toolkit.getDefaultToolkit();
        Graphics2D tg = Java2d.textGraphics(new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB), height);
        Font font = tg.getFont();
        RenderingHints hints = (RenderingHints) tg.getRenderingHints().clone();
        tg.dispose();

        int warm = 60;
        long t0 = 0;
        for (int f = 0; f < warm + frames; f++) {
            if (f == warm) {
                t0 = System.nanoTime();
            }
            Graphics2D g = (Graphics2D) bs.getDrawGraphics();
            g.setColor(bg);
            g.fillRect(0, 0, 640, 480);
            for (int k = 0; k < 500; k++) {
                g.drawImage(sprite, (k * 53 + f * 3) % 608, (k * 97 + f * 2) % 448, null);
            }
            g.setFont(font);
            g.setRenderingHints(hints);
            g.setColor(Color.WHITE);
            g.drawString(Java2d.TEXT, 10, 10 + height);
            g.dispose();
            bs.show();
            tk.sync();
        }
        double secs = (System.nanoTime() - t0) / 1e9;
        Bench.report("scene.fps", frames / secs, "fps");
        frame.dispose();
    }
}
