#include "audio/Mixer.h"

#include <SDL_mixer.h>
#include <smpeg.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "audio/AudioCallback.h"
#include "audio/AudioError.h"
#include "audio/AudioLock.h"
#include "audio/AudioThread.h"
#include "audio/MixerEvents.h"
#include "bridge/Lookup.h"

namespace {

constexpr int kMusicSlots = 1024;
constexpr int kMusicIndexBits = 10;

struct MusicSlot {
    Mix_Music* music = nullptr;
    uint32_t gen = 0;
};

// The one mixer. SDL_mixer keeps its channels in globals that it guards with
// SDL's audio mutex, which SDL frees when the device closes: so every Java
// thread takes `lock` (which the close takes too) before SDL's audio mutex,
// and never calls SDL_mixer while the device may close under it. SDL's audio
// thread never takes `lock`: while it mixes it holds SDL's audio mutex, which
// already keeps every Java thread's SDL_mixer call out (and a synth calling
// the face from inside the callback runs under that mutex, without `lock`).
struct MixerState {
    RankedMutex lock{LockRank::kMixer, "mixer"};
    std::atomic<bool> open{false};
    int32_t id = 0;
    int channels = 0;
    int reserved = 0;
    SDL_AudioSpec spec{};
    // What each channel plays: SDL_mixer keeps a pointer to its chunk, so a
    // chunk per channel, pointing into the sample buffer of a Sound; sound[c]
    // is that buffer's handle (a closed Sound stops its channels first).
    Mix_Chunk chunk[kMixerMaxChannels]{};
    int32_t sound[kMixerMaxChannels]{};
    std::atomic<long long> buffers{0};
    MusicSlot musics[kMusicSlots];
    int liveMusics = 0;
    Mix_Music* playing = nullptr;  // the music last started (it may have ended)
    SMPEG* movie = nullptr;        // the movie whose sound SDL_mixer's music hook plays
};

MixerState g;
int32_t gLastId = 0;

// The Java callback. Its own lock: SDL's audio thread takes it in the
// post-mix (while Java threads may hold `lock` and wait for SDL's audio
// mutex), so no thread holds it while waiting for anything else. The
// callback copies the references and marks the generation it uses; a change
// bumps the generation and frees the old references only once no callback
// uses them (idle).
struct SynthState {
    RankedMutex lock{LockRank::kSynth, "audio callback of the mixer"};
    jobject target = nullptr;
    jbyteArray buffer = nullptr;
    jmethodID fill = nullptr;
    Uint8* scratch = nullptr;
    int length = 0;
    unsigned long long gen = 1;
    unsigned long long busyGen = 0;  // the generation a callback uses; 0 none
    std::condition_variable_any idle;
};

SynthState gSynth;

constexpr const char* kDead = "The audio device is closed";

int32_t nextId() {
    gLastId = gLastId % 0x3fffffff + 1;  // positive: never 0 (none) nor -1 (failure)
    return gLastId;
}

// One operation on the mixer. On a Java thread: `lock`, then SDL's audio
// mutex while the device is open (so the audio thread is not mixing). Inside
// a callback of the device (this thread already holds SDL's audio mutex):
// nothing more to take.
class MixerUse {
public:
    explicit MixerUse(bool withAudio = true) : inside_(insideAudioCallback()) {
        if (!inside_) lock_ = std::unique_lock<RankedMutex>(g.lock);
        if (withAudio && !inside_ && g.open.load()) {
            SDL_LockAudio();
            audio_ = true;
        }
    }
    ~MixerUse() {
        if (audio_) SDL_UnlockAudio();
    }
    MixerUse(const MixerUse&) = delete;
    MixerUse& operator=(const MixerUse&) = delete;

private:
    bool inside_;
    bool audio_ = false;
    std::unique_lock<RankedMutex> lock_;
};

bool live(int32_t id) {
    if (!g.open.load() || id == 0 || id != g.id) {
        audioError("%s", kDead);
        return false;
    }
    return true;
}

bool channelOk(int channel, bool allowAll) {
    if ((channel >= 0 && channel < g.channels) || (allowAll && channel == -1)) return true;
    audioError("No channel %d: the device mixes channels 0 to %d", channel, g.channels - 1);
    return false;
}

int clampVolume(int v) { return v < 0 ? 0 : v > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : v; }

// Marks the end of a callback's use of the synth it copied.
struct SynthUse {
    bool busy = false;
    ~SynthUse() {
        if (!busy) return;
        {
            std::lock_guard<RankedMutex> lock(gSynth.lock);
            gSynth.busyGen = 0;
        }
        gSynth.idle.notify_all();
    }
};

// SDL_mixer's post-mix, on SDL's audio thread with SDL's audio mutex held,
// after the music and the channels. Without a synth it only counts.
void postMix(void*, Uint8* stream, int len) {
    registryMarkCallbackThread();  // SDL's thread: it never runs a registry destroy
    g.buffers.fetch_add(1, std::memory_order_relaxed);
    if (len <= 0) return;
    jobject target;
    jbyteArray buffer;
    jmethodID fill;
    Uint8* scratch;
    int length;
    SynthUse use;
    {
        std::lock_guard<RankedMutex> lock(gSynth.lock);
        if (gSynth.target == nullptr) return;
        target = gSynth.target;
        buffer = gSynth.buffer;
        fill = gSynth.fill;
        scratch = gSynth.scratch;
        length = gSynth.length;
        gSynth.busyGen = gSynth.gen;
        use.busy = true;
    }
    // The synth is Java, which SDLLockAudio keeps out: while a Java thread
    // holds that lock the synth adds nothing to this buffer. Never waited
    // for here: that thread may be waiting for SDL's audio mutex, which this
    // thread holds.
    AudioCallbackTry turn;
    if (!turn) return;
    AudioCallbackScope inside;
    JNIEnv* env = audioThreadEnv();
    if (env == nullptr) return;
    env->CallVoidMethod(target, fill, buffer);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // the bridge keeps Java's own exceptions
        return;
    }
    int n = len < length ? len : length;
    env->GetByteArrayRegion(buffer, 0, n, reinterpret_cast<jbyte*>(scratch));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return;
    }
    SDL_MixAudio(stream, scratch, static_cast<Uint32>(n), SDL_MIX_MAXVOLUME);
}

