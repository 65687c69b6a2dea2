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
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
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

    /**
     * @return the number of CD-ROM drives, or -1 when the CD-ROM subsystem is not running
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #driveCount()}.
     */
    public static native int SDLCDNumDrives();

    /**
     * Opens a drive and fills this object's fields; on failure the fields keep their values.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #open(int)}.
     *
     * @param drive drive index, 0 to {@link #SDLCDNumDrives()} - 1
     * @return the drive's handle, or 0 when SDL could not open it (or the index is negative)
     */
    public native int SDLCDOpen(int drive);

    /**
     * @param cd drive handle; 0 or a closed handle is ignored
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link Drive#close()}.
     */
    public static native void SDLCDClose(int cd);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link Drive#state()}.
     *
     * @param cd drive handle
     * @return SDL's current status of the drive; {@link #CD_TRAYEMPTY} for 0 or a closed handle
     */
    public static native int SDLCDStatus(int cd);

    /**
     * Plays a stretch of the disc.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link Drive#play(int, int)}.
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
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link Drive#playTracks(int,
     * int, int, int)}.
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
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link Drive#pause()}.
     *
     * @param cd drive handle
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDPause(int cd);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link Drive#resume()}.
     *
     * @param cd drive handle
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDResume(int cd);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link Drive#stop()}.
     *
     * @param cd drive handle
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDStop(int cd);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link Drive#eject()}.
     *
     * @param cd drive handle
     * @return 0, or -1 on error (or for 0 or a closed handle)
     */
    public static native int SDLCDEject(int cd);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #driveName(int)}.
     *
     * @param drive drive index
     * @return the system's name of the drive (such as "/dev/cdrom"), or null when there is no such
     *     drive
     */
    public static native String SDLCDName(int drive);

    /** @return the number of CD-ROM drives (0 when there are none, -1 while the CD-ROM subsystem is down) */
    public static int driveCount() {
        return SDLCDNumDrives();
    }

    /**
     * The system's name of a drive ({@code SDL_CDName}), such as {@code /dev/cdrom}.
     *
     * @param drive 0 to {@link #driveCount()} - 1
     * @return the name
     * @throws IllegalArgumentException for an index no drive has
     */
    public static String driveName(int drive) {
        int n = SDLCDNumDrives();
        String name = drive >= 0 && drive < n ? SDLCDName(drive) : null;
        if (name == null) {
            throw new IllegalArgumentException("no CD-ROM drive " + drive + ": "
                    + (n < 0 ? "the CD-ROM subsystem is not running" : n + " drives"));
        }
        return name;
    }

    /** @return the names of all drives, by index (empty while the CD-ROM subsystem is down) */
    public static java.util.List<String> driveNames() {
        java.util.List<String> out = new java.util.ArrayList<>();
        for (int i = 0, n = SDLCDNumDrives(); i < n; i++) {
            String s = SDLCDName(i);
            out.add(s == null ? "" : s);
        }
        return out;
    }

    /** SDL_AUDIO_TRACK: a track of sound. */
    public static final int SDL_AUDIO_TRACK = 0x00;
    /** SDL_DATA_TRACK: a track of data. */
    public static final int SDL_DATA_TRACK = 0x04;

    /**
     * One track of a disc's table of contents, as SDL's {@code SDL_CDtrack} holds it.
     *
     * @param number the track's number on the disc
     * @param type {@link #SDL_AUDIO_TRACK} or {@link #SDL_DATA_TRACK}
     * @param length its length in frames ({@link #CD_FPS} a second)
     * @param offset its first frame from the start of the disc
     */
    public record Track(int number, int type, int length, int offset) {
        /** @return whether it is a track of sound */
        public boolean isAudio() {
            return type == SDL_AUDIO_TRACK;
        }
    }

    /**
     * A drive's state as {@code SDL_CDStatus} leaves its {@code SDL_CD} record: the status, the
     * position while it plays or pauses, and the disc's track table.
     *
     * @param status {@code CD_*}
     * @param currentTrack the index in {@link #tracks} of the track playing (0 for the first)
     * @param currentFrame the frame reached inside that track
     * @param tracks the table of contents (empty without a disc)
     */
    public record State(int status, int currentTrack, int currentFrame, java.util.List<Track> tracks) {
        /** @return whether a disc is in the drive ({@code CD_INDRIVE}) */
        public boolean hasDisc() {
            return status > CD_TRAYEMPTY;
        }

        /**
         * @param frames a length or position in frames
         * @return minutes, seconds and frames, as SDL's {@code FRAMES_TO_MSF}
         */
        public static int[] toMsf(int frames) {
            return new int[] {frames / CD_FPS / 60, frames / CD_FPS % 60, frames % CD_FPS};
        }
    }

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
         * Asks SDL for the drive's status ({@code SDL_CDStatus}) and reads what it left in the
         * drive's record: the status, the current track and frame, and the track table. Call it to
         * follow a playing disc; the table is the disc's now, after a disc change too.
         *
         * @return the state
         * @throws IllegalStateException when the drive is closed
         */
        public State state() {
            int[] out = new int[CDCalls.HEAD + CDCalls.TRACK * CDCalls.MAX_TRACKS];
            int n = CDCalls.status(handle(), out);
            if (n < 0) {
                throw new IllegalStateException("the CD-ROM drive is closed");
            }
            java.util.List<Track> tracks = new java.util.ArrayList<>(n);
            for (int t = 0; t < n; t++) {
                int k = CDCalls.HEAD + t * CDCalls.TRACK;
                tracks.add(new Track(out[k], out[k + 1], out[k + 2], out[k + 3]));
            }
            return new State(out[0], out[3], out[4], java.util.List.copyOf(tracks));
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
