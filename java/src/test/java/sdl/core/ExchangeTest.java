package sdl.core;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.Arrays;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import zuvi.testing.ExchangeProbe;

class ExchangeTest {
    private static byte[] filled(int n, int v) {
        byte[] a = new byte[n];
        Arrays.fill(a, (byte) v);
        return a;
    }

    @ParameterizedTest(name = "count {0}, array {1}: copied {2}")
    @CsvSource({"4, 4, true", "0, 4, false", "3, 4, false", "5, 4, false", "-4, 4, false"})
    void byteCopyToJavaOnlyWhenCountIsTheLength(int count, int length, boolean copied) {
        byte[] src = {1, 2, (byte) 0xFE, (byte) 0x80, 9};
        byte[] dst = filled(length, 7);
        ExchangeProbe.toJavaBytes(count, Arrays.copyOf(src, Math.max(count, 0)), dst);
        assertArrayEquals(copied ? Arrays.copyOf(src, length) : filled(length, 7), dst);
    }

    @Test
    void noSourceOrNullArrayDoesNothing() {
        byte[] dst = filled(4, 7);
        ExchangeProbe.toJavaBytes(4, null, dst);
        assertArrayEquals(filled(4, 7), dst);
        ExchangeProbe.toJavaBytes(4, new byte[4], null);
        assertArrayEquals(filled(4, 0x55), ExchangeProbe.fromJavaBytes(4, null, 4));
    }

    @Test
    void intCopyOfFourIntoFiveCopiesNothing() {
        int[] dst = {9, 9, 9, 9, 9};
        ExchangeProbe.toJavaInts(4, new int[] {1, 2, 3, 4}, dst);
        assertArrayEquals(new int[] {9, 9, 9, 9, 9}, dst);
    }

    @Test
    void shortCopyOf256KeepsEveryBit() {
        short[] src = new short[256];
        for (int i = 0; i < 256; i++) {
            src[i] = (short) (i * 257);
        }
        short[] dst = new short[256];
        ExchangeProbe.toJavaShorts(256, src, dst);
        assertArrayEquals(src, dst);
        assertEquals((short) 0xFFFF, dst[255]);
    }

    @Test
    void copiesFromJavaLeaveTheArrayAsItWas() {
        byte[] b = {1, -2, 3};
        assertArrayEquals(new byte[] {1, -2, 3, 0x55}, ExchangeProbe.fromJavaBytes(3, b, 4));
        assertArrayEquals(new byte[] {1, -2, 3}, b);
        short[] s = {-1, 2};
        assertArrayEquals(new short[] {-1, 2}, ExchangeProbe.fromJavaShorts(2, s, 2));
        int[] i = {Integer.MIN_VALUE, -1};
        assertArrayEquals(new int[] {Integer.MIN_VALUE, -1, 0x55555555}, ExchangeProbe.fromJavaInts(2, i, 3));
        assertArrayEquals(new int[] {0x55555555, 0x55555555}, ExchangeProbe.fromJavaInts(3, i, 2),
                "count other than the length copies nothing");
    }

    @Test
    void throwRuntimeExceptionCarriesTheMessage() {
        RuntimeException e = assertThrows(RuntimeException.class, () -> ExchangeProbe.throwRuntime("cannot load bmp"));
        assertEquals(RuntimeException.class, e.getClass());
        assertEquals("cannot load bmp", e.getMessage());
    }
}