void channelFinished(int channel) { mixerEventChannelFinished(channel); }

// SDL_mixer 1.2.12 plays music once for loops 0 and 1 alike, and loops + 1
// times from 2 on: a music asked to play twice starts again here, from
// SDL_mixer's own end-of-music hook, which runs inside its mixing (the rest
// of the buffer is then filled from the restart: no gap at the seam).
std::atomic<Mix_Music*> gReplayOnce{nullptr};

void musicFinished() {
    if (Mix_Music* again = gReplayOnce.exchange(nullptr)) {
        if (Mix_PlayMusic(again, 0) == 0) return;
    }
    mixerEventMusicFinished();
}

// Frees every music; device open, `lock` held, SDL's audio mutex not.
void freeAllMusic() {
    g.lock.assertHeld();
    gReplayOnce.store(nullptr);
    Mix_HaltMusic();  // Mix_FreeMusic would wait for a fade that a paused device never ends
    g.playing = nullptr;
    for (MusicSlot& s : g.musics) {
        if (s.music == nullptr) continue;
        Mix_FreeMusic(s.music);
        s.music = nullptr;
        s.gen++;
    }
    g.liveMusics = 0;
}

MusicSlot* musicSlot(int32_t music) {
    if (music <= 0) return nullptr;
    uint32_t index = static_cast<uint32_t>(music) & (kMusicSlots - 1);
    uint32_t gen = static_cast<uint32_t>(music) >> kMusicIndexBits;
    MusicSlot& s = g.musics[index];
    if (s.music == nullptr || s.gen != gen) return nullptr;
    return &s;
}

// The music a music id names, for the open device.
Mix_Music* liveMusic(int32_t id, int32_t music) {
    if (!live(id)) return nullptr;
    MusicSlot* s = musicSlot(music);
    if (s == nullptr) {
        audioError("The music is closed");
        return nullptr;
    }
    return s->music;
}

