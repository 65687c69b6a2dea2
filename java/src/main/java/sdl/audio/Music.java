package sdl.audio;

import sdl.core.NativeLoader;
import sdl.core.NativeResource;

/**
 * Music loaded by {@link AudioDevice#loadMusic} for one open device: decoded by SDL_mixer while it
 * plays. {@link #close()} stops it if it plays and frees it; closing the device frees it too (it
 * then reads as closed). May be used and closed from any thread, but not from inside a {@link
 * AudioDevice.Synth}.
 */
public final class Music extends NativeResource {
    static {
        NativeLoader.load();
    }

    /** What SDL_mixer found a music file to be. */
    public enum Type {
        /** No music (SDL_mixer's MUS_NONE). */
        NONE,
        /** An external command (never made by this library). */
        COMMAND,
        /** A WAV or AIFF stream. */
        WAV,
        /** A tracker module (MOD, XM, IT, S3M) through libmikmod. */
        MOD,
        /** MIDI. */
        MIDI,
        /** OGG Vorbis. */
        OGG,
        /** MP3 through SMPEG (not used by this build of SDL_mixer). */
        MP3,
        /** MP3 or MPEG-1 audio through libmad. */
        MP3_MAD,
        /** FLAC. */
        FLAC,
        /** A tracker module through libmodplug. */
        MODPLUG
    }

    private final String file;

    Music(int id, String file) {
        super(id, Music::free);
        this.file = file;
    }

    /** @return the file this music was loaded from */
    public String file() {
        return file;
    }

    /**
     * @return what SDL_mixer found the file to be
     * @throws sdl.core.SDLException when the music was freed with its device
     */
    public Type type() {
        int t = nType(handle());
        if (t < 0) {
            throw AudioDevice.failure("Music.type(" + file + ")");
        }
        Type[] all = Type.values();
        return t < all.length ? all[t] : Type.NONE;
    }

    @Override
    protected void release(int handle) {
        free(handle);
    }

    private static void free(int handle) {
        nFree(handle);
    }

    private static native int nType(int music);

    /** Frees the music; false when the device already freed it. */
    private static native boolean nFree(int music);

    /** Music objects alive (tests check that nothing is left behind). */
    static native int nLiveCount();
}
