#include "audio/Mixer.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "audio/AudioCallback.h"
#include "audio/AudioError.h"
#include "audio/AudioLock.h"
#include "audio/MixS16.h"
#include "audio/Music.h"
#include "bridge/Lookup.h"

namespace {

struct Channel {
    bool active;
    bool paused;
    int32_t sound;     // sample buffer handle, or 0 for music
    Music* music;      // owned while the channel plays it
    size_t pos;        // next byte of the sound
    int loops;         // plays left after the current one; -1 for ever
    int volume;        // 0..128
    // A fade out lowers the volume linearly to 0 over fadeTotal bytes, in
    // steps of one device buffer, then stops the channel.
    unsigned long long fadeTotal;
    unsigned long long fadeDone;
};

// The one mixer. Its lock guards everything below; the callback holds it
// while it mixes the channels (never while Java runs), Java threads for a
// few assignments. Opening and closing take the device lock first.
struct MixerState {
    std::mutex lock;
    bool open = false;
    int32_t id = 0;
    int channels = 0;
    SDL_AudioSpec spec{};
    Channel ch[kMixerMaxChannels]{};
    long long buffers = 0;
    // Music a channel let go of on the audio thread, closed later on a Java
    // thread (SMPEG joins its threads when closed).
    Music* retired[kMixerMaxChannels]{};
    int retiredCount = 0;
    // The Java callback. The callback copies it under the lock and marks
    // the generation it uses; a change bumps the generation and frees the
    // old references only once no callback uses them (synthIdle).
    jobject synth = nullptr;
    jbyteArray synthBuffer = nullptr;
    jmethodID synthFill = nullptr;
    Uint8* synthScratch = nullptr;
    int synthLength = 0;
    unsigned long long synthGen = 1;
    unsigned long long synthBusyGen = 0;  // the generation a callback uses; 0 none
    std::condition_variable synthIdle;
};

MixerState g;
int32_t gLastId = 0;

int32_t nextId() {
    gLastId = gLastId % 0x3fffffff + 1;  // positive: never 0 (none) nor -1 (failure)
    return gLastId;
}

constexpr const char* kDead = "The audio device is closed";

// Lets go of a channel's music: closed at once by the caller (Java thread),
// or retired for a later Java thread (audio thread). Lock held.
Music* detach(Channel& c) {
    Music* m = c.music;
    memset(&c, 0, sizeof c);
    if (m != nullptr && insideAudioCallback()) {
        if (g.retiredCount < kMixerMaxChannels) {
            g.retired[g.retiredCount++] = m;
        }  // else cannot happen: every music is in one channel or retired
        return nullptr;
    }
    return m;
}

// Music to close once the lock is released, never more than every channel
// plus every retired one.
struct Closing {
    Music* list[2 * kMixerMaxChannels];
    int n = 0;
    void add(Music* m) {
        if (m != nullptr && n < 2 * kMixerMaxChannels) list[n++] = m;
    }
    void takeRetired() {
        if (insideAudioCallback()) return;
        for (int i = 0; i < g.retiredCount; i++) add(g.retired[i]);
        g.retiredCount = 0;
    }
    ~Closing() {
        for (int i = 0; i < n; i++) musicClose(list[i]);
    }
};

bool live(int32_t id) {
    if (!g.open || id == 0 || id != g.id) {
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

int currentVolume(Channel& c, int len) {
    if (c.fadeTotal == 0) return c.volume;
    unsigned long long done = c.fadeDone < c.fadeTotal ? c.fadeDone : c.fadeTotal;
    c.fadeDone += static_cast<unsigned>(len);
    return static_cast<int>(static_cast<unsigned long long>(c.volume) * (c.fadeTotal - done) / c.fadeTotal);
}

// SDL_MixAudio, or the same mix done faster for signed 16-bit devices.
void mix(Uint8* dst, const Uint8* src, Uint32 n, int volume) {
    if (g.spec.format == AUDIO_S16SYS)
        mixS16(dst, src, n, volume);
    else
        SDL_MixAudio(dst, src, n, volume);
}

void mixSound(Channel& c, Uint8* stream, size_t len, int volume) {
    // Pinned: a Sound closed meanwhile on another thread is freed only once
    // this mix has let go of it.
    auto sound = lookupKinds<const Uint8>(c.sound, kindBit(KIND_SAMPLE_BUFFER));
    if (!sound || sound.size() == 0) {
        detach(c);  // the sound was freed: the channel ends
        return;
    }
    const Uint8* src = sound.get();
    const size_t size = sound.size();
    size_t off = 0;
    while (off < len) {
        if (c.pos >= size) {
            if (c.loops == 0) {
                detach(c);
                return;
            }
            if (c.loops > 0) c.loops--;
            c.pos = 0;
        }
        size_t n = len - off < size - c.pos ? len - off : size - c.pos;
        mix(stream + off, src + c.pos, static_cast<Uint32>(n), volume);
        c.pos += n;
        off += n;
    }
    if (c.pos >= size && c.loops == 0) detach(c);
}

// Marks the end of a callback's use of the synth it copied.
struct SynthUse {
    bool busy = false;
    ~SynthUse() {
        if (!busy) return;
        {
            std::lock_guard<std::mutex> lock(g.lock);
            g.synthBusyGen = 0;
        }
        g.synthIdle.notify_all();
    }
};

void mixerCallback(void*, Uint8* stream, int len) {
    if (len <= 0) return;
    AudioCallbackTurn turn;  // not while a Java thread holds the audio lock
    if (!turn) return;
    AudioCallbackScope inside;
    jobject synth;
    jbyteArray synthBuffer;
    jmethodID synthFill;
    Uint8* synthScratch;
    int synthLength;
    SynthUse use;
    {
        std::lock_guard<std::mutex> lock(g.lock);
        if (!g.open) return;
        for (int i = 0; i < g.channels; i++) {
            Channel& c = g.ch[i];
            if (!c.active || c.paused) continue;
            int volume = currentVolume(c, len);
            if (c.music != nullptr) {
                if (!musicMix(c.music, stream, len, volume)) detach(c);
            } else {
                mixSound(c, stream, static_cast<size_t>(len), volume);
            }
            if (c.active && c.fadeTotal != 0 && c.fadeDone >= c.fadeTotal) detach(c);
        }
        g.buffers++;
        synth = g.synth;
        synthBuffer = g.synthBuffer;
        synthFill = g.synthFill;
        synthScratch = g.synthScratch;
        synthLength = g.synthLength;
        if (synth != nullptr) {
            g.synthBusyGen = g.synthGen;
            use.busy = true;
        }
    }
    if (synth == nullptr) return;
    // Only with a Java callback does the audio thread ever enter the VM.
    JNIEnv* env = audioThreadEnv();
    if (env == nullptr) return;
    env->CallVoidMethod(synth, synthFill, synthBuffer);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // the bridge keeps Java's own exceptions
        return;
    }
    int n = len < synthLength ? len : synthLength;
    env->GetByteArrayRegion(synthBuffer, 0, n, reinterpret_cast<jbyte*>(synthScratch));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return;
    }
    mix(stream, synthScratch, static_cast<Uint32>(n), SDL_MIX_MAXVOLUME);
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
        if (g.open)
            audioError("The audio device is already open by another AudioDevice");
        else if (objCallback.load() != nullptr)
            audioError("The audio device is already open through SDLAudio");
        else
            audioError("The audio device is already open (an MPEG player with sound holds it)");
        return 0;
    }
    want.callback = mixerCallback;
    want.userdata = nullptr;
    if (SDL_OpenAudio(&want, granted) < 0) {
        audioErrorFromSdl();
        return 0;
    }
    int32_t id;
    {
        std::lock_guard<std::mutex> lock(g.lock);
        memset(g.ch, 0, sizeof g.ch);
        g.channels = channels;
        g.spec = *granted;
        g.buffers = 0;
        g.open = true;
        g.id = id = nextId();
    }
    audioLockDeviceOpened();
    SDL_PauseAudio(0);
    return id;
}