// An ID3v2 tag, an MPEG audio frame header, or an MPEG pack header.
bool startsLikeMpegAudio(const char* path) {
    FILE* f = fopen(path, "rb");
    if (f == nullptr) return false;
    unsigned char h[4] = {0, 0, 0, 0};
    size_t n = fread(h, 1, sizeof h, f);
    fclose(f);
    if (n < 4) return false;
    if (h[0] == 'I' && h[1] == 'D' && h[2] == '3') return true;
    if (h[0] == 0xff && (h[1] & 0xe0) == 0xe0 && (h[1] & 0x06) != 0) return true;  // sync and a layer
    return h[0] == 0 && h[1] == 0 && h[2] == 1 && h[3] == 0xba;
}

}  // namespace

int32_t mixerOpen(const SDL_AudioSpec& wanted, int channels, SDL_AudioSpec* granted) {
    if (insideAudioCallback()) {
        audioError("The audio device is already open: this is its callback");
        return 0;
    }
    if (channels < 1 || channels > kMixerMaxChannels) {
        audioError("A device mixes 1 to %d channels, not %d", kMixerMaxChannels, channels);
        return 0;
    }
    SDL_AudioSpec want = wanted;
    if (!deviceFormatUsable(want) || want.freq == 0) {
        audioError("Unusable audio rate %d Hz with %d samples per buffer", want.freq,
                   static_cast<int>(want.samples));
        return 0;
    }
    DeviceOpening opening;
    if (!opening) {
        audioError("SDL is starting or stopping on another thread");
        return 0;
    }
    if (SDL_GetAudioStatus() != SDL_AUDIO_STOPPED) {
        if (g.open.load())
            audioError("The audio device is already open by another AudioDevice");
        else if (objCallback.load() != nullptr)
            audioError("The audio device is already open through SDLAudio");
        else
            audioError("The audio device is already open (an MPEG player with sound holds it)");
        return 0;
    }
    std::lock_guard<RankedMutex> lock(g.lock);
    static std::once_flag decoders;
    std::call_once(decoders, [] {
        Mix_Init(MIX_INIT_FLAC | MIX_INIT_MOD | MIX_INIT_MP3 | MIX_INIT_OGG);
        // MIDI through fluidsynth needs a soundfont; the system's General MIDI
        // one unless the program's environment names its own.
        if (getenv("SDL_SOUNDFONTS") == nullptr) {
            struct stat st;
            if (stat("/usr/share/sounds/sf2/default-GM.sf2", &st) == 0)
                Mix_SetSoundFonts("/usr/share/sounds/sf2/default-GM.sf2");
        }
    });
    if (Mix_OpenAudio(want.freq, want.format, want.channels, want.samples) < 0) {
        audioErrorFromSdl();
        return 0;
    }
    int freq = 0, ch = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &ch);
    SDL_AudioSpec got;
    memset(&got, 0, sizeof got);
    got.freq = freq;
    got.format = format;
    got.channels = static_cast<Uint8>(ch);
    got.silence = format == AUDIO_U8 ? 0x80 : 0x00;
    got.samples = want.samples;
    got.size = static_cast<Uint32>(want.samples) * static_cast<Uint32>(ch) * ((format & 0xff) / 8);
    *granted = got;
    // Nothing mixes yet: SDL_mixer's callback runs only once the device is
    // unpaused below.
    Mix_AllocateChannels(channels);
    Mix_ReserveChannels(0);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    Mix_ChannelFinished(channelFinished);
    Mix_HookMusicFinished(musicFinished);
    Mix_SetPostMix(postMix, nullptr);
    memset(g.chunk, 0, sizeof g.chunk);
    memset(g.sound, 0, sizeof g.sound);
    g.channels = channels;
    g.reserved = 0;
    g.spec = got;
    g.buffers.store(0);
    g.playing = nullptr;
    g.id = nextId();
    mixerEventsOpened(channels);
    g.open.store(true);
    audioLockDeviceOpened();
    SDL_PauseAudio(0);
    return g.id;
}

