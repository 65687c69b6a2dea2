package sdl.mpeg;

import sdl.core.NativeLoader;

/**
 * Quiet natives behind {@link MpegPlayer}: the same players as {@link SDLMpeg}'s, made and given a
 * display without trace output, and with the reason of a failure for the exception.
 */
final class MpegNatives {
    static {
        NativeLoader.load();
    }

    private MpegNatives() {}

    /**
     * Opens a movie as {@link SDLMpeg#SMPEGNew} does, printing nothing.
     *
     * @param file path of the file
     * @param info handle of an info record that SMPEG fills
     * @param audio nonzero: the player opens SDL's audio device
     * @return the player's handle, or 0 (then {@link #SMPEGLastRefusal()} says why)
     */
    static native int SMPEGOpenQuietly(String file, int info, int audio);

    /**
     * @return why the calling thread's last {@link #SMPEGOpenQuietly} gave no player, or an empty
     *     text
     */
    static native String SMPEGLastRefusal();

    /**
     * Gives a player a surface as {@link SDLMpeg#SMPEGSetDisplay} does, printing nothing.
     *
     * @param player player handle
     * @param surface surface handle
     * @return null on success, else why the surface was refused
     */
    static native String SMPEGShowOn(int player, int surface);
}