void mixerDeviceClosed(JNIEnv* env) {
    Closing closing;
    jobject synth;
    jbyteArray buffer;
    Uint8* scratch;
    {
        std::lock_guard<std::mutex> lock(g.lock);
        for (int i = 0; i < g.channels; i++) closing.add(detach(g.ch[i]));
        closing.takeRetired();
        g.open = false;
        g.id = 0;
        g.channels = 0;
        synth = g.synth;
        buffer = g.synthBuffer;
        scratch = g.synthScratch;
        g.synth = nullptr;
        g.synthBuffer = nullptr;
        g.synthScratch = nullptr;
        g.synthLength = 0;
        g.synthBusyGen = 0;  // SDL's audio thread has ended
    }
    free(scratch);
    if (env != nullptr) {
        if (synth != nullptr) env->DeleteGlobalRef(synth);
        if (buffer != nullptr) env->DeleteGlobalRef(buffer);
    }
}

bool mixerClose(JNIEnv* env, int32_t id) {
    if (insideAudioCallback()) {
        audioError("The audio device cannot close inside its own callback");
        return false;
    }
    std::lock_guard<std::mutex> device(audioDeviceMutex());
    {
        std::lock_guard<std::mutex> lock(g.lock);
        if (!live(id)) return false;
    }
    closeAudioDeviceLocked(env);
    return true;
}