bool mixerShutDevice() {
    audioDeviceMutex().assertHeld();
    std::lock_guard<RankedMutex> lock(g.lock);
    if (!g.open.load()) return false;
    freeAllMusic();
    if (g.movie != nullptr) Mix_HookMusic(nullptr, nullptr);
    g.movie = nullptr;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    int freq, ch;
    Uint16 format;
    // Each Mix_OpenAudio counts; the last close closes SDL's device (joining
    // SDL's audio thread, whose callbacks never wait for `lock`).
    while (Mix_QuerySpec(&freq, &format, &ch) != 0) Mix_CloseAudio();
    g.open.store(false);
    g.id = 0;
    g.channels = 0;
    memset(g.chunk, 0, sizeof g.chunk);
    memset(g.sound, 0, sizeof g.sound);
    mixerEventsClosed();
    return true;
}

void mixerDeviceClosed(JNIEnv* env) {
    audioDeviceMutex().assertHeld();
    jobject target;
    jbyteArray buffer;
    Uint8* scratch;
    {
        std::lock_guard<RankedMutex> lock(gSynth.lock);
        target = gSynth.target;
        buffer = gSynth.buffer;
        scratch = gSynth.scratch;
        gSynth.target = nullptr;
        gSynth.buffer = nullptr;
        gSynth.scratch = nullptr;
        gSynth.length = 0;
        gSynth.busyGen = 0;  // SDL's audio thread has ended
    }
    gSynth.idle.notify_all();
    free(scratch);
    if (env != nullptr) {
        if (target != nullptr) env->DeleteGlobalRef(target);
        if (buffer != nullptr) env->DeleteGlobalRef(buffer);
    }
}

bool mixerClose(JNIEnv* env, int32_t id) {
    if (insideAudioCallback()) {
        audioError("The audio device cannot close inside its own callback");
        return false;
    }
    DeviceClosing closing;
    {
        std::lock_guard<RankedMutex> lock(g.lock);
        if (!live(id)) return false;
    }
    closeAudioDeviceLocked(env);
    return true;
}

bool mixerSpec(int32_t id, SDL_AudioSpec* spec) {
    MixerUse use(false);
    if (!live(id)) return false;
    *spec = g.spec;
    return true;
}

namespace {

// Plays a sound on a channel; the caller holds the mixer (MixerUse).
int playOn(int channel, int32_t buffer, int volume, int loops, int fadeMs, int ticks) {
    if (!insideAudioCallback()) g.lock.assertHeld();  // inside one, SDL's audio mutex is
    auto sound = lookupKinds<Uint8>(buffer, kindBit(KIND_SAMPLE_BUFFER));
    if (!sound) {
        audioError("The sound is closed");
        return -1;
    }
    // The audio thread is kept out (SDL's audio mutex): the channel's chunk
    // can change under a sound that plays on it.
    Mix_Chunk& c = g.chunk[channel];
    c.allocated = 0;
    c.abuf = sound.get();
    c.alen = static_cast<Uint32>(sound.size());
    c.volume = MIX_MAX_VOLUME;
    g.sound[channel] = buffer;
    Mix_Volume(channel, clampVolume(volume));
    int r = fadeMs > 0 ? Mix_FadeInChannelTimed(channel, &c, loops < -1 ? -1 : loops, fadeMs, ticks > 0 ? ticks : -1)
                       : Mix_PlayChannelTimed(channel, &c, loops < -1 ? -1 : loops, ticks > 0 ? ticks : -1);
    if (r < 0) {
        audioErrorFromSdl();
        g.sound[channel] = 0;
        return -1;
    }
    return r;
}

}  // namespace

int mixerPlaySound(int32_t id, int channel, int32_t buffer, int volume, int loops, int fadeMs, int ticks) {
    MixerUse use;
    if (!live(id) || !channelOk(channel, true)) return -1;
    if (!lookupKinds<Uint8>(buffer, kindBit(KIND_SAMPLE_BUFFER))) {
        audioError("The sound is closed");
        return -1;
    }
    if (channel == -1) {
        for (int i = g.reserved; i < g.channels && channel == -1; i++)
            if (Mix_Playing(i) == 0) channel = i;
        if (channel == -1) {
            audioError("All %d channels are playing", g.channels - g.reserved);
            return kMixerNoChannel;
        }
    }
    return playOn(channel, buffer, volume, loops, fadeMs, ticks);
}

