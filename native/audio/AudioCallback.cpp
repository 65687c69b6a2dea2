#include "audio/AudioCallback.h"

#include <cstdio>

#include "audio/AudioLock.h"
#include "audio/AudioThread.h"
#include "audio/Mixer.h"
#include "mpeg/DisplayHolds.h"
#include "mpeg/MovieSound.h"
#include "bridge/LibLoad.h"
#include "bridge/Registry.h"
#include "bridge/Subsystems.h"
#include "bridge/Trace.h"

std::atomic<jobject> objCallback{nullptr};
std::atomic<jmethodID> midCallback{nullptr};

namespace {

// Handle of SDL's device buffer; repointed at each callback's buffer.
std::atomic<int32_t> gStream{0};

// Exception classes already described: each distinct failure is printed once
// per open device, not 43 times a second. Touched only on the audio thread
// while the device is open, and by unbind after that thread has ended.
constexpr int kMaxDescribed = 16;
jclass gDescribed[kMaxDescribed];
int gDescribedCount = 0;

void reportCallbackException(JNIEnv* env) {
    jthrowable t = env->ExceptionOccurred();
    env->ExceptionClear();
    if (t == nullptr) return;
    jclass cls = env->GetObjectClass(t);
    bool seen = false;
    for (int i = 0; i < gDescribedCount && !seen; i++) seen = env->IsSameObject(cls, gDescribed[i]);
    if (!seen) {
        if (gDescribedCount < kMaxDescribed) {
            gDescribed[gDescribedCount] = static_cast<jclass>(env->NewGlobalRef(cls));
            if (gDescribed[gDescribedCount] != nullptr) gDescribedCount++;
        }
        env->Throw(t);
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    // The audio thread never returns to Java, so its local references would
    // pile up: drop them here.
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(t);
}

}  // namespace

void audioOnQuit() { closeAudioDevice(Utils_GetEnv()); }

void AudioCallback(void*, Uint8* stream, int len) {
    AudioCallbackTurn turn;  // not while a Java thread holds the audio lock
    if (!turn) return;
    JNIEnv* env = audioThreadEnv();
    jobject target = objCallback.load(std::memory_order_acquire);
    jmethodID mid = midCallback.load(std::memory_order_acquire);
    if (env == nullptr || target == nullptr || mid == nullptr) return;
    int32_t h = gStream.load(std::memory_order_acquire);
    if (!registryUpdate(h, KIND_AUDIO_STREAM, stream, len > 0 ? static_cast<size_t>(len) : 0)) return;
    {
        AudioCallbackScope inside;
        env->CallVoidMethod(target, mid, static_cast<jint>(h), static_cast<jint>(len));
    }
    if (env->ExceptionCheck()) reportCallbackException(env);
}

bool bindAudioCallback(JNIEnv* env, jobject receiver) {
    // A binding left from a device that SDL closed by another way is dropped;
    // the new device is paused, so no callback reads it meanwhile.
    unbindAudioCallback(env);
    traceText("-JNI- SDLAudio:OpenDevice preparing callback  \n");
    bindAudioStream();
    objCallback.store(env->NewGlobalRef(receiver), std::memory_order_release);
    jmethodID mid = nullptr;
    jclass cls = env->FindClass("sdl/audio/SDLAudio");
    if (cls != nullptr) {
        mid = env->GetMethodID(cls, "audioCallBack", "(II)V");
        env->DeleteLocalRef(cls);
    }
    if (env->ExceptionCheck()) mid = nullptr;
    midCallback.store(mid, std::memory_order_release);
    trace("-JNI- SDLAudio:OpenDevice preparing callback  %d \n",
           static_cast<int>(reinterpret_cast<intptr_t>(mid)));
    fflush(stdout);
    return mid != nullptr;
}

int32_t bindAudioStream() {
    int32_t h = registryAdd(KIND_AUDIO_STREAM, nullptr, 0);
    gStream.store(h, std::memory_order_release);
    return h;
}

void revokeAudioStream() {
    int32_t h = gStream.exchange(0);
    if (h != 0) registryTake(h, KIND_AUDIO_STREAM);  // waits for a mix through it to end
}

void unbindAudioCallback(JNIEnv* env) {
    revokeAudioStream();
    midCallback.store(nullptr, std::memory_order_release);
    jobject target = objCallback.exchange(nullptr);
    if (env == nullptr) return;
    if (target != nullptr) env->DeleteGlobalRef(target);
    for (int i = 0; i < gDescribedCount; i++) env->DeleteGlobalRef(gDescribed[i]);
    gDescribedCount = 0;
}

void closeAudioDevice(JNIEnv* env) {
    if (insideAudioCallback()) return;
    DeviceClosing closing;
    closeAudioDeviceLocked(env);
}

DeviceClosing::HoldsGivenBack::HoldsGivenBack() { suspendThisThreadsDisplayHolds(); }
DeviceClosing::HoldsGivenBack::~HoldsGivenBack() { resumeThisThreadsDisplayHolds(); }

DeviceClosing::DeviceClosing() : audio_(kScopeAudio), lock_(audioDeviceMutex()) {}

DeviceClosing::~DeviceClosing() {
    // The exclusion ends before the device lock goes: a thread waiting to
    // open the device then finds its use allowed.
    audio_.end();
}

void closeAudioDeviceLocked(JNIEnv* env) {
    audioDeviceMutex().assertHeld();
    assertChangeOrExclusionHeld();
    // SDL joins its audio thread: a callback waiting for a Java thread that
    // holds the audio lock must return first. The closing thread's own holds
    // end here; another thread's stay its own but hold this device no more.
    audioLockDeviceClosing();
    // SDL_CloseAudio frees the mixing buffer the stream handle names: the
    // handle goes first, once no mix through it runs, so a thread that kept
    // it mixes nothing into freed memory.
    revokeAudioStream();
    {
        // Closing stops SDL's audio (SDL_mixer's device closes through
        // SDL_mixer, which then forgets its channels) and frees the device
        // record that SDL_MixAudio and the driver name read: their audio uses
        // wait, and new ones are refused meanwhile.
        ScopeExclusion audio(kScopeAudio);  // this thread's change lock already
        if (!mixerShutDevice() && SDL_GetAudioStatus() != SDL_AUDIO_STOPPED) SDL_CloseAudio();
    }
    audioLockDeviceClosed();
    unbindAudioCallback(env);
    mixerDeviceClosed(env);
    movieSoundDeviceClosed();
}

RankedMutex& audioDeviceMutex() {
    static RankedMutex m{LockRank::kAudioDevice, "audio device"};
    return m;
}

bool deviceFormatUsable(const SDL_AudioSpec& s) {
    constexpr int kMaxRate = 1000000;
    constexpr int kMaxBufferSeconds = 10;
    if (s.freq < 0 || s.freq > kMaxRate) return false;
    if (s.freq == 0 || s.samples == 0) return true;
    return static_cast<long>(s.samples) <= static_cast<long>(s.freq) * kMaxBufferSeconds;
}
