package sdl.mpeg;

import sdl.core.NativeLoader;

/**
 * MPEG-1 playback through SMPEG: the natives. A player handle comes from {@link #SMPEGNew} and
 * lives until {@link #SMPEGDelete}; every control given 0 or a deleted handle prints a line ("...
 * handle is null") and does nothing ({@link #SMPEGStatus} then returns -2). {@link MpegPlayer}
 * wraps all of this as a closeable Java object.
 *
 * <p>Sound: with the audio flag, the player opens SDL's audio device itself (so the device must
 * not be open through {@code sdl.audio.SDLAudio} at the same time). Without it a file with sound
 * has nowhere to send it: such a player stays {@link #SMPEG_PLAYING} without ever moving on; turn
 * its audio off with {@link #SMPEGEnableAudio} to play the picture alone.
 *
 * <p>Picture: nothing is decoded until {@link #SMPEGSetDisplay} gives the player a surface (the
 * display or an RGB surface made by SDL). SMPEG's threads then draw each frame on it while holding
 * the player's display lock; take that lock with {@link #SMPEGLockDisplay} before reading or
 * blitting the surface, and give it back with {@link #SMPEGUnlockDisplay} soon after (the player
 * waits meanwhile). The lock nests and belongs to the thread that took it. A control that has to
 * wait for the player's threads (stop, rewind, seek, skip, pause, play, delete, ...) lets go of
 * the caller's hold while it runs and takes it back before returning. When SDL replaces or frees
 * the display (a new video mode, video stopped), players drawing on it are stopped and show no
 * picture until they are given a display again.
 */
public final class SDLMpeg {
    static {
        NativeLoader.load();
    }

    /** Status: the player failed. */
    public static final int SMPEG_ERROR = -1;
    /** Status: not playing (not started, stopped, or at the end). */
    public static final int SMPEG_STOPPED = 0;
    /** Status: playing. */
    public static final int SMPEG_PLAYING = 1;
    /** What {@link #SMPEGStatus} returns for 0 or a deleted player. */
    public static final int STATUS_NO_PLAYER = -2;

    private SDLMpeg() {}

    /**
     * Creates a player for a file; SMPEG fills the info record with what the file holds. Prints
     * trace lines, and SMPEG's error text when the file cannot be played.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link MpegPlayer#open(String,
     * boolean)}.
     *
     * @param file path of an MPEG-1 file (system or audio or video stream)
     * @param info handle of an info record from {@link SDLMpegInfo#save(int)}
     * @param audio nonzero: the player opens SDL's audio device and plays its sound there
     * @return the player's handle, or 0 when the info handle is 0 or the file cannot be played
     */
    public static native int SMPEGNew(String file, int info, int audio);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @return the handle of a new version record (free it with {@link SDLMpegVersion#free(int)})
     *     holding 0.4.0, the SMPEG interface this library is built on
     */
    public static native int getSMPEGVersion();

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @param enable nonzero turns sound on, 0 off
     */
    public static native void SMPEGEnableAudio(int player, int enable);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @param enable nonzero turns the picture on, 0 off
     */
    public static native void SMPEGEnableVideo(int player, int enable);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @param volume 0 to 100
     */
    public static native void SMPEGSetVolume(int player, int volume);

    /**
     * Looping is done by SMPEG when the status is read: a looping player that has stopped (at the
     * end, or through {@link #SMPEGStop}) starts again at the next {@link #SMPEGStatus}. Turn
     * looping off before stopping for good.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @param repeat nonzero starts playback again at the end
     */
    public static native void SMPEGLoop(int player, int repeat);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @param bytes byte offset in the file to move to
     */
    public static native void SMPEGSeek(int player, int bytes);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @param seconds seconds to skip ahead
     */
    public static native void SMPEGSkip(int player, int seconds);

    /**
     * @param player player handle; starts playback
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link MpegPlayer#play()}.
     */
    public static native void SMPEGPlay(int player);

    /**
     * @param player player handle; pauses a playing player, resumes a paused one
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link MpegPlayer#pause()}.
     */
    public static native void SMPEGPause(int player);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @return {@link #SMPEG_ERROR}, {@link #SMPEG_STOPPED}, {@link #SMPEG_PLAYING}, or
     *     {@link #STATUS_NO_PLAYER} for 0 or a deleted player
     */
    public static native int SMPEGStatus(int player);

    /**
     * Gives the player a surface to draw its picture on: at (0, 0) unless moved, filling the surface
     * unless {@link #SMPEGScaleXY} chose a size. Turns the
     * picture on unless {@link #SMPEGEnableVideo} turned it off.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * MpegPlayer#setDisplay(sdl.video.SDLSurface)}.
     *
     * @param player player handle
     * @param surface handle of the display surface or of an RGB surface whose pixels SDL owns (a
     *     surface over caller-given pixel memory is refused); the player keeps such a surface alive
     *     until it is given another one or deleted
     * @return 0, or -1 when the player or surface is missing, video is not running, or the surface
     *     is refused
     */
    public static native int SMPEGSetDisplay(int player, int surface);

    /**
     * Takes the player's display lock for the calling thread, waiting while SMPEG draws a frame.
     * A thread that ends while holding it gives it back (every hold) as it ends.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * MpegPlayer#lockDisplay()}.
     *
     * @param player player handle
     * @return 0, or -1 for 0 or a deleted player
     */
    public static native int SMPEGLockDisplay(int player);

    /**
     * Gives back one hold of the display lock taken by the calling thread.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @return 0, or -1 for 0 or a deleted player, or when this thread does not hold the lock
     */
    public static native int SMPEGUnlockDisplay(int player);

    /**
     * Draws the picture at the given size (widths and heights of 0 or less are ignored).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @param width width in pixels
     * @param height height in pixels
     */
    public static native void SMPEGScaleXY(int player, int width, int height);

    /**
     * Moves the picture within the display surface.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @param x left edge in pixels
     * @param y top edge in pixels
     */
    public static native void SMPEGMove(int player, int x, int y);

    /**
     * @param player player handle; stops playback where it is
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link MpegPlayer#stop()}.
     */
    public static native void SMPEGStop(int player);

    /**
     * @param player player handle; moves playback back to the start of the file
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link MpegPlayer#rewind()}.
     */
    public static native void SMPEGRewind(int player);

    /**
     * Fills an info record with the player's current state (frame, offset, time), for reading
     * progress while it plays.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param player player handle
     * @param info handle of an info record
     * @return 0, or -1 when the player or the record is missing
     */
    public static native int SMPEGGetInfo(int player, int info);

    /**
     * Stops the player, ends its threads, releases its sound device and display, and deletes it;
     * the handle then behaves as 0 everywhere.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link MpegPlayer#close()}.
     *
     * @param player player handle
     */
    public static native void SMPEGDelete(int player);
}