bool mixerStop(int32_t id, int channel) {
    MixerUse use;
    if (!live(id) || !channelOk(channel, true)) return false;
    Mix_HaltChannel(channel);
    return true;
}

bool mixerPauseChannel(int32_t id, int channel, bool pause) {
    MixerUse use;
    if (!live(id) || !channelOk(channel, true)) return false;
    if (pause)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
    return true;
}

bool mixerSetVolume(int32_t id, int channel, int volume) {
    MixerUse use;
    if (!live(id) || !channelOk(channel, true)) return false;
    Mix_Volume(channel, clampVolume(volume));
    return true;
}

bool mixerFadeOut(int32_t id, int channel, int ms) {
    MixerUse use;
    if (!live(id) || !channelOk(channel, true)) return false;
    Mix_FadeOutChannel(channel, ms < 1 ? 1 : ms);
    return true;
}

int mixerIsPlaying(int32_t id, int channel) {
    MixerUse use;
    if (!live(id) || !channelOk(channel, false)) return -1;
    return Mix_Playing(channel) != 0 ? 1 : 0;
}

int mixerVolume(int32_t id, int channel) {
    MixerUse use;
    if (!live(id) || !channelOk(channel, false)) return -1;
    return Mix_Volume(channel, -1);
}

bool mixerPauseDevice(int32_t id, bool pause) {
    std::unique_lock<RankedMutex> device(audioDeviceMutex(), std::defer_lock);
    if (!insideAudioCallback()) device.lock();
    {
        MixerUse use(false);
        if (!live(id)) return false;
    }
    SDL_PauseAudio(pause ? 1 : 0);
    return true;
}

long long mixerBuffersMixed(int32_t id) {
    MixerUse use(false);
    if (!live(id)) return -1;
    return g.buffers.load(std::memory_order_relaxed);
}

bool mixerSetSynth(JNIEnv* env, int32_t id, jobject target, jbyteArray buffer) {
    if (insideAudioCallback()) {
        audioError("The audio callback cannot be changed inside itself");
        return false;
    }
    jmethodID fill = nullptr;
    int length = 0;
    if (target != nullptr) {
        jclass bridge = env->FindClass("sdl/audio/SynthBridge");
        if (bridge == nullptr) return false;  // the VM's error is pending
        bool ok = env->IsInstanceOf(target, bridge);
        if (ok) fill = env->GetMethodID(bridge, "fill", "([B)V");
        env->DeleteLocalRef(bridge);
        if (env->ExceptionCheck()) return false;
        if (!ok || buffer == nullptr) {
            audioError("Not an audio callback");
            return false;
        }
        length = env->GetArrayLength(buffer);
    }
    std::lock_guard<RankedMutex> device(audioDeviceMutex());
    int size;
    {
        std::lock_guard<RankedMutex> lock(g.lock);
        if (!live(id)) return false;
        size = static_cast<int>(g.spec.size);
    }
    if (target != nullptr && length != size) {
        audioError("The callback's buffer holds %d bytes, the device's %d", length, size);
        return false;
    }
    jobject newTarget = nullptr;
    jbyteArray newBuffer = nullptr;
    Uint8* newScratch = nullptr;
    if (target != nullptr) {
        newTarget = env->NewGlobalRef(target);
        newBuffer = static_cast<jbyteArray>(env->NewGlobalRef(buffer));
        newScratch = static_cast<Uint8*>(malloc(size > 0 ? size : 1));
        if (newTarget == nullptr || newBuffer == nullptr || newScratch == nullptr) {
            if (newTarget) env->DeleteGlobalRef(newTarget);
            if (newBuffer) env->DeleteGlobalRef(newBuffer);
            free(newScratch);
            audioError("Out of memory");
            return false;
        }
    }
    // Only the callback using the old references is waited for; it waits for
    // nothing (a Java thread holding SDLLockAudio makes it skip the synth).
    jobject oldTarget;
    jbyteArray oldBuffer;
    Uint8* oldScratch;
    {
        std::unique_lock<RankedMutex> lock(gSynth.lock);
        oldTarget = gSynth.target;
        oldBuffer = gSynth.buffer;
        oldScratch = gSynth.scratch;
        gSynth.target = newTarget;
        gSynth.buffer = newBuffer;
        gSynth.scratch = newScratch;
        gSynth.fill = fill;
        gSynth.length = newTarget != nullptr ? size : 0;
        unsigned long long oldGen = gSynth.gen++;
        gSynth.idle.wait(lock, [&] { return gSynth.busyGen != oldGen; });
    }
    if (oldTarget) env->DeleteGlobalRef(oldTarget);
    if (oldBuffer) env->DeleteGlobalRef(oldBuffer);
    free(oldScratch);
    return true;
}

