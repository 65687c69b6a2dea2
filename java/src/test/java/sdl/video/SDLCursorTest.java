package sdl.video;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.Map;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import zuvi.testing.ChildJvm;
import zuvi.testing.Registry;

/** Cursors on the dummy video driver: creation, the mirror, bitmaps, the current cursor, lifetimes. */
class SDLCursorTest {
    private static final byte[] DATA = pattern(32, 7);
    private static final byte[] MASK = pattern(32, 13);
    /** SDL keeps every data pixel inside the mask: the stored mask is mask | data. */
    private static final byte[] STORED_MASK = or(MASK, DATA);

    static byte[] or(byte[] a, byte[] b) {
        byte[] r = new byte[a.length];
        for (int i = 0; i < a.length; i++) {
            r[i] = (byte) (a[i] | b[i]);
        }
        return r;
    }

    static byte[] pattern(int n, int step) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) (i * step + 1);
        }
        return b;
    }

    @BeforeEach
    void start() {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
    }

    @AfterEach
    void stop() {
        Main.SDLQuit();
        assertEquals(0, Registry.liveCount(Registry.CURSOR), "cursor handles die with video");
        assertEquals(0, Registry.liveCount(Registry.CURSOR_BITMAP), "bitmap handles die with their cursor");
    }

    private static SDLCursor mirror(int handle) {
        SDLCursor c = new SDLCursor(handle);
        return c;
    }

    @Test
    void sixteenBySixteenCursorRoundTrips() {
        int h = Video.SDLCreateCursor(DATA, MASK, 16, 16, 0, 0);
        assertNotEquals(0, h);
        SDLCursor c = mirror(h);
        assertEquals(16, c.m_AreaW);
        assertEquals(16, c.m_AreaH);
        assertEquals(0, c.m_HotX);
        assertEquals(0, c.m_HotY);
        assertNotEquals(0, c.m_HandleData);
        assertNotEquals(0, c.m_HandleMask);
        assertNotEquals(c.m_HandleData, c.m_HandleMask);
        byte[] data = new byte[32];
        SDLCursor.loadMaskOrData(c.m_HandleData, data);
        assertArrayEquals(DATA, data);
        byte[] mask = new byte[32];
        SDLCursor.loadMaskOrData(c.m_HandleMask, mask);
        assertArrayEquals(STORED_MASK, mask);
        assertArrayEquals(DATA, c.data(), "the Java face reads the same bytes");
        c.close();
    }

    @Test
    void hotSpotAndSizeReachTheMirror() {
        byte[] d = pattern(4 * 24, 3);
        int h = Video.SDLCreateCursor(d, d, 32, 24, 31, 23);
        SDLCursor c = mirror(h);
        assertEquals(32, c.getWidth());
        assertEquals(24, c.getHeight());
        assertEquals(31, c.getHotX());
        assertEquals(23, c.getHotY());
        assertArrayEquals(d, c.mask());
        c.close();
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({
        "hot x outside, 32, 32, 16, 16, 16, 0",
        "hot y outside, 32, 32, 16, 16, 0, 16",
        "negative hot spot, 32, 32, 16, 16, -1, 0",
        "data one byte short, 31, 32, 16, 16, 0, 0",
        "mask one byte short, 32, 31, 16, 16, 0, 0",
        "width rounded up needs more bytes, 16, 16, 12, 16, 0, 0",
        "zero width, 32, 32, 0, 16, 0, 0",
        "negative height, 32, 32, 16, -16, 0, 0",
    })
    void refusedCursorsGiveZeroAndLeaveNothing(String what, int dataLen, int maskLen, int w, int h, int hx, int hy) {
        int before = Registry.liveCount(Registry.CURSOR);
        assertEquals(0, Video.SDLCreateCursor(new byte[dataLen], new byte[maskLen], w, h, hx, hy), what);
        assertEquals(before, Registry.liveCount(Registry.CURSOR));
    }

    @Test
    void nullBitmapsAreRefused() {
        assertEquals(0, Video.SDLCreateCursor(null, MASK, 16, 16, 0, 0));
        assertEquals(0, Video.SDLCreateCursor(DATA, null, 16, 16, 0, 0));
    }

    @Test
    void longerBitmapsAreAccepted() {
        int h = Video.SDLCreateCursor(Arrays.copyOf(DATA, 100), MASK, 16, 16, 0, 0);
        assertNotEquals(0, h);
        assertArrayEquals(DATA, mirror(h).data(), "only the cursor's own bytes are used");
        SDLCursor.SDLFreeCursor(h);
    }

    @Test
    void bitmapCopyStopsAtTheBitmapsEnd() {
        SDLCursor c = mirror(Video.SDLCreateCursor(DATA, MASK, 16, 16, 0, 0));
        byte[] longer = new byte[40];
        Arrays.fill(longer, (byte) 0x55);
        SDLCursor.loadMaskOrData(c.m_HandleData, longer);
        assertArrayEquals(DATA, Arrays.copyOf(longer, 32));
        for (int i = 32; i < 40; i++) {
            assertEquals(0x55, longer[i], "byte " + i + " past the bitmap is untouched");
        }
        byte[] shorter = new byte[10];
        SDLCursor.loadMaskOrData(c.m_HandleMask, shorter);
        assertArrayEquals(Arrays.copyOf(STORED_MASK, 10), shorter);
        SDLCursor.loadMaskOrData(c.m_HandleMask, null);
        c.close();
    }

    @Test
    void deadHandlesLeaveTheMirrorAlone() {
        int freed = Video.SDLCreateCursor(DATA, MASK, 16, 16, 0, 0);
        SDLCursor.SDLFreeCursor(freed);
        SDLCursor c = mirror(Video.SDLCreateCursor(DATA, MASK, 16, 16, 3, 4));
        for (int h : new int[] {0, -1, freed, c.m_HandleData, 0x7fffffff}) {
            c.m_HotX = 101;
            c.m_AreaW = 102;
            c.m_HandleData = 103;
            c.m_HandleWMCursor = 104;
            c.LoadCursor(h);
            assertEquals(101, c.m_HotX, "handle " + h);
            assertEquals(102, c.m_AreaW);
            assertEquals(103, c.m_HandleData);
            assertEquals(104, c.m_HandleWMCursor);
            SDLCursor.SDLSetCursor(h);
            SDLCursor.SDLFreeCursor(h);
        }
        c.close();
    }

    @Test
    void bitmapHandlesDieWithTheirCursor() {
        int h = Video.SDLCreateCursor(DATA, MASK, 16, 16, 0, 0);
        SDLCursor c = mirror(h);
        int data = c.m_HandleData;
        c.close();
        byte[] after = new byte[32];
        Arrays.fill(after, (byte) 9);
        SDLCursor.loadMaskOrData(data, after);
        byte[] nines = new byte[32];
        Arrays.fill(nines, (byte) 9);
        assertArrayEquals(nines, after, "a dead bitmap handle copies nothing");
        assertEquals(0, Registry.liveCount(Registry.CURSOR_BITMAP));
    }

    @Test
    void currentCursorIsKeptUntilAnotherIsSet() {
        int standard = Video.SDLGetCursor();
        assertNotEquals(0, standard, "SDL has a default cursor once video runs");
        assertEquals(standard, Video.SDLGetCursor(), "the same cursor gives the same handle");
        int mine = Video.SDLCreateCursor(DATA, MASK, 16, 16, 0, 0);
        SDLCursor.SDLSetCursor(mine);
        assertEquals(mine, Video.SDLGetCursor());
        SDLCursor.SDLFreeCursor(mine);
        assertEquals(mine, Video.SDLGetCursor(), "SDL does not free the cursor in use");
        SDLCursor m = new SDLCursor(mine);
        assertEquals(16, m.getWidth(), "its handle still works");
        SDLCursor.SDLSetCursor(standard);
        SDLCursor.SDLFreeCursor(standard);
        assertEquals(standard, Video.SDLGetCursor(), "SDL's own cursor is never freed");
        SDLCursor.SDLFreeCursor(mine);
        m.m_HotX = 77;
        m.LoadCursor(mine);
        assertEquals(77, m.m_HotX, "freed once it is no longer in use");
    }

    @Test
    void showCursorReportsThePreviousState() {
        assertEquals(1, Video.SDLShowCursor(SDLCursor.SDL_QUERY));
        assertEquals(1, Video.SDLShowCursor(SDLCursor.SDL_DISABLE));
        assertEquals(0, Video.SDLShowCursor(SDLCursor.SDL_QUERY));
        assertEquals(0, Video.SDLShowCursor(SDLCursor.SDL_ENABLE));
        assertEquals(1, Video.SDLShowCursor(SDLCursor.SDL_QUERY));
    }

    @Test
    void withoutVideoCursorCallsGiveTheirFailureValue() {
        ChildJvm.Result r = ChildJvm.run(NoVideo.class, Map.of());
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertTrue(r.stdout.contains("create 0 current 0\n"), r.toString());
    }

    /** Child: cursor calls with SDL started but no video. */
    public static final class NoVideo {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_TIMER);
            int c = Video.SDLCreateCursor(DATA, MASK, 16, 16, 0, 0);
            int cur = Video.SDLGetCursor();
            SDLCursor.SDLSetCursor(1);
            SDLCursor.SDLFreeCursor(1);
            Video.SDLShowCursor(SDLCursor.SDL_QUERY);
            Video.SDLWarpMouse((short) 1, (short) 1);
            System.out.println("create " + c + " current " + cur);
            Main.SDLQuit();
        }
    }
}
