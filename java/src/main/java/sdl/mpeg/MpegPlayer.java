package sdl.mpeg;

import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * An SMPEG player for one MPEG-1 file, closed (stopped and deleted, threads ended) by
 * {@link #close()}.
 *
 * <pre>{@code
 * try (MpegPlayer movie = MpegPlayer.open("intro.mpg", true)) {
 *     movie.setDisplay(screen);
 *     movie.play();
 *     while (movie.status() == SDLMpeg.SMPEG_PLAYING) {
 *         try (MpegPlayer.DisplayLock lock = movie.lockDisplay()) {
 *             // read or blit the display surface between frames
 *         }
 *     }
 * }
 * }</pre>
 *
 * <p>See {@link SDLMpeg} for sound (with {@code withAudio} false a file with sound never moves on
 * unless its audio is turned off) and for the display lock.
 */
public final class MpegPlayer extends NativeResource {
    private final SDLMpegInfo info;
    private final String file;

    private MpegPlayer(int handle, SDLMpegInfo info, String file) {
        super(handle, SDLMpeg::SMPEGDelete);
        this.info = info;
        this.file = file;
    }

    /**
     * Opens a file. The library opens it once, as a regular file only, and checks that it starts
     * like an MPEG stream before SMPEG reads it. Prints nothing.
     *
     * @param file path of the MPEG-1 file (system, video or audio stream)
     * @param withAudio true: the sound plays through the open {@link sdl.audio.AudioDevice},
     *     beside its channels (in place of its music while the player lives; the device must play
     *     signed 16-bit samples at the stream's rate or half of it), or, with no device open,
     *     through SDL's audio device opened for the movie and closed with the player (audio the
     *     program started keeps running); the open fails while other sound holds the device
     * @return the player, stopped
     * @throws SDLException naming the file and the reason when it cannot be opened, is not a
     *     regular file (a directory, a device, a FIFO), or holds no MPEG stream
     */
    public static MpegPlayer open(String file, boolean withAudio) {
        if (file == null) {
            throw new NullPointerException("file");
        }
        SDLMpegInfo info = new SDLMpegInfo();
        int record = info.save(0);
        if (record == 0) {
            throw new SDLException("MpegPlayer.open: cannot play " + file, "out of memory for an info record");
        }
        try {
            int h = MpegNatives.SMPEGOpenQuietly(file, record, withAudio ? 1 : 0);
            if (h == 0) {
                throw new SDLException("MpegPlayer.open: cannot play " + file, MpegNatives.SMPEGLastRefusal());
            }
            info.loadData(record);
            return new MpegPlayer(h, info, file);
        } finally {
            SDLMpegInfo.free(record);
        }
    }

    /** @return the path the player was opened with */
    public String file() {
        return file;
    }

    /** @return what the file held when it was opened */
    public SDLMpegInfo info() {
        return info;
    }

    /** @return the player's current state: frame, offset reached, fps */
    public SDLMpegInfo currentInfo() {
        SDLMpegInfo now = new SDLMpegInfo();
        int record = now.save(0);
        if (record == 0) {
            throw new SDLException("MpegPlayer.currentInfo: " + file, "out of memory for an info record");
        }
        try {
            SDLMpeg.SMPEGGetInfo(handle(), record);
            now.loadData(record);
            return now;
        } finally {
            SDLMpegInfo.free(record);
        }
    }

    /**
     * @param surfaceHandle the display surface or an RGB surface made by SDL
     * @throws SDLException naming the file and the reason when the surface is refused or video is
     *     not running
     */
    public void setDisplay(int surfaceHandle) {
        String refused = MpegNatives.SMPEGShowOn(handle(), surfaceHandle);
        if (refused != null) {
            throw new SDLException("MpegPlayer.setDisplay: cannot show " + file + " on surface " + surfaceHandle,
                    refused);
        }
    }

    /**
     * @param surface the display surface or an RGB surface made by SDL
     * @throws SDLException when the surface is refused or video is not running
     */
    public void setDisplay(sdl.video.SDLSurface surface) {
        setDisplay(surface.handle());
    }

    /**
     * Takes the display lock; close the result to give it back (also after another thread closed
     * the player: the player is then freed when the lock is given back). The lock belongs to the
     * calling thread: closing it on another thread gives nothing back, and a thread that ends
     * without closing it gives it back as it ends.
     *
     * @return the held lock
     * @throws SDLException when another thread closed the player while this one waited
     */
    public DisplayLock lockDisplay() {
        int h = handle();
        if (SDLMpeg.SMPEGLockDisplay(h) != 0) {
            throw new SDLException("MpegPlayer.lockDisplay: " + file, "the player was closed");
        }
        return new DisplayLock(h);
    }

    /** Starts playing. */
    public void play() {
        SDLMpeg.SMPEGPlay(handle());
    }

    /** Pauses, or resumes when paused. */
    public void pause() {
        SDLMpeg.SMPEGPause(handle());
    }

    /** Stops where it is. */
    public void stop() {
        SDLMpeg.SMPEGStop(handle());
    }

    /** Goes back to the start. */
    public void rewind() {
        SDLMpeg.SMPEGRewind(handle());
    }

    /** @return {@link SDLMpeg#SMPEG_PLAYING}, {@link SDLMpeg#SMPEG_STOPPED} or {@link SDLMpeg#SMPEG_ERROR} */
    public int status() {
        return SDLMpeg.SMPEGStatus(handle());
    }

    /** @return true while playing */
    public boolean isPlaying() {
        return status() == SDLMpeg.SMPEG_PLAYING;
    }

    /** @param on true to play the sound */
    public void enableAudio(boolean on) {
        SDLMpeg.SMPEGEnableAudio(handle(), on ? 1 : 0);
    }

    /** @param on true to show the picture */
    public void enableVideo(boolean on) {
        SDLMpeg.SMPEGEnableVideo(handle(), on ? 1 : 0);
    }

    /** @param volume 0 to 100 */
    public void setVolume(int volume) {
        SDLMpeg.SMPEGSetVolume(handle(), volume);
    }

    /** @param repeat true to start again at the end */
    public void setLoop(boolean repeat) {
        SDLMpeg.SMPEGLoop(handle(), repeat ? 1 : 0);
    }

    /** @param bytes byte offset to move to */
    public void seek(int bytes) {
        SDLMpeg.SMPEGSeek(handle(), bytes);
    }

    /** @param seconds seconds to skip ahead */
    public void skip(int seconds) {
        SDLMpeg.SMPEGSkip(handle(), seconds);
    }

    /**
     * Moves the picture on its display. On a display other than the screen, a move that would
     * put part of the picture outside the surface is refused (the picture stays where it was); a
     * picture placed for another display that would not fit a new one fills it instead.
     *
     * @param x left edge of the picture on the display
     * @param y top edge of the picture on the display
     */
    public void move(int x, int y) {
        SDLMpeg.SMPEGMove(handle(), x, y);
    }

    /**
     * Sizes the picture on its display. On a display other than the screen, a size that would
     * reach outside the surface is refused, as for {@link #move}.
     *
     * @param width picture width on the display
     * @param height picture height on the display
     */
    public void scale(int width, int height) {
        SDLMpeg.SMPEGScaleXY(handle(), width, height);
    }

    /** A hold of a player's display lock; {@link #close()} gives it back (once). */
    public static final class DisplayLock implements AutoCloseable {
        private int player;

        DisplayLock(int player) {
            this.player = player;
        }

        @Override
        public void close() {
            if (player != 0) {
                SDLMpeg.SMPEGUnlockDisplay(player);
                player = 0;
            }
        }
    }
}
