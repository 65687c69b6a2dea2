#include "mpeg/MovieSound.h"

#include <SDL.h>

#include <mutex>

#include "audio/AudioCallback.h"
#include "audio/Mixer.h"

namespace {

enum class Owner { None, Mixer, Own };

// Which player's sound goes out, and through what. The lock is held by SDL's
// audio thread while the library's own movie device pulls samples, so
// nobody holds it while waiting for anything.
struct MovieSound {
    RankedMutex lock{LockRank::kMovieSound, "movie sound"};
    Owner owner = Owner::None;
    SMPEG* current = nullptr;
    bool audioWasUp = false;  // SDL's audio ran before the library opened its movie device
};

MovieSound& state() {
    static MovieSound* s = new MovieSound;  // SDL's audio thread may use it until the process ends
    return *s;
}

// The library's movie device's callback: SDL has filled the buffer with
// silence; SMPEG mixes the movie's sound into it.
void pullMovieSound(void*, Uint8* stream, int len) {
    MovieSound& s = state();
    std::lock_guard<RankedMutex> lock(s.lock);
    if (s.current != nullptr && len > 0) SMPEG_playAudio(s.current, stream, len);
}

}  // namespace

bool movieSoundStart(SMPEG* mpeg, std::string* why) {
    SDL_AudioSpec want;
    memset(&want, 0, sizeof want);
    if (SMPEG_wantedSpec(mpeg, &want) == 0) return true;  // no sound in the stream
    MovieSound& s = state();
    DeviceOpening opening;
    if (!opening) {
        *why = "SDL is starting or stopping on another thread";
        return false;
    }
    {
        std::lock_guard<RankedMutex> lock(s.lock);
        if (s.owner != Owner::None) {
            *why = "another movie's sound holds the audio device";
            return false;
        }
    }
    int hooked = mixerHookMovie(mpeg, want, why);
    if (hooked < 0) return false;
    if (hooked > 0) {
        std::lock_guard<RankedMutex> lock(s.lock);
        s.owner = Owner::Mixer;
        s.current = mpeg;
        SMPEG_enableaudio(mpeg, 1);
        return true;
    }
    if (SDL_GetAudioStatus() != SDL_AUDIO_STOPPED) {
        *why = objCallback.load() != nullptr ? "the audio device is open through SDLAudio"
                                              : "the audio device is open";
        return false;
    }
    bool wasUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    want.callback = pullMovieSound;
    want.userdata = nullptr;
    SDL_AudioSpec got;
    memset(&got, 0, sizeof got);
    {
        std::lock_guard<RankedMutex> lock(s.lock);
        s.owner = Owner::Own;
        s.current = mpeg;
        s.audioWasUp = wasUp;
    }
    // Starts paused: no callback before the player knows the format.
    if (SDL_OpenAudio(&want, &got) < 0) {
        *why = std::string("SDL cannot open the audio device for the movie's sound: ") + SDL_GetError();
        std::lock_guard<RankedMutex> lock(s.lock);
        s.owner = Owner::None;
        s.current = nullptr;
        return false;
    }
    SMPEG_actualSpec(mpeg, &got);
    SMPEG_enableaudio(mpeg, 1);
    SDL_PauseAudio(0);
    return true;
}

void movieSoundStop(SMPEG* mpeg) {
    MovieSound& s = state();
    Owner owner;
    {
        std::lock_guard<RankedMutex> lock(s.lock);
        if (s.current != mpeg || mpeg == nullptr) return;
        owner = s.owner;
        // From here on the movie device's callback leaves the player alone.
        s.current = nullptr;
    }
    if (owner == Owner::Mixer) {
        mixerUnhookMovie(mpeg);
        std::lock_guard<RankedMutex> lock(s.lock);
        if (s.owner == Owner::Mixer) s.owner = Owner::None;
        return;
    }
    // The library's movie device closes like any other device: as a stop of
    // SDL's audio (the change lock, the audio paths excluded), under the
    // device lock. This may run inside an SDL use (a player's destroy) that
    // a change on another thread waits for: never wait for the change here,
    // try. While another thread starts or stops SDL, wait a little: a stop
    // closes the device itself (see movieSoundDeviceClosed); a start ends
    // soon. Bounded: at worst the device stays open, playing silence, until
    // SDL's audio stops.
    for (int tries = 0; tries < 2000; tries++) {
        {
            ScopeExclusion audio(kScopeAudio, ScopeExclusion::kTry);
            if (audio) {
                DeviceOpening opening;
                if (opening) {
                    bool wasUp;
                    {
                        std::lock_guard<RankedMutex> lock(s.lock);
                        if (s.owner != Owner::Own) return;  // closed meanwhile
                        wasUp = s.audioWasUp;
                    }
                    closeAudioDeviceLocked(nullptr);
                    // SDL 1.2 stops its audio subsystem with the device: the
                    // program's audio comes back as it was.
                    if (wasUp && SDL_WasInit(SDL_INIT_AUDIO) == 0) SDL_InitSubSystem(SDL_INIT_AUDIO);
                    audio.end();  // before the device lock: an open waiting for it may go on
                    return;
                }
            }
            std::lock_guard<RankedMutex> lock(s.lock);
            if (s.owner != Owner::Own) return;
        }
        SDL_Delay(1);
    }
}

void movieSoundDeviceClosed() {
    MovieSound& s = state();
    std::lock_guard<RankedMutex> lock(s.lock);
    s.owner = Owner::None;
    s.current = nullptr;
}