bool mixerSpec(int32_t id, SDL_AudioSpec* spec) {
    std::lock_guard<std::mutex> lock(g.lock);
    if (!live(id)) return false;
    *spec = g.spec;
    return true;
}

int mixerPlaySound(int32_t id, int channel, int32_t buffer, int volume, int loops) {
    Closing closing;
    std::lock_guard<std::mutex> lock(g.lock);
    closing.takeRetired();
    if (!live(id) || !channelOk(channel, true)) return -1;
    if (!lookupKinds<const Uint8>(buffer, kindBit(KIND_SAMPLE_BUFFER))) {
        audioError("The sound is closed");
        return -1;
    }
    if (channel == -1) {
        for (int i = 0; i < g.channels && channel == -1; i++)
            if (!g.ch[i].active) channel = i;
        if (channel == -1) {
            audioError("All %d channels are playing", g.channels);
            return -1;
        }
    }
    Channel& c = g.ch[channel];
    closing.add(detach(c));
    c.active = true;
    c.sound = buffer;
    c.loops = loops < -1 ? -1 : loops;
    c.volume = volume < 0 ? 0 : volume > SDL_MIX_MAXVOLUME ? SDL_MIX_MAXVOLUME : volume;
    return channel;
}

int mixerPlayMusic(int32_t id, int channel, Music* music, int volume) {
    Closing closing;
    std::lock_guard<std::mutex> lock(g.lock);
    closing.takeRetired();
    if (!live(id) || !channelOk(channel, true)) {
        closing.add(music);
        return -1;
    }
    if (channel == -1) {
        for (int i = 0; i < g.channels && channel == -1; i++)
            if (!g.ch[i].active) channel = i;
        if (channel == -1) {
            audioError("All %d channels are playing", g.channels);
            closing.add(music);
            return -1;
        }
    }
    Channel& c = g.ch[channel];
    closing.add(detach(c));
    c.active = true;
    c.music = music;
    c.volume = volume < 0 ? 0 : volume > SDL_MIX_MAXVOLUME ? SDL_MIX_MAXVOLUME : volume;
    return channel;
}

bool mixerStop(int32_t id, int channel) {
    Closing closing;
    std::lock_guard<std::mutex> lock(g.lock);
    closing.takeRetired();
    if (!live(id) || !channelOk(channel, true)) return false;
    for (int i = 0; i < g.channels; i++)
        if (channel == -1 || channel == i) closing.add(detach(g.ch[i]));
    return true;
}

