package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import sdl.core.Main;
import zuvi.testing.ChildJvm;

/**
 * A Java stream callback on the face: on SDL's disk driver (child VMs) the bytes the driver wrote are
 * the samples the callback made, buffer after buffer, and nothing is printed past the load banner.
 */
class AudioStreamTest {
    static final String BANNER = "SDL Version used: 1.2.15\n-JNI- JNI_OnLoad \n";

    @TempDir
    Path tmp;

    @Test
    void theDeviceWritesWhatTheCallbackFilled() throws Exception {
        Path out = tmp.resolve("out.raw");
        ChildJvm.Result r = ChildJvm.run(Child.class.getName(), Map.of("SDL_AUDIODRIVER", "disk",
                "SDL_DISKAUDIOFILE", out.toString(), "SDL_DISKAUDIODELAY", "0"), 120);
        assertEquals(0, r.exitCode, r.toString());
        assertEquals(BANNER, r.stdout, "quiet: " + r);
        assertTrue(r.stderr.contains("spec 22050 Hz, 1 channels, 1024 bytes"), r.toString());
        ByteBuffer b = ByteBuffer.wrap(Files.readAllBytes(out)).order(ByteOrder.nativeOrder());
        // The driver writes silent buffers before the first callback: skip them.
        while (b.remaining() >= 2 && b.getShort(b.position()) == 0) {
            b.position(b.position() + 2);
        }
        int samples = 512 * 8;   // eight whole buffers at least
        assertTrue(b.remaining() >= samples * 2, "only " + b.remaining() + " bytes after the silence");
        for (int i = 0; i < samples; i++) {
            assertEquals(Child.sample(i), b.getShort(), "sample " + i);
        }
    }

    /** Child: a counter ramp through an AudioStream on the disk driver, for at least 16 buffers. */
    public static final class Child {
        static short sample(int i) {
            return (short) (1 + i % 30000);
        }

        public static void main(String[] args) throws Exception {
            Main.init(Main.SDL_INIT_AUDIO);
            AtomicInteger next = new AtomicInteger();
            try (AudioStream s = AudioStream.open(22050, SDLAudioSpec.AUDIO_S16SYS, 1, 512, buffer -> {
                ByteBuffer b = ByteBuffer.wrap(buffer).order(ByteOrder.nativeOrder());
                int i = next.get();
                while (b.hasRemaining()) {
                    b.putShort(sample(i++));
                }
                next.set(i);
            })) {
                System.err.println("spec " + s.spec().rate() + " Hz, " + s.spec().channels() + " channels, "
                        + s.spec().bufferSize() + " bytes");
                long end = System.nanoTime() + 60_000_000_000L;
                // buffers() also counts the silent buffers played before the callback was attached,
                // which on a loaded machine can be most of them: wait for the callback's own count.
                while (next.get() < 16 * 512 && System.nanoTime() < end) {
                    Thread.sleep(10);
                }
                if (s.failure().isPresent()) {
                    throw new AssertionError(s.failure().get());
                }
            }
            Main.quit();
        }
    }
}
