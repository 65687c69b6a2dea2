package sdl.audio;

import sdl.core.NativeLoader;

/**
 * SDL's audio device, fed by a Java callback.
 *
 * <p>Subclass it and override {@link #audioCallBack}: SDL's audio thread calls it once per device
 * buffer with the handle of that buffer, and the method mixes sample buffers into it with {@link
 * #SDLMixAudio}. Samples never cross into Java; only handles and lengths do.
 *
 * <pre>{@code
 * SDLAudio player = new SDLAudio() {
 *     public void audioCallBack(int stream, int len) {
 *         SDLAudio.SDLMixAudio(stream, sound, position, len, SDLAudio.SDL_MIX_MAXVOLUME);
 *         position += len;
 *     }
 * };
 * int obtained = player.SDLOpenDevice(desired);
 * SDLAudio.SDLPauseAudio(0);
 * }</pre>
 *
 * <p>Code that changes what the callback reads brackets the change with {@link #SDLLockAudio} and
 * {@link #SDLUnlockAudio} (or {@link #withLock}). An exception thrown by the callback is printed
 * once per exception class on standard error and does not stop the audio.
 */
public class SDLAudio {
    static {
        NativeLoader.load();
    }

    /** The volume that mixes a sound at its own level. */
    public static final int SDL_MIX_MAXVOLUME = 128;

    /**
     * Called on SDL's audio thread for every device buffer while the device plays. The default
     * does nothing, which leaves the buffer silent.
     *
     * @param stream handle of the device buffer, valid while the device is open
     * @param len the buffer's size in bytes (the obtained record's {@code size})
     */
    public void audioCallBack(int stream, int len) {}

    /**
     * Opens SDL's audio device paused, with this object as the callback target.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link AudioDevice#open(int,
     * int, int, int, int)}.
     *
     * @param desired handle of the desired audio spec record; the library sets its
     *     callback
     * @return handle of a new record holding the format SDL granted (free it with {@link
     *     SDLAudioSpec#freeSDLAudioSpec}), or 0 when the handle is 0 or dead, or SDL refuses (for
     *     instance because the device is already open)
     */
    public native int SDLOpenDevice(int desired);

    /**
     * Closes the device and forgets the callback target. Does nothing when no device is open, and
     * when called from inside {@link #audioCallBack} (closing waits for the audio thread). Never
     * waits for a thread that holds the audio lock (see {@link #SDLLockAudio}).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link AudioDevice#close()}.
     */
    public static native void SDLCloseAudio();

    /**
     * Pauses or starts the callbacks.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param pauseOn nonzero pauses, 0 starts or resumes
     */
    public static native void SDLPauseAudio(int pauseOn);

    /**
     * Takes the audio lock: no callback of this class or of {@link AudioDevice} runs until the
     * calling thread unlocks it as many times as it locked it. Other threads that lock wait; the
     * audio callback itself locks nothing. Does nothing while no device is open through this class
     * or {@link AudioDevice}. Closing the device ends the closing thread's own holds; a device
     * closed by another thread ends without waiting for the holder, whose hold then keeps the next
     * device's callbacks off until it unlocks. A thread that ends gives back what it holds.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native void SDLLockAudio();

    /**
     * Gives back one {@link #SDLLockAudio} of the calling thread; does nothing if it holds none.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     */
    public static native void SDLUnlockAudio();

    /**
     * Mixes {@code length} bytes, starting {@code offset} bytes into the source, onto the start of
     * the destination, in the open device's format (SDL mixes nothing while the audio subsystem runs
     * without an open device, and mixes signed 16-bit samples when it does not run). Only bytes that lie inside both buffers are
     * mixed; a negative offset or length, or a 0 or dead handle, mixes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param destination handle of the device buffer (in {@link #audioCallBack}) or of a sample
     *     buffer
     * @param source handle of a sample buffer
     * @param offset where in the source to start, in bytes
     * @param length bytes to mix
     * @param volume 0 to {@link #SDL_MIX_MAXVOLUME}
     */
    public static native void SDLMixAudio(int destination, int source, int offset, int length, int volume);

    /**
     * Loads a WAV file and converts all of it to a format.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param file the file's name
     * @param target handle of an audio spec record (normally the obtained one); only its
     *     rate, format and channels are read
     * @return handle of a new conversion record (see {@link SDLAudioCvt}), or 0 on failure, which
     *     prints the reason on standard output and leaves nothing allocated
     */
    public static native int loadAndConvertSDLAudio(String file, int target);

    // ---- Extensions: SDL calls beside the ones above ---------------------------------------

    /** {@link #SDLGetAudioStatus}: no device is open. */
    public static final int SDL_AUDIO_STOPPED = 0;
    /** {@link #SDLGetAudioStatus}: the device is open and calls back. */
    public static final int SDL_AUDIO_PLAYING = 1;
    /** {@link #SDLGetAudioStatus}: the device is open and paused. */
    public static final int SDL_AUDIO_PAUSED = 2;

    /**
     * Mixes {@code length} bytes, starting {@code offset} bytes into the source, onto the
     * destination starting {@code at} bytes into it: a sound that ends inside a device buffer can
     * start again in the same buffer. Only bytes inside both buffers are mixed; a negative
     * position or length, or a 0 or dead handle, mixes nothing. Otherwise as {@link #SDLMixAudio}.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param destination handle of the device buffer (in {@link #audioCallBack}) or of a sample
     *     buffer
     * @param at where in the destination to start, in bytes
     * @param source handle of a sample buffer
     * @param offset where in the source to start, in bytes
     * @param length bytes to mix
     * @param volume 0 to {@link #SDL_MIX_MAXVOLUME}
     */
    public static native void SDLMixAudioAt(int destination, int at, int source, int offset, int length, int volume);

    /**
     * SDL's {@code SDL_GetAudioStatus}: what the device is doing, whoever opened it.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link AudioDevice#status()}.
     *
     * @return {@link #SDL_AUDIO_STOPPED}, {@link #SDL_AUDIO_PLAYING} or {@link #SDL_AUDIO_PAUSED}
     */
    public static native int SDLGetAudioStatus();

    /**
     * SDL's {@code SDL_AudioDriverName}.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * AudioDevice#driverName()}.
     *
     * @return the audio driver's name, or null when SDL's audio is not running
     */
    public static native String SDLAudioDriverName();

    /**
     * Reads the format of a WAV file as {@code SDL_LoadWAV} reports it, without keeping or
     * converting the samples.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param file the file's name
     * @param spec receives rate, format, channels, silence, samples and size, in that order (an
     *     array of 6; any other length is refused with an exception)
     * @return bytes of decoded samples, or -1 when SDL cannot read the file ({@code SDLGetError}
     *     says why)
     */
    public static native int SDLLoadWAVFormat(String file, int[] spec);

    /**
     * @param paused true to pause the callbacks, false to start them
     */
    public static void pause(boolean paused) {
        SDLPauseAudio(paused ? 1 : 0);
    }

    /**
     * Runs body while holding SDL's audio lock, so that no callback runs meanwhile.
     *
     * @param body the code to run
     */
    public static void withLock(Runnable body) {
        SDLLockAudio();
        try {
            body.run();
        } finally {
            SDLUnlockAudio();
        }
    }
}
