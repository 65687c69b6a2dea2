#include "sdl_audio_SDLAudio.h"

#include <SDL.h>

#include <climits>
#include <memory>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/AudioCallback.h"
#include "audio/AudioError.h"
#include "audio/AudioLock.h"
#include "audio/AudioRecords.h"
#include "audio/AudioThread.h"
#include "core/Lifecycle.h"
#include "audio/WavLoad.h"
#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Lookup.h"
#include "bridge/Trace.h"


extern "C" {

JNIEXPORT jint JNICALL Java_sdl_audio_SDLAudio_SDLOpenDevice(JNIEnv* env, jobject self, jint desiredHandle) {
    auto desired = lookup<SDL_AudioSpec>(desiredHandle);
    if (!desired) return 0;
    // Inside a callback the device is open by definition; waiting for the
    // device lock there could wait for a thread that is closing it.
    if (insideAudioCallback()) {
        SDL_SetError("Audio device is already opened");
        return 0;
    }
    // Stays in scope until the function returns, so the open and the binding of the callback both
    // happen under it.
    DeviceOpening opening;
    if (!opening) {
        SDL_SetError("SDL is starting or stopping on another thread");
        return 0;
    }
    if (!deviceFormatUsable(*desired)) {
        SDL_SetError("Unusable audio rate %d Hz with %d samples per buffer", desired->freq,
                     static_cast<int>(desired->samples));
        return 0;
    }
    jint handle = 0;
    // SDL may grant a format other than the desired one, so Java gets a handle to this second
    // record, filled by SDL_OpenAudio.
    auto obtained = lookupOrCreate<SDL_AudioSpec>(handle);
    if (!obtained) return 0;
    desired->callback = AudioCallback;
    desired->userdata = nullptr;
    if (SDL_OpenAudio(desired.get(), obtained.get()) < 0) {
        // The record is already registered, so a failed open has to withdraw its handle, or it
        // would leak with no one knowing it.
        retireMalloced<SDL_AudioSpec>(handle);
        return 0;
    }
    // SDL opened the device paused: no callback runs before Java unpauses it.
    audioLockDeviceOpened();
    // Bound only once the open has succeeded: a failed open leaves the existing binding alone.
    bindAudioCallback(env, self);
    return handle;
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLCloseAudio(JNIEnv* env, jclass) {
    closeAudioDevice(env);
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLPauseAudio(JNIEnv*, jclass, jint pauseOn) {
    // SDL takes its audio lock, which closing the device frees.
    if (insideAudioCallback()) {
        SDL_PauseAudio(pauseOn);
        return;
    }
    std::lock_guard<RankedMutex> lock(audioDeviceMutex());
    SDL_PauseAudio(pauseOn);
}

// The library's audio lock, not SDL's: SDL frees its mutex when the device
// closes, which another thread may do at any moment (see AudioLock.h).
JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLLockAudio(JNIEnv*, jclass) {
    audioLockAcquire();
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLUnlockAudio(JNIEnv*, jclass) {
    audioLockRelease();
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLMixAudio(JNIEnv*, jclass, jint destination, jint source,
                                                           jint offset, jint length, jint volume) {
    if (offset < 0 || length <= 0) return;
    // SDL_MixAudio reads SDL's audio device record, which stopping audio
    // frees: inside an audio use (nothing mixed while audio stops).
    SdlUse audio(kScopeAudio);
    if (!audio) return;
    // Both stay valid until the mix returns, whatever another thread frees.
    auto dst = lookupKinds<Uint8>(destination, kindBit(KIND_AUDIO_STREAM) | kindBit(KIND_SAMPLE_BUFFER));
    auto src = lookupKinds<const Uint8>(source, kindBit(KIND_SAMPLE_BUFFER));
    if (!dst || !src) return;
    size_t off = static_cast<size_t>(offset);
    if (off >= src.size()) return;
    size_t n = static_cast<size_t>(length);
    if (n > src.size() - off) n = src.size() - off;
    if (n > dst.size()) n = dst.size();
    SDL_MixAudio(dst.get(), src.get() + off, static_cast<Uint32>(n), volume);
}

JNIEXPORT jint JNICALL Java_sdl_audio_SDLAudio_loadAndConvertSDLAudio(JNIEnv* env, jclass, jstring file,
                                                                     jint targetHandle) {
    auto target = lookup<SDL_AudioSpec>(targetHandle);
    if (!target) return 0;
    ScopedUtfChars name(env, file);
    if (name.c_str() == nullptr) {
        traceText("-JNI- getFileName returns NULL \n");
        fflush(stdout);
        return 0;
    }
    ConvertedWav wav;
    // Each failed stage gives Java 0; all but running out of memory also trace SDL's error.
    switch (loadConvertedWav(name.c_str(), *target, &wav)) {
        case WavStage::Ok:
            break;
        case WavStage::Load:
            trace("-JNI- LoadWav return null %s \n", SDL_GetError());
            fflush(stdout);
            return 0;
        case WavStage::Build:
            trace("-JNI- BuildAudioCVT return null %s \n", SDL_GetError());
            fflush(stdout);
            return 0;
        case WavStage::Memory:
            return 0;
        case WavStage::Convert:
            trace("-JNI- ConvertAudio return null %s \n", SDL_GetError());
            fflush(stdout);
            return 0;
    }
    std::unique_ptr<ZuviAudioCvt, FreeDeleter> r(static_cast<ZuviAudioCvt*>(calloc(1, sizeof(ZuviAudioCvt))));
    if (!r) return 0;
    r->cvt = wav.cvt;
    // The record only borrows the samples, which have a handle of their own in r->buffer.
    r->cvt.buf = wav.buf.get();
    // The buffer's handle covers the converted sound only: the bytes past
    // len_cvt are left-overs of the conversion, not sound.
    r->buffer = registryAdd(KIND_SAMPLE_BUFFER, wav.buf.get(), static_cast<size_t>(wav.cvt.len_cvt));
    int32_t handle = r->buffer ? registryAdd(KIND_AUDIO_CVT, r.get(), sizeof(ZuviAudioCvt)) : 0;
    if (handle == 0) {
        // Both unique pointers still own their memory and free it on return, so the registry must
        // not keep an entry pointing at the samples.
        if (r->buffer) registryTake(r->buffer, KIND_SAMPLE_BUFFER);  // never seen by Java
        return 0;
    }
    // Ownership is given up only now that both handles exist; any earlier return frees everything.
    wav.buf.release();
    r.release();
    return handle;
}

}  // extern "C"

// ---- Extensions ------------------------------------------------------------

extern "C" {

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLMixAudioAt(JNIEnv*, jclass, jint destination, jint at,
                                                             jint source, jint offset, jint length,
                                                             jint volume) {
    if (at < 0 || offset < 0 || length <= 0) return;
    SdlUse audio(kScopeAudio);  // see SDLMixAudio
    if (!audio) return;
    // Both stay valid until the mix returns, whatever another thread frees.
    auto dst = lookupKinds<Uint8>(destination, kindBit(KIND_AUDIO_STREAM) | kindBit(KIND_SAMPLE_BUFFER));
    auto src = lookupKinds<const Uint8>(source, kindBit(KIND_SAMPLE_BUFFER));
    if (!dst || !src) return;
    size_t from = static_cast<size_t>(offset), to = static_cast<size_t>(at);
    if (from >= src.size() || to >= dst.size()) return;
    size_t n = static_cast<size_t>(length);
    if (n > src.size() - from) n = src.size() - from;
    if (n > dst.size() - to) n = dst.size() - to;
    SDL_MixAudio(dst.get() + to, src.get() + from, static_cast<Uint32>(n), volume);
}

JNIEXPORT jint JNICALL Java_sdl_audio_SDLAudio_SDLGetAudioStatus(JNIEnv*, jclass) {
    // Read without the device lock, so another thread may have changed the state by the time Java
    // sees it.
    return static_cast<jint>(SDL_GetAudioStatus());
}

JNIEXPORT jstring JNICALL Java_sdl_audio_SDLAudio_SDLAudioDriverName(JNIEnv* env, jclass) {
    char name[64];
    {
        // SDL copies the name out of its device record, which a stop of
        // audio frees: read inside an audio use (null while audio changes).
        // An open starts SDL's audio itself when it is not up, and SDL
        // publishes its device record before it fills in the name (a null
        // name read here ended the VM): read under the device lock, which
        // every open holds. Inside a callback the device is open, so audio
        // is up, and a closer holding that lock waits for this thread.
        std::unique_lock<RankedMutex> device(audioDeviceMutex(), std::defer_lock);
        if (!insideAudioCallback()) device.lock();
        SdlUse audio(kScopeAudio);
        if (!audio || SDL_AudioDriverName(name, sizeof name) == nullptr) return nullptr;
    }
    name[sizeof name - 1] = '\0';
    for (char* p = name; *p; p++)
        if (static_cast<unsigned char>(*p) >= 0x80) *p = '?';  // driver names are ASCII
    return env->NewStringUTF(name);
}

// Reports a WAV file's own format and its sample length in bytes, without converting or keeping
// the samples. On failure it returns -1 and leaves the array untouched.
JNIEXPORT jint JNICALL Java_sdl_audio_SDLAudio_SDLLoadWAVFormat(JNIEnv* env, jclass, jstring file, jintArray out) {
    if (out == nullptr || env->GetArrayLength(out) != 6) {
        throwRuntimeException(env, "SDLLoadWAVFormat: the format array must hold 6 ints");
        return -1;
    }
    ScopedUtfChars name(env, file);
    if (name.c_str() == nullptr) {
        // A pending Java exception already tells the caller what failed, so SDL's error is set
        // only when there is none.
        if (!env->ExceptionCheck()) audioError("No file name");
        return -1;
    }
    SDL_AudioSpec spec;
    memset(&spec, 0, sizeof spec);
    WavData data;
    Uint32 length = 0;
    if (loadWav(name.c_str(), &spec, &data, &length) != WavStage::Ok) {
        audioErrorFromSdl();
        return -1;
    }
    // A larger length would turn negative as a Java int: 3000000000 would arrive as -1294967296
    // and look like a failure.
    if (length > static_cast<Uint32>(INT_MAX)) {
        audioError("%s holds more than 2 GB of samples", name.c_str());
        return -1;
    }
    // Java reads these by position, so the order is part of the contract with the caller.
    jint v[6] = {spec.freq, spec.format, spec.channels, spec.silence, spec.samples, static_cast<jint>(spec.size)};
    env->SetIntArrayRegion(out, 0, 6, v);
    return static_cast<jint>(length);
}

}  // extern "C"
