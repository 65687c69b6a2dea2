package sdl.audio;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;

/** A PCM WAV file read in Java, independently of SDL, and the conversions the tests expect. */
final class Wav {
    final int channels;
    final int rate;
    final int bits;
    final byte[] data;

    private Wav(int channels, int rate, int bits, byte[] data) {
        this.channels = channels;
        this.rate = rate;
        this.bits = bits;
        this.data = data;
    }

    static Wav read(Path file) {
        byte[] all;
        try {
            all = Files.readAllBytes(file);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        ByteBuffer b = ByteBuffer.wrap(all).order(ByteOrder.LITTLE_ENDIAN);
        b.position(12);
        int channels = 0;
        int rate = 0;
        int bits = 0;
        while (b.remaining() >= 8) {
            int id = b.getInt();
            int size = b.getInt();
            int start = b.position();
            if (id == 0x20746d66) { // "fmt "
                b.getShort();
                channels = b.getShort();
                rate = b.getInt();
                b.getInt();
                b.getShort();
                bits = b.getShort();
            } else if (id == 0x61746164) { // "data"
                return new Wav(channels, rate, bits, Arrays.copyOfRange(all, start, start + size));
            }
            b.position(start + size + (size & 1));
        }
        throw new IllegalArgumentException("no data chunk in " + file);
    }

    /**
     * This sound as signed 16-bit little-endian stereo, as SDL converts it: at the same rate, or,
     * for 16-bit mono at half the rate, each sample repeated into two stereo frames.
     */
    byte[] toS16Stereo(int targetRate) {
        if (bits == 16 && channels == 2 && rate == targetRate) {
            return data.clone();
        }
        if (bits == 16 && channels == 1 && rate * 2 == targetRate) {
            byte[] out = new byte[data.length * 4];
            for (int i = 0; i < data.length; i += 2) {
                for (int k = 0; k < 4; k++) {
                    out[4 * i + 2 * k] = data[i];
                    out[4 * i + 2 * k + 1] = data[i + 1];
                }
            }
            return out;
        }
        if (rate != targetRate) {
            throw new IllegalArgumentException(rate + " Hz sound");
        }
        if (bits == 8 && channels == 1) {
            byte[] out = new byte[data.length * 4];
            for (int i = 0; i < data.length; i++) {
                byte high = (byte) (data[i] ^ 0x80);
                out[4 * i + 1] = high;
                out[4 * i + 3] = high;
            }
            return out;
        }
        throw new IllegalArgumentException(bits + "-bit " + channels + "-channel sound");
    }

    /** The bytes a disk-driver file holds after leading and trailing all-zero buffers are removed. */
    static byte[] stripSilentBuffers(byte[] file, int bufferSize) {
        int first = 0;
        int end = file.length / bufferSize;
        while (first < end && silent(file, first * bufferSize, bufferSize)) {
            first++;
        }
        while (end > first && silent(file, (end - 1) * bufferSize, bufferSize)) {
            end--;
        }
        return Arrays.copyOfRange(file, first * bufferSize, end * bufferSize);
    }

    private static boolean silent(byte[] b, int from, int n) {
        for (int i = from; i < from + n; i++) {
            if (b[i] != 0) {
                return false;
            }
        }
        return true;
    }
}