void mixerReleaseSampleBuffer(int32_t buffer) {
    {
        MixerUse use;
        if (g.open.load() && buffer != 0) {
            for (int c = 0; c < g.channels; c++) {
                if (g.sound[c] != buffer) continue;
                if (Mix_Playing(c) != 0) Mix_HaltChannel(c);
                g.sound[c] = 0;
            }
        }
        // Revoked inside the operation: a play on another thread either saw
        // the handle before (its channel was just stopped) or sees it
        // revoked. Nothing is destroyed here (the mixer's lock and SDL's
        // audio mutex are held): whatever waits, another thread's movie
        // player among it, goes once they are given back.
        registryRetire(buffer, KIND_SAMPLE_BUFFER, &free);
    }
    registrySafePoint(true);
}

int32_t mixerLoadMusic(int32_t id, const char* path) {
    if (insideAudioCallback()) {
        audioError("Music cannot be loaded inside the audio callback");
        return 0;
    }
    // SDL_mixer reads music as it plays, from whatever the name opens: a
    // device or a pipe would block the audio thread or never end.
    struct stat st;
    if (stat(path, &st) != 0) {
        audioError("Couldn't open %s: %s", path, strerror(errno));
        return 0;
    }
    if (!S_ISREG(st.st_mode)) {
        audioError("%s is not a regular file", path);
        return 0;
    }
    // Loading reads the file: SDL's audio mutex is not held meanwhile (the
    // channels go on), only the mixer's lock, so the device stays open.
    MixerUse use(false);
    if (!live(id)) return 0;
    int index = -1;
    for (int i = 0; i < kMusicSlots && index < 0; i++)
        if (g.musics[i].music == nullptr) index = i;
    if (index < 0) {
        audioError("Too many music objects (%d)", kMusicSlots);
        return 0;
    }
    Mix_Music* m = Mix_LoadMUS(path);
    if (m == nullptr) {
        const char* why = Mix_GetError();
        audioError("%s: %s", path, why != nullptr && why[0] != '\0' ? why : "SDL_mixer cannot read it");
        return 0;
    }
    // SDL_mixer takes any file named .mp3, .mpg or .mpeg for MP3, and libmad
    // then plays nothing from it: such a file must start like MPEG audio.
    Mix_MusicType type = Mix_GetMusicType(m);
    if ((type == MUS_MP3 || type == MUS_MP3_MAD) && !startsLikeMpegAudio(path)) {
        Mix_FreeMusic(m);
        audioError("%s: Unrecognized music format (no ID3 tag or MPEG audio frame at its start)", path);
        return 0;
    }
    MusicSlot& s = g.musics[index];
    s.music = m;
    s.gen = s.gen % ((1u << (31 - kMusicIndexBits)) - 1) + 1;
    g.liveMusics++;
    return static_cast<int32_t>(s.gen << kMusicIndexBits | static_cast<uint32_t>(index));
}

bool mixerFreeMusic(int32_t music) {
    if (insideAudioCallback()) {
        audioError("Music cannot be freed inside the audio callback");
        return false;
    }
    MixerUse use(false);
    MusicSlot* s = musicSlot(music);
    if (s == nullptr) {
        audioError("The music is closed");
        return false;
    }
    if (g.playing == s->music) {
        gReplayOnce.store(nullptr);
        Mix_HaltMusic();  // never Mix_FreeMusic's own wait for a fade to end
        g.playing = nullptr;
    }
    Mix_FreeMusic(s->music);
    s->music = nullptr;
    s->gen++;
    g.liveMusics--;
    return true;
}

