package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static zuvi.testing.Masks.R;
import static zuvi.testing.Masks.G;
import static zuvi.testing.Masks.B;

import java.nio.file.Path;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.ChildJvm;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.WithSdl;

@WithSdl(Main.SDL_INIT_VIDEO)
class SurfaceLifecycleTest {
    static String fixture(String name) {
        return TestLib.fixture("video/" + name).toString();
    }

    @Test
    void bitmapLoadsWithItsSizeAndSavesBackToTheSamePixels(@TempDir Path dir) {
        int before = Registry.liveCount(Registry.SURFACE);
        int h = SDLSurface.loadFromBitmap(fixture("sail.bmp"));
        SDLSurface mirror = new SDLSurface(h);
        assertEquals(147, mirror.width());
        assertEquals(105, mirror.height());
        assertEquals(148, mirror.pitch(), "8-bit rows padded to 4 bytes");
        byte[] original = mirror.pixels();

        String out = dir.resolve("copy.bmp").toString();
        assertEquals(0, SDLSurface.SDLSaveBMP(h, out));
        try (SDLSurface copy = SDLSurface.fromBitmap(out)) {
            assertEquals(147, copy.width());
            assertArrayEquals(original, copy.pixels());
        }
        mirror.close();
        assertEquals(before, Registry.liveCount(Registry.SURFACE), "both records freed");
    }

    @Test
    void missingOrBrokenBitmapRaisesAndLeavesNoRecord(@TempDir Path dir) throws Exception {
        Path junk = dir.resolve("junk.bmp");
        java.nio.file.Files.write(junk, new byte[] {'B', 'M', 1, 2, 3});
        int before = Registry.liveCount(Registry.ALL);
        for (String path : new String[] {"/no/such/file.bmp", junk.toString(), fixture("")}) {
            RuntimeException e = assertThrows(RuntimeException.class, () -> SDLSurface.loadFromBitmap(path));
            assertEquals("cannot load bmp", e.getMessage());
        }
        assertEquals(before, Registry.liveCount(Registry.ALL));
    }

    @Test
    void loadSurfaceMirrorsFlagsSizeAndPitch() {
        int h = Video.SDLCreateRGBSurface(SDLSurface.SDL_SRCALPHA, 640, 480, 32, R, G, B, 0xff000000);
        SDLSurface s = new SDLSurface(h);
        assertEquals(640, s.m_Width);
        assertEquals(480, s.m_Height);
        assertEquals(2560, s.m_Pitch);
        assertTrue((s.m_Flags & SDLSurface.SDL_SRCALPHA) != 0, "flags mirrored");
        s.close();
    }

    @Test
    void pitchAbove32767ReadsNegativeInTheMirror() {
        try (SDLSurface s = Video.createRGBSurface(0, 9000, 2, 32, R, G, B, 0)) {
            assertEquals((short) 36000, s.m_Pitch);
            assertEquals(36000, s.pitch(), "the getter gives the unsigned pitch");
        }
    }

    @Test
    void pixelFormatHandleIsStableAndDiesWithItsSurface() {
        int before = Registry.liveCount(Registry.PIXEL_FORMAT);
        int h = Video.SDLCreateRGBSurface(0, 8, 8, 32, R, G, B, 0);
        int f = SDLSurface.getPixelFormatHandle(h);
        assertNotEquals(0, f);
        assertEquals(f, SDLSurface.getPixelFormatHandle(h), "same format, same handle");
        assertEquals(0x00ff0000, SDLSurface.SDLMapRGB(f, (byte) -1, (byte) 0, (byte) 0));
        SDLSurface.freeSurface(h);
        assertEquals(before, Registry.liveCount(Registry.PIXEL_FORMAT));
        RuntimeException e = assertThrows(RuntimeException.class,
                () -> SDLSurface.SDLMapRGB(f, (byte) 1, (byte) 2, (byte) 3));
        assertEquals("Pixel format handle is NULL!", e.getMessage(), "the dead format is refused");
    }

    @Test
    void objectFaceRefusesUseAfterCloseAndFailedCreation() {
        SDLSurface s = Video.createRGBSurface(0, 4, 4, 32, R, G, B, 0);
        s.close();
        s.close();
        assertThrows(IllegalStateException.class, s::pixels);
        assertThrows(SDLException.class, () -> Video.createRGBSurface(0, 20000, 4, 32, R, G, B, 0),
                "a width SDL refuses");
        assertThrows(RuntimeException.class, () -> SDLSurface.fromBitmap("/no/such.bmp"));
    }
}
