package sdl.audio;

/**
 * What SDL's audio thread calls when a device has a {@link AudioDevice.Synth}: fills the buffer
 * with silence, runs the synthesiser, and keeps the first exception it throws instead of letting
 * it reach native code.
 */
final class SynthBridge {
    private final AudioDevice.Synth synth;
    private final byte silence;
    volatile Throwable failure;

    SynthBridge(AudioDevice.Synth synth, int silence) {
        this.synth = synth;
        this.silence = (byte) silence;
    }

    /** Called by the mixer once per device buffer, after the channels. */
    void fill(byte[] buffer) {
        java.util.Arrays.fill(buffer, silence);
        try {
            synth.fill(buffer);
        } catch (Throwable t) {
            if (failure == null) {
                failure = t;
            }
            java.util.Arrays.fill(buffer, silence);
        }
    }
}
