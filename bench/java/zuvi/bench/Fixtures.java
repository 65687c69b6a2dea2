package zuvi.bench;

import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.Random;
import javax.imageio.ImageIO;

/**
 * Writes the benchmark inputs into the fixtures directory: the 32 x 32 sprite (magenta is its key
 * colour), a strip of glyph cells for the C scene, a 1024 x 1024 PNG and a 10-second WAV.
 */
public final class Fixtures {
    private Fixtures() {}

    public static void run() throws IOException {
        File dir = new File(Bench.option("fixtures", "."));
        if (!dir.isDirectory() && !dir.mkdirs()) {
            throw new IOException("cannot make " + dir);
        }
        ImageIO.write(sprite(), "bmp", new File(dir, "sprite.bmp"));
        ImageIO.write(glyphStrip(16), "bmp", new File(dir, "glyphs.bmp"));
        ImageIO.write(noise(1024), "png", new File(dir, "noise-1024.png"));
        writeWav(new File(dir, "tone-10s.wav"), 22050, 10);
    }

    /** A ball on the key colour, in 24-bit RGB as a game's sprite sheet would be. */
    static BufferedImage sprite() {
        BufferedImage img = new BufferedImage(32, 32, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                double dx = x - 15.5;
                double dy = y - 15.5;
                boolean in = dx * dx + dy * dy < 15 * 15;
                img.setRGB(x, y, in ? (0x20 + x * 6) << 16 | (0x40 + y * 5) << 8 | 0xc0 : 0xff00ff);
            }
        }
        return img;
    }

    /** The 95 printable ASCII characters, one cell of width height/2 each, white on black. */
    static BufferedImage glyphStrip(int height) {
        int cell = height / 2;
        BufferedImage img = new BufferedImage(cell * 95, height, BufferedImage.TYPE_INT_RGB);
        Graphics2D g = img.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_OFF);
        g.setFont(new Font(Font.MONOSPACED, Font.PLAIN, height));
        g.setColor(Color.WHITE);
        for (int c = 33; c < 127; c++) {
            g.drawString(String.valueOf((char) c), (c - 32) * cell, height - 3);
        }
        g.dispose();
        return img;
    }

    /** Random pixels: the worst case for the PNG decoder's inflate. */
    static BufferedImage noise(int size) {
        BufferedImage img = new BufferedImage(size, size, BufferedImage.TYPE_INT_RGB);
        Random r = new Random(1234);
        for (int y = 0; y < size; y++) {
            for (int x = 0; x < size; x++) {
                img.setRGB(x, y, r.nextInt(0x1000000));
            }
        }
        return img;
    }

    /** A mono 16-bit PCM sine of the given length (converted to 44.1 kHz stereo by the benchmarks). */
    static void writeWav(File file, int rate, int seconds) throws IOException {
        int samples = rate * seconds;
        ByteBuffer b = ByteBuffer.allocate(44 + samples * 2).order(ByteOrder.LITTLE_ENDIAN);
        b.put("RIFF".getBytes()).putInt(36 + samples * 2).put("WAVE".getBytes());
        b.put("fmt ".getBytes()).putInt(16).putShort((short) 1).putShort((short) 1);
        b.putInt(rate).putInt(rate * 2).putShort((short) 2).putShort((short) 16);
        b.put("data".getBytes()).putInt(samples * 2);
        for (int i = 0; i < samples; i++) {
            b.putShort((short) (Math.sin(i * 2 * Math.PI * 440 / rate) * 12000));
        }
        try (OutputStream o = new FileOutputStream(file)) {
            o.write(b.array());
        }
    }
}
