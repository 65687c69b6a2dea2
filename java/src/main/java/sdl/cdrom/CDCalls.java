package sdl.cdrom;

import sdl.core.NativeLoader;

/** The natives behind the CD face; none prints anything. */
final class CDCalls {
    static {
        NativeLoader.load();
    }

    /** Ints before the track table: status, drive id, track count, current track, current frame. */
    static final int HEAD = 5;
    /** Ints per track: number, type, length, offset. */
    static final int TRACK = 4;
    /** SDL_MAX_TRACKS. */
    static final int MAX_TRACKS = 99;

    private CDCalls() {}

    /**
     * SDL_CDStatus, then the drive's record: {@link #HEAD} ints, then {@link #TRACK} ints per track
     * for as many tracks as {@code out} holds.
     *
     * @return the number of tracks, or -1 for a handle of no open drive (nothing written)
     */
    static native int status(int cd, int[] out);
}
