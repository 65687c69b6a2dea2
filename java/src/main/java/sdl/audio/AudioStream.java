package sdl.audio;

import java.util.Objects;
import java.util.Optional;

/**
 * SDL's audio device fed by a Java callback, as {@code SDL_OpenAudio} with a callback of one's own
 * does in C: SDL's audio thread hands the callback each device buffer to fill, in the format the
 * device granted. Quiet on standard output and without handles; for sounds and music on channels
 * use {@link AudioDevice}, which this class opens underneath with no sound of its own playing.
 *
 * <pre>{@code
 * double[] phase = {0};
 * try (AudioStream tone = AudioStream.open(44100, SDLAudioSpec.AUDIO_S16SYS, 1, 1024, buffer -> {
 *     java.nio.ByteBuffer b = java.nio.ByteBuffer.wrap(buffer).order(java.nio.ByteOrder.nativeOrder());
 *     while (b.hasRemaining()) {
 *         b.putShort((short) (8000 * Math.sin(phase[0])));
 *         phase[0] += 2 * Math.PI * 440 / 44100;
 *     }
 * })) {
 *     Main.delay(1000);                  // a second of 440 Hz
 * }
 * }</pre>
 *
 * <p><b>Threads:</b> the callback runs on SDL's audio thread, once per buffer, and must not block;
 * the stream's other methods may be called from any thread. There is one audio device: while a
 * stream is open, neither an {@code AudioDevice} nor the {@link SDLAudio} natives can open it.
 */
public final class AudioStream implements AutoCloseable {
    /** Fills one device buffer. */
    @FunctionalInterface
    public interface Callback {
        /**
         * Called on SDL's audio thread for every device buffer.
         *
         * @param buffer {@link AudioSpec#bufferSize()} bytes in the device's format, holding silence
         *     on entry; what the callback leaves there is played. The same array every call.
         */
        void fill(byte[] buffer);
    }

    private final AudioDevice device;

    private AudioStream(AudioDevice device) {
        this.device = device;
    }

    /**
     * Opens SDL's audio device with the callback, and starts it playing.
     *
     * @param rate wanted samples per second
     * @param format wanted sample format, an {@code SDLAudioSpec.AUDIO_*} code
     * @param channels wanted channels, 1 or 2
     * @param samples frames per device buffer (a power of two)
     * @param callback fills each buffer
     * @return the open stream; {@link #spec()} says what SDL granted
     * @throws sdl.core.SDLException when SDL refuses or the device is already open, with the reason
     */
    public static AudioStream open(int rate, int format, int channels, int samples, Callback callback) {
        Objects.requireNonNull(callback, "callback");
        AudioDevice device = AudioDevice.open(rate, format, channels, samples, 1);
        try {
            device.setSynth(callback::fill);
        } catch (RuntimeException e) {
            device.close();
            throw e;
        }
        return new AudioStream(device);
    }

    /** @return the format SDL granted: what the callback's buffers hold */
    public AudioSpec spec() {
        return device.spec();
    }

    /** Pauses the device: it plays silence. */
    public void pause() {
        device.pause();
    }

    /** Resumes the device. */
    public void resume() {
        device.resume();
    }

    /** @return device buffers played since the stream opened */
    public long buffers() {
        return device.buffersMixed();
    }

    /**
     * The first exception the callback threw, if any: a callback that throws gives silence for that
     * buffer and goes on being called.
     *
     * @return the exception, or empty
     */
    public Optional<Throwable> failure() {
        return device.synthFailure();
    }

    /** Stops the callback and closes SDL's device; a second close does nothing. */
    @Override
    public void close() {
        device.close();
    }
}
