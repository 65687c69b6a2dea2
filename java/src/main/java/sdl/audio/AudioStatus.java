package sdl.audio;

/** What SDL's audio device is doing ({@code SDL_GetAudioStatus}). */
public enum AudioStatus {
    /** No device is open. */
    STOPPED,
    /** The device is open and calls back for every buffer. */
    PLAYING,
    /** The device is open and plays silence. */
    PAUSED;

    static AudioStatus of(int code) {
        switch (code) {
            case SDLAudio.SDL_AUDIO_PLAYING:
                return PLAYING;
            case SDLAudio.SDL_AUDIO_PAUSED:
                return PAUSED;
            default:
                return STOPPED;
        }
    }
}
