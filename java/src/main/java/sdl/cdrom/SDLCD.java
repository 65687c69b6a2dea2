package sdl.cdrom;

import sdl.core.Main;
import sdl.core.NativeLoader;
import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * An audio CD drive, through SDL's CD-ROM functions. Start SDL's CD-ROM subsystem first with
 * {@code sdl.core.Main.SDLInit(Main.SDL_INIT_CDROM)}.
 *
 * <p>The natives are thin pass-throughs: positions and lengths are CD frames ({@link #CD_FPS} a
 * second), tracks count from 0, and results are SDL's, unchanged. {@link #SDLCDOpen(int)} fills
 * this object's fields with the drive as SDL found it on opening; nothing updates them later (ask
 * {@link #SDLCDStatus(int)} for the current status). A handle that {@link #SDLCDClose(int)} has
 * closed is answered like the handle 0: -1 from the controls, {@link #CD_TRAYEMPTY} from the
 * status.
 *
 * <p>For plain Java use, {@link #open(int)} gives a {@link Drive} that closes itself:
 *
 * <pre>{@code
 * try (SDLCD.Drive cd = SDLCD.open(0)) {
 *     cd.playTracks(0, 0, 1, 0);
 * }
 * }</pre>
 */
public class SDLCD {
    static {
        NativeLoader.load();
    }

    /** Frames per second of CD audio. */
    public static final int CD_FPS = 75;
    /** Status: the drive has no disc. */
    public static final int CD_TRAYEMPTY = 0;
    /** Status: a disc is in and not playing. */
    public static final int CD_STOPPED = 1;
    /** Status: playing. */
    public static final int CD_PLAYING = 2;
    /** Status: paused. */
    public static final int CD_PAUSED = 3;
    /** Status: the drive reported an error. */
    public static final int CD_ERROR = -1;

    /** SDL's own identifier of the drive (not the index given to open), as at open. */
    public int m_DriveNb;
    /** The drive's status at open. */
    public int m_Status;
    /** Number of tracks on the disc at open. */
    public int m_NbTracks;
    /** Current track at open. */
    public int m_CurrentTrack;
    /** Frame offset within the current track at open. */
    public int m_CurrentFrame;

    /** @return the number of CD-ROM drives, or -1 when the CD-ROM subsystem is not running */
    public static native int SDLCDNumDrives();

    /**
     * Opens a drive and fills this object's fields; on failure the fields keep their values.
     *
     * @param drive drive index, 0 to {@link #SDLCDNumDrives()} - 1
     * @return the drive's handle, or 0 when SDL could not open it (or the index is negative)
     */
    public native int SDLCDOpen(int drive);

    /** @param cd drive handle; 0 or a closed handle is ignored */
    public static native void SDLCDClose(int cd);

    /**
     * @param cd drive handle
     * @return SDL's current status of the drive; {@link #CD_TRAYEMPTY} for 0 or a closed handle
     */
    public static native int SDLCDStatus(int cd);

    /**
     * Plays a stretch of the disc.
     *
     * @param cd drive handle
     * @param start first frame
     * @param length number of frames
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDPlay(int cd, int start, int length);

    /**
     * Plays tracks; a number of tracks and frames of 0 plays to the end of the disc.
     *
     * @param cd drive handle
     * @param startTrack first track
     * @param startFrame frame offset in the first track
     * @param tracks number of whole tracks
     * @param frames number of frames after them
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDPlayTracks(int cd, int startTrack, int startFrame, int tracks, int frames);

    /**
     * @param cd drive handle
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDPause(int cd);

    /**
     * @param cd drive handle
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDResume(int cd);

    /**
     * @param cd drive handle
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDStop(int cd);

    /**
     * @param cd drive handle
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDEject(int cd);

    /**
     * @param drive drive index
     * @return the system's name of the drive (such as "/dev/cdrom"), or null when there is no such
     *     drive
     */
    public static native String SDLCDName(int drive);

    /**
     * Opens a drive as an owned resource.
     *
     * @param drive drive index, 0 to {@link #SDLCDNumDrives()} - 1
     * @return the open drive
     * @throws SDLException naming the drive (and its device, where SDL knows one) and the reason:
     *     the CD-ROM subsystem is not running, there is no such drive, or SDL's error text
     */
    public static Drive open(int drive) {
        String what = "SDLCD.open: cannot open CD-ROM drive " + drive;
        int drives = SDLCDNumDrives();
        if (drives < 0) {
            throw new SDLException(what, "the CD-ROM subsystem is not running (start it with Main.SDL_INIT_CDROM)");
        }
        if (drive < 0 || drive >= drives) {
            throw new SDLException(what, drives == 0 ? "this system has no CD-ROM drive"
                    : "no such drive: this system has drives 0 to " + (drives - 1));
        }
        String device = SDLCDName(drive);
        if (device != null) {
            what += " (" + device + ")";
        }
        SDLCD mirror = new SDLCD();
        int h = mirror.SDLCDOpen(drive);
        if (h == 0) {
            throw new SDLException(what, Main.SDLGetError());
        }
        return new Drive(h, mirror);
    }

    /** An open drive; {@link #close()} gives it back to SDL. */
    public static final class Drive extends NativeResource {
        private final SDLCD atOpen;

        Drive(int handle, SDLCD atOpen) {
            super(handle, SDLCD::SDLCDClose);
            this.atOpen = atOpen;
        }

        /** @return the drive as SDL described it on opening */
        public SDLCD atOpen() {
            return atOpen;
        }

        /** @return number of tracks on the disc at open */
        public int trackCount() {
            return atOpen.m_NbTracks;
        }

        /** @return SDL's current status ({@code CD_*}) */
        public int status() {
            return SDLCDStatus(handle());
        }

        /**
         * @param startFrame first frame
         * @param frames number of frames
         * @return 0, or -1 on error
         */
        public int play(int startFrame, int frames) {
            return SDLCDPlay(handle(), startFrame, frames);
        }

        /**
         * @param startTrack first track
         * @param startFrame frame offset in the first track
         * @param tracks number of whole tracks
         * @param frames number of frames after them
         * @return 0, or -1 on error
         */
        public int playTracks(int startTrack, int startFrame, int tracks, int frames) {
            return SDLCDPlayTracks(handle(), startTrack, startFrame, tracks, frames);
        }

        /** @return 0, or -1 on error */
        public int pause() {
            return SDLCDPause(handle());
        }

        /** @return 0, or -1 on error */
        public int resume() {
            return SDLCDResume(handle());
        }

        /** @return 0, or -1 on error */
        public int stop() {
            return SDLCDStop(handle());
        }

        /** @return 0, or -1 on error */
        public int eject() {
            return SDLCDEject(handle());
        }
    }
}
