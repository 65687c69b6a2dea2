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
 * spends on it: the stream that pads reads past the end of a file pads only a few kilobytes.
 */
class ImagePaddingTest {
    /** Far below the gigabyte such a header claims, far above what the VM itself adds. */
    static final long LIMIT_KB = 200 * 1024;

    @ParameterizedTest(name = "TGA type {0}, {1} bpp, {2}x{3}")
    @CsvSource({
        "2,  32, 16383, 16383", // uncompressed true colour: 1 GiB of rows
        "2,  24, 16383, 16383",
        "10, 32, 16383, 16383", // run-length encoded
        "10, 24, 16383, 8000",
        "3,  8,  16383, 16383", // grey
    })
    void aBareTgaHeaderClaimingAHugePictureTakesLittleMemory(int type, int bpp, int w, int h) throws Exception {
        Path tga = Files.createTempFile("huge", ".tga");
        try {
            ByteBuffer b = ByteBuffer.allocate(18).order(ByteOrder.LITTLE_ENDIAN);
            b.put((byte) 0).put((byte) 0).put((byte) type).putShort((short) 0).putShort((short) 0).put((byte) 0);
            b.putShort((short) 0).putShort((short) 0).putShort((short) w).putShort((short) h);
            b.put((byte) bpp).put((byte) (bpp == 32 ? 8 : 0));
            Files.write(tga, b.array());
            ChildJvm.Result r = ChildJvm.run(LoadOne.class.getName(), Map.of("SDL_VIDEODRIVER", "dummy"), 300,
                    tga.toString());
            assertEquals(0, r.exitCode, r.toString());
            String line = r.stdout.lines().filter(l -> l.startsWith("grew ")).findFirst().orElseThrow();
            long grewKb = Long.parseLong(line.split(" ")[1]);
            assertTrue(grewKb < LIMIT_KB, "peak resident memory grew by " + grewKb + " kB: " + r.stdout);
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
                int s = SDLImage.CreateFromFile(args[0]);
                outcome = "loaded";
                SDLSurface.freeSurface(s);
            } catch (RuntimeException e) {
                outcome = "refused";
            }
            long grew = peakKb() - before;
            Main.SDLQuit();
            // The load's trace line goes to the same output, through the C library's buffer.
            System.out.println("grew " + grew + " " + outcome);
        }
    }
}