int mixerMusicType(int32_t music) {
    MixerUse use(false);
    MusicSlot* s = musicSlot(music);
    if (s == nullptr) {
        audioError("The music is closed");
        return -1;
    }
    return static_cast<int>(Mix_GetMusicType(s->music));
}

bool mixerPlayMusic(int32_t id, int32_t music, int loops, int fadeMs, double position) {
    if (insideAudioCallback()) {
        audioError("Music cannot start inside the audio callback");
        return false;
    }
    MixerUse use(false);
    Mix_Music* m = liveMusic(id, music);
    if (m == nullptr) return false;
    // SDL_mixer's count is the plays after the first, except that 1 means 0
    // (see gReplayOnce).
    int times = loops < 0 ? -1 : loops == 1 ? 0 : loops;
    gReplayOnce.store(nullptr);
    int r;
    if (fadeMs > 0 || position > 0)
        r = Mix_FadeInMusicPos(m, times, fadeMs > 0 ? fadeMs : 0, position > 0 ? position : 0);
    else
        r = Mix_PlayMusic(m, times);
    if (r < 0) {
        audioErrorFromSdl();
        return false;
    }
    g.playing = m;
    if (loops == 1) gReplayOnce.store(m);
    return true;
}

bool mixerHaltMusic(int32_t id) {
    MixerUse use(false);
    if (!live(id)) return false;
    gReplayOnce.store(nullptr);
    Mix_HaltMusic();
    return true;
}

bool mixerFadeOutMusic(int32_t id, int ms) {
    MixerUse use(false);
    if (!live(id)) return false;
    gReplayOnce.store(nullptr);
    Mix_FadeOutMusic(ms < 1 ? 1 : ms);
    return true;
}

bool mixerPauseMusic(int32_t id, bool pause) {
    MixerUse use(false);
    if (!live(id)) return false;
    if (pause)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
    return true;
}

bool mixerRewindMusic(int32_t id) {
    MixerUse use(false);
    if (!live(id)) return false;
    Mix_RewindMusic();
    return true;
}

bool mixerSetMusicPosition(int32_t id, double position) {
    MixerUse use(false);
    if (!live(id)) return false;
    if (Mix_PlayingMusic() == 0) {
        audioError("No music is playing");
        return false;
    }
    if (Mix_SetMusicPosition(position) < 0) {
        audioErrorFromSdl();
        return false;
    }
    return true;
}

bool mixerSetMusicVolume(int32_t id, int volume) {
    MixerUse use(false);
    if (!live(id)) return false;
    Mix_VolumeMusic(clampVolume(volume));
    return true;
}

int mixerMusicVolume(int32_t id) {
    MixerUse use(false);
    if (!live(id)) return -1;
    return Mix_VolumeMusic(-1);
}

int mixerMusicPlaying(int32_t id) {
    MixerUse use(false);
    if (!live(id)) return -1;
    // Between the end of the first play and the hook that starts the second,
    // SDL_mixer says nothing plays.
    return Mix_PlayingMusic() != 0 || gReplayOnce.load() != nullptr ? 1 : 0;
}

int mixerReserveChannels(int32_t id, int count) {
    MixerUse use;
    if (!live(id)) return -1;
    if (count < 0 || count > g.channels) {
        audioError("Cannot reserve %d of %d channels", count, g.channels);
        return -1;
    }
    g.reserved = Mix_ReserveChannels(count);
    return g.reserved;
}

bool mixerGroupChannels(int32_t id, int from, int to, int tag) {
    MixerUse use;
    if (!live(id) || !channelOk(from, false) || !channelOk(to, false)) return false;
    if (from > to) {
        audioError("No channels from %d to %d", from, to);
        return false;
    }
    Mix_GroupChannels(from, to, tag);
    return true;
}

int mixerGroupQuery(int32_t id, int tag, int what) {
    MixerUse use;
    if (!live(id)) return -2;
    switch (what) {
        case kGroupCount: return Mix_GroupCount(tag);
        case kGroupAvailable: return Mix_GroupAvailable(tag);
        case kGroupOldest: return Mix_GroupOldest(tag);
        case kGroupNewest: return Mix_GroupNewer(tag);
        default: audioError("No group query %d", what); return -2;
    }
}

