#include "sdl_audio_SDLAudio.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/AudioCallback.h"
#include "audio/AudioRecords.h"
#include "audio/WavHeader.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Lookup.h"

namespace {

// SDL_BuildAudioCVT keeps at most nine filters in a fixed array and writes
// past it (or loops for ever, for a rate of 0) when a conversion needs more.
// This counts, generously, the filters SDL would chain, so that such formats
// fail with an error instead of corrupting memory.
bool conversionFits(Uint16 srcFormat, int srcChannels, int srcRate,
                    Uint16 dstFormat, int dstChannels, int dstRate) {
    if (srcRate <= 0 || dstRate <= 0 || srcChannels <= 0 || dstChannels <= 0) return false;
    int filters = 0;
    if ((srcFormat & 0x1000) != (dstFormat & 0x1000)) filters++;  // byte order
    if ((srcFormat & 0x8000) != (dstFormat & 0x8000)) filters++;  // sign
    if ((srcFormat & 0xff) != (dstFormat & 0xff)) filters++;      // sample width
    if (srcChannels != dstChannels) {
        long lo = srcChannels < dstChannels ? srcChannels : dstChannels;
        long hi = srcChannels < dstChannels ? dstChannels : srcChannels;
        filters++;
        while (lo * 2 <= hi) {
            lo *= 2;
            filters++;
        }
    }
    if (srcRate / 100 != dstRate / 100) {
        long long lo = srcRate < dstRate ? srcRate : dstRate;
        long long hi = srcRate < dstRate ? dstRate : srcRate;
        while ((lo * 2) / 100 <= hi / 100) {
            lo *= 2;
            filters++;
        }
        if (lo / 100 != hi / 100) filters++;
    }
    return filters <= 9;
}

// SDL opens the dummy and disk drivers with any rate, and their thread then
// sleeps one buffer's duration at a time: a negative or absurd rate, or a
// buffer lasting minutes, makes closing the device hang. 0 asks SDL for its
// default and is fine.
constexpr int kMaxRate = 1000000;
constexpr int kMaxBufferSeconds = 10;

bool deviceFormatUsable(const SDL_AudioSpec& s) {
    if (s.freq < 0 || s.freq > kMaxRate) return false;
    if (s.freq == 0 || s.samples == 0) return true;
    return static_cast<long>(s.samples) <= static_cast<long>(s.freq) * kMaxBufferSeconds;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_audio_SDLAudio_SDLOpenDevice(JNIEnv* env, jobject self, jint desiredHandle) {
    auto desired = lookup<SDL_AudioSpec>(desiredHandle);
    if (!desired) return 0;
    if (!deviceFormatUsable(*desired)) {
        SDL_SetError("Unusable audio rate %d Hz with %d samples per buffer", desired->freq,
                     static_cast<int>(desired->samples));
        return 0;
    }
    jint handle = 0;
    auto obtained = lookupOrCreate<SDL_AudioSpec>(handle);
    if (!obtained) return 0;
    desired->callback = AudioCallback;
    desired->userdata = nullptr;
    if (SDL_OpenAudio(desired.get(), obtained.get()) < 0) {
        retireMalloced<SDL_AudioSpec>(handle);
        return 0;
    }
    // SDL opened the device paused: no callback runs before Java unpauses it.
    bindAudioCallback(env, self);
    return handle;
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLCloseAudio(JNIEnv* env, jclass) {
    closeAudioDevice(env);
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLPauseAudio(JNIEnv*, jclass, jint pauseOn) {
    SDL_PauseAudio(pauseOn);
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLLockAudio(JNIEnv*, jclass) {
    SDL_LockAudio();
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLUnlockAudio(JNIEnv*, jclass) {
    SDL_UnlockAudio();
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudio_SDLMixAudio(JNIEnv*, jclass, jint destination, jint source,
                                                           jint offset, jint length, jint volume) {
    if (offset < 0 || length <= 0) return;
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
        printf("-JNI- getFileName returns NULL \n");
        fflush(stdout);
        return 0;
    }
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 dataLen = 0;
    bool loaded = false;
    if (!wavHeaderIsSafe(name.c_str())) {
        SDL_SetError("Damaged ADPCM WAV header");  // SDL's decoder would crash on it
    } else {
        loaded = SDL_LoadWAV_RW(SDL_RWFromFile(name.c_str(), "rb"), 1, &wav, &data, &dataLen) != nullptr;
    }
    if (!loaded) {
        printf("-JNI- LoadWav return null %s \n", SDL_GetError());
        fflush(stdout);
        return 0;
    }
    auto* r = static_cast<ZuviAudioCvt*>(calloc(1, sizeof(ZuviAudioCvt)));
    if (r == nullptr) {
        SDL_FreeWAV(data);
        return 0;
    }
    SDL_AudioCVT& cvt = r->cvt;
    int built = -1;
    if (conversionFits(wav.format, wav.channels, wav.freq, target->format, target->channels, target->freq)) {
        built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq,
                                  target->format, target->channels, target->freq);
    } else {
        SDL_SetError("Unsupported audio conversion from %d Hz, %d channels to %d Hz, %d channels",
                     wav.freq, wav.channels, target->freq, target->channels);
    }
    if (built < 0) {
        printf("-JNI- BuildAudioCVT return null %s \n", SDL_GetError());
        fflush(stdout);
        SDL_FreeWAV(data);
        free(r);
        return 0;
    }
    // The whole sound is converted in place in one buffer of len * len_mult
    // bytes; refuse sizes that int lengths cannot describe.
    unsigned long long bufLen = static_cast<unsigned long long>(dataLen) *
                                static_cast<unsigned long long>(cvt.len_mult > 0 ? cvt.len_mult : 1);
    Uint8* buf = nullptr;
    if (dataLen <= static_cast<Uint32>(INT_MAX) && bufLen <= static_cast<unsigned long long>(INT_MAX))
        buf = static_cast<Uint8*>(malloc(bufLen > 0 ? bufLen : 1));
    if (buf == nullptr) {
        SDL_FreeWAV(data);
        free(r);
        return 0;
    }
    cvt.buf = buf;
    cvt.len = static_cast<int>(dataLen);
    memcpy(buf, data, dataLen);
    SDL_FreeWAV(data);
    if (SDL_ConvertAudio(&cvt) != 0) {
        printf("-JNI- ConvertAudio return null %s \n", SDL_GetError());
        fflush(stdout);
        free(buf);
        free(r);
        return 0;
    }
    // The buffer's handle covers the converted sound only: the bytes past
    // len_cvt are left-overs of the conversion, not sound.
    r->buffer = registryAdd(KIND_SAMPLE_BUFFER, buf, static_cast<size_t>(cvt.len_cvt));
    int32_t handle = r->buffer ? registryAdd(KIND_AUDIO_CVT, r, sizeof(ZuviAudioCvt)) : 0;
    if (handle == 0) {
        if (r->buffer) registryTake(r->buffer, KIND_SAMPLE_BUFFER);  // never seen by Java
        free(buf);
        free(r);
        return 0;
    }
    return handle;
}

}  // extern "C"
