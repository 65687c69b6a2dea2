package sdl.ext.sdlimage;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.video.SDLSurface;
import zuvi.testing.ChildJvm;

/**
 * A short file whose header claims a huge picture costs no more memory than SDL_image's own loader
 * spends on it: the one stream that pads reads past the end of a file (used by every image loader,
 * font images included) pads only a few kilobytes, and a font image larger than a glyph strip is
 * refused before the font engine copies it.
 */
class ImagePaddingTest {
    /**
     * Far below what each header claims (at least five times as much), far above what the VM itself
     * adds while loading.
     */
    static final long LIMIT_KB = 24 * 1024;

    @ParameterizedTest(name = "{0}: TGA type {1}, {2} bpp, {3}x{4}")
    @CsvSource({
        "image, 2,  32, 8192,  4096", // uncompressed true colour: 128 MiB of rows
        "image, 2,  24, 16383, 2730",
        "image, 10, 32, 8192,  4096", // run-length encoded
        "image, 10, 24, 16383, 2730",
        "image, 3,  8,  16383, 8192", // grey
        "font,  10, 32, 8192,  4096", // a font image is refused before the engine copies it
        "font,  2,  32, 8192,  4096",
    })
    void aBareTgaHeaderClaimingAHugePictureTakesLittleMemory(String loader, int type, int bpp, int w, int h)
            throws Exception {
        assertTrue((long) w * h * (bpp / 8) >= 5 * LIMIT_KB * 1024, "the header claims five times the limit");
        Path tga = Files.createTempFile("huge", ".tga");
        try {
            ByteBuffer b = ByteBuffer.allocate(18).order(ByteOrder.LITTLE_ENDIAN);
            b.put((byte) 0).put((byte) 0).put((byte) type).putShort((short) 0).putShort((short) 0).put((byte) 0);
            b.putShort((short) 0).putShort((short) 0).putShort((short) w).putShort((short) h);
            b.put((byte) bpp).put((byte) (bpp == 32 ? 8 : 0));
            Files.write(tga, b.array());
            ChildJvm.Result r = ChildJvm.run(LoadOne.class.getName(), Map.of("SDL_VIDEODRIVER", "dummy"), 300,
                    loader, tga.toString());
            assertEquals(0, r.exitCode, r.toString());
            String line = r.stdout.lines().filter(l -> l.startsWith("grew ")).findFirst().orElseThrow();
            long grewKb = Long.parseLong(line.split(" ")[1]);
            assertTrue(grewKb < LIMIT_KB, "peak resident memory grew by " + grewKb + " kB: " + r.stdout);
            if (loader.equals("font")) {
                assertTrue(line.endsWith("refused: larger than any glyph strip"), line);
            }
        } finally {
            Files.delete(tga);
        }
    }

    /** Child: loads one image (or fails to) and prints how much the peak resident size grew. */
    public static final class LoadOne {
        static long peakKb() throws Exception {
            for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
                if (line.startsWith("VmHWM:")) {
                    return Long.parseLong(line.replaceAll("[^0-9]", ""));
                }
            }
            throw new IllegalStateException("no VmHWM");
        }

        public static void main(String[] args) throws Exception {
            Main.SDLInit(Main.SDL_INIT_VIDEO);
            long before = peakKb();
            String outcome;
            try {
                if (args[0].equals("font")) {
                    try (sdl.ext.sfont.Font f = sdl.ext.sfont.Font.load(args[1]);
                            SDLSurface target = sdl.video.Video.createRGBSurface(0, 64, 16, 32, 0xff0000, 0xff00,
                                    0xff, 0)) {
                        f.draw(target, "Hello", 0, 0); // the first draw copies the image for the target
                        outcome = "loaded";
                    }
                } else {
                    int s = SDLImage.CreateFromFile(args[1]);
                    outcome = "loaded";
                    SDLSurface.freeSurface(s);
                }
            } catch (RuntimeException e) {
                outcome = "refused" + (String.valueOf(e.getMessage()).contains("larger than any glyph strip")
                        ? ": larger than any glyph strip" : "");
            }
            long grew = peakKb() - before;
            Main.SDLQuit();
            // The load's trace line goes to the same output, through the C library's buffer.
            System.out.println("grew " + grew + " " + outcome);
        }
    }
}