bool mixerGroupStop(int32_t id, int tag, int fadeMs) {
    MixerUse use;
    if (!live(id)) return false;
    if (fadeMs > 0)
        Mix_FadeOutGroup(tag, fadeMs);
    else
        Mix_HaltGroup(tag);
    return true;
}

int mixerPlayInGroup(int32_t id, int tag, bool takeOldest, int32_t buffer, int volume, int loops, int fadeMs,
                     int ticks) {
    MixerUse use;
    if (!live(id)) return -1;
    int channel = Mix_GroupAvailable(tag);
    if (channel < 0 && takeOldest) channel = Mix_GroupOldest(tag);
    if (channel < 0) {
        audioError("Every channel of group %d is playing", tag);
        return kMixerNoChannel;
    }
    // The same thread already holds the mixer; the play below takes nothing more.
    return playOn(channel, buffer, volume, loops, fadeMs, ticks);
}

bool mixerPlace(int32_t id, int channel, int what, int a, int b) {
    MixerUse use;
    if (!live(id)) return false;
    if (channel != MIX_CHANNEL_POST && !channelOk(channel, false)) return false;
    int ok;
    switch (what) {
        case kPlacePanning: ok = Mix_SetPanning(channel, static_cast<Uint8>(a), static_cast<Uint8>(b)); break;
        case kPlacePosition: ok = Mix_SetPosition(channel, static_cast<Sint16>(a), static_cast<Uint8>(b)); break;
        case kPlaceDistance: ok = Mix_SetDistance(channel, static_cast<Uint8>(a)); break;
        case kPlaceReverse: ok = Mix_SetReverseStereo(channel, a); break;
        case kPlaceNone: ok = Mix_UnregisterAllEffects(channel); break;
        default: audioError("No placement %d", what); return false;
    }
    if (ok == 0) {
        audioErrorFromSdl();
        return false;
    }
    return true;
}

int mixerDrainFinished(int32_t id, int* out, int max, int* lost) {
    MixerUse use(false);
    if (!live(id)) return -1;
    return mixerEventsDrain(out, max, lost);
}

namespace {

// SDL_mixer's music hook while a movie plays: SMPEG mixes its sound in.
void mixMovie(void* mpeg, Uint8* stream, int len) {
    if (len > 0) SMPEG_playAudio(static_cast<SMPEG*>(mpeg), stream, len);
}

}  // namespace

int mixerHookMovie(SMPEG* mpeg, const SDL_AudioSpec& wanted, std::string* why) {
    MixerUse use;
    if (!g.open.load()) return 0;
    const SDL_AudioSpec& d = g.spec;
    bool rateOk = d.freq == wanted.freq || d.freq / 100 == wanted.freq / 2 / 100;
    bool formatOk = d.format == AUDIO_S16SYS || (d.format ^ 0x1000) == AUDIO_S16SYS;
    if (!rateOk || !formatOk || (d.channels != 1 && d.channels != 2)) {
        char text[200];
        snprintf(text, sizeof text,
                 "the movie's sound is %d Hz; the open audio device plays %d Hz, format 0x%x, %d channels"
                 " (SMPEG plays signed 16-bit mono or stereo at the stream's rate or half of it)",
                 wanted.freq, d.freq, d.format, d.channels);
        *why = text;
        return -1;
    }
    if (g.movie != nullptr) {
        *why = "another movie's sound plays on the audio device";
        return -1;
    }
    SDL_AudioSpec spec = d;
    SMPEG_actualSpec(mpeg, &spec);
    g.movie = mpeg;
    Mix_HookMusic(mixMovie, mpeg);
    return 1;
}

void mixerUnhookMovie(SMPEG* mpeg) {
    MixerUse use;
    if (g.movie != mpeg) return;  // the device closed meanwhile, and SDL_mixer with it
    if (g.open.load()) Mix_HookMusic(nullptr, nullptr);  // SDL's audio mutex is held: no mix runs
    g.movie = nullptr;
}

bool mixerLockTaken() {
    if (!g.lock.try_lock()) return true;
    g.lock.unlock();
    return false;
}

int mixerLiveMusicCount() {
    MixerUse use(false);
    return g.liveMusics;
}
