package sdl.ext.sfont;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/** A font image read with Java's own decoder: the marker runs and glyph advances, as a test oracle. */
final class FontImage {
    final BufferedImage image;
    final List<int[]> runs = new ArrayList<>();

    FontImage(Path file) throws IOException {
        image = ImageIO.read(file.toFile());
        int w = image.getWidth();
        for (int x = 0; x < w; x++) {
            if (!marker(x)) {
                continue;
            }
            int s = x;
            while (x < w - 1 && marker(x)) {
                x++;
            }
            runs.add(new int[] {s, x});
        }
    }

    private boolean marker(int x) {
        return (image.getRGB(x, 0) & 0xffffff) == 0xff00ff;
    }

    int height() {
        return image.getHeight();
    }

    /** How far c moves the pen: the space as far as "!". */
    int advance(char c) {
        int k = c == ' ' ? 0 : c - 33;
        return runs.get(k + 1)[0] - runs.get(k)[1];
    }

    int width(String text) {
        return text.chars().map(c -> advance((char) c)).sum();
    }

    /** Column where glyph c's own pixels start (the end of the run before it). */
    int glyphStart(char c) {
        return runs.get(c - 33)[1];
    }
}