bool mixerPauseChannel(int32_t id, int channel, bool pause) {
    std::lock_guard<std::mutex> lock(g.lock);
    if (!live(id) || !channelOk(channel, true)) return false;
    for (int i = 0; i < g.channels; i++)
        if ((channel == -1 || channel == i) && g.ch[i].active) g.ch[i].paused = pause;
    return true;
}

bool mixerSetVolume(int32_t id, int channel, int volume) {
    std::lock_guard<std::mutex> lock(g.lock);
    if (!live(id) || !channelOk(channel, true)) return false;
    int v = volume < 0 ? 0 : volume > SDL_MIX_MAXVOLUME ? SDL_MIX_MAXVOLUME : volume;
    for (int i = 0; i < g.channels; i++)
        if (channel == -1 || channel == i) g.ch[i].volume = v;
    return true;
}

bool mixerFadeOut(int32_t id, int channel, int ms) {
    std::lock_guard<std::mutex> lock(g.lock);
    if (!live(id) || !channelOk(channel, true)) return false;
    int frame = (g.spec.format & 0xff) / 8 * g.spec.channels;
    unsigned long long bytes = static_cast<unsigned long long>(ms < 1 ? 1 : ms) * g.spec.freq / 1000 * frame;
    if (bytes == 0) bytes = 1;
    for (int i = 0; i < g.channels; i++) {
        Channel& c = g.ch[i];
        if ((channel == -1 || channel == i) && c.active && c.fadeTotal == 0) {
            c.fadeTotal = bytes;
            c.fadeDone = 0;
        }
    }
    return true;
}

int mixerIsPlaying(int32_t id, int channel) {
    std::lock_guard<std::mutex> lock(g.lock);
    if (!live(id) || !channelOk(channel, false)) return -1;
    return g.ch[channel].active ? 1 : 0;
}

int mixerVolume(int32_t id, int channel) {
    std::lock_guard<std::mutex> lock(g.lock);
    if (!live(id) || !channelOk(channel, false)) return -1;
    return g.ch[channel].volume;
}

bool mixerPauseDevice(int32_t id, bool pause) {
    std::unique_lock<std::mutex> device(audioDeviceMutex(), std::defer_lock);
    if (!insideAudioCallback()) device.lock();
    {
        std::lock_guard<std::mutex> lock(g.lock);
        if (!live(id)) return false;
    }
    SDL_PauseAudio(pause ? 1 : 0);
    return true;
}

long long mixerBuffersMixed(int32_t id) {
    std::lock_guard<std::mutex> lock(g.lock);
    if (!live(id)) return -1;
    return g.buffers;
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
    std::lock_guard<std::mutex> device(audioDeviceMutex());
    int size;
    {
        std::lock_guard<std::mutex> lock(g.lock);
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
    // Not under SDL's audio lock (or the library's): a Java thread holding
    // that would keep this wait, with the device lock held, from ever ending.
    // Only the callback using the old references is waited for; it holds no
    // lock but the mixer's, which the wait gives up.
    jobject oldTarget;
    jbyteArray oldBuffer;
    Uint8* oldScratch;
    {
        std::unique_lock<std::mutex> lock(g.lock);
        oldTarget = g.synth;
        oldBuffer = g.synthBuffer;
        oldScratch = g.synthScratch;
        g.synth = newTarget;
        g.synthBuffer = newBuffer;
        g.synthScratch = newScratch;
        g.synthFill = fill;
        g.synthLength = newTarget != nullptr ? size : 0;
        unsigned long long oldGen = g.synthGen++;
        g.synthIdle.wait(lock, [&] { return g.synthBusyGen != oldGen; });
    }
    if (oldTarget) env->DeleteGlobalRef(oldTarget);
    if (oldBuffer) env->DeleteGlobalRef(oldBuffer);
    free(oldScratch);
    return true;
}
