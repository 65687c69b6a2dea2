package sdl.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Random;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Rectangle arithmetic, against a pixel-by-pixel count on a small grid. */
class RectTest {
    @ParameterizedTest
    @CsvSource({
        // a (x y w h),  b (x y w h),  intersection,  union
        "0 0 10 10,  5 5 10 10,   5 5 5 5,     0 0 15 15",
        "0 0 10 10,  10 0 5 5,    0 0 0 0,     0 0 15 10",   // touching edges share no pixel
        "-5 -5 10 10, 0 0 2 2,    0 0 2 2,     -5 -5 10 10",
        "0 0 0 10,   1 1 3 3,     0 0 0 0,     1 1 3 3",     // an empty one adds nothing
    })
    void intersectionAndUnion(String a, String b, String both, String either) {
        Rect ra = rect(a), rb = rect(b);
        assertEquals(rect(both).isEmpty() ? Rect.EMPTY : rect(both), ra.intersection(rb));
        assertEquals(ra.intersection(rb), rb.intersection(ra));
        assertEquals(rect(either), ra.union(rb));
        assertEquals(!rect(both).isEmpty(), ra.intersects(rb));
    }

    static Rect rect(String s) {
        String[] p = s.trim().split(" +");
        return new Rect(Integer.parseInt(p[0]), Integer.parseInt(p[1]), Integer.parseInt(p[2]), Integer.parseInt(p[3]));
    }

    @Test
    void agreesWithCountingPixels() {
        Random rnd = new Random(7);
        for (int i = 0; i < 2000; i++) {
            Rect a = new Rect(rnd.nextInt(12) - 4, rnd.nextInt(12) - 4, rnd.nextInt(8), rnd.nextInt(8));
            Rect b = new Rect(rnd.nextInt(12) - 4, rnd.nextInt(12) - 4, rnd.nextInt(8), rnd.nextInt(8));
            Rect both = a.intersection(b), either = a.union(b);
            boolean bInA = true;
            for (int y = -6; y < 18; y++) {
                for (int x = -6; x < 18; x++) {
                    boolean inA = a.contains(x, y), inB = b.contains(x, y);
                    assertEquals(inA && inB, both.contains(x, y), a + " " + b + " at " + x + "," + y);
                    if (inA || inB) {
                        assertTrue(either.contains(x, y), a + " u " + b + " misses " + x + "," + y);
                    }
                    bInA &= !inB || inA;
                }
            }
            assertEquals(bInA, a.contains(b), a + " contains " + b);
        }
    }

    @Test
    void farCoordinatesDoNotOverflow() {
        Rect big = new Rect(Integer.MAX_VALUE - 5, 0, 10, 1);
        assertTrue(big.contains(Integer.MAX_VALUE, 0));
        assertFalse(big.contains(Integer.MIN_VALUE, 0));
    }
}
