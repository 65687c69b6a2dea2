#include "sdl_audio_SDLAudioCvt.h"

#include <SDL.h>

#include <cstdlib>

#include "audio/AudioCallback.h"
#include "audio/AudioRecords.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"

void freeSampleBuffer(int32_t buffer) {
    // Under the audio lock the callback is not mixing from the buffer; once
    // the handle is revoked no later mix can reach it. On the audio thread
    // itself SDL's lock is a no-op, and the callback is the caller.
    // The device lock keeps SDL from closing the device (and freeing the
    // lock taken here) meanwhile.
    void* p;
    if (insideAudioCallback()) {
        p = registryTake(buffer, KIND_SAMPLE_BUFFER);
    } else {
        std::lock_guard<std::mutex> device(audioDeviceMutex());
        SDL_LockAudio();
        p = registryTake(buffer, KIND_SAMPLE_BUFFER);
        SDL_UnlockAudio();
    }
    free(p);
}

extern "C" {

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudioCvt_loadSDLAudioCvt(JNIEnv* env, jobject self, jint record) {
    auto* r = static_cast<ZuviAudioCvt*>(registryGet(record, KIND_AUDIO_CVT));
    if (r == nullptr) return;
    const SDL_AudioCVT& c = r->cvt;
    setIntField(env, self, "m_Needed", c.needed);
    setShortField(env, self, "m_SrcFormat", static_cast<jshort>(c.src_format));
    setShortField(env, self, "m_DestFormat", static_cast<jshort>(c.dst_format));
    setDoubleField(env, self, "m_RateIncr", c.rate_incr);
    setIntField(env, self, "m_Len", c.len);
    setIntField(env, self, "m_LenCvt", c.len_cvt);
    setIntField(env, self, "m_LenMult", c.len_mult);
    setDoubleField(env, self, "m_LenRatio", c.len_ratio);
}

JNIEXPORT jint JNICALL Java_sdl_audio_SDLAudioCvt_saveSDLAudioCvt(JNIEnv* env, jobject self, jint record) {
    ZuviAudioCvt* r;
    int32_t handle = record;
    if (record == 0) {
        r = static_cast<ZuviAudioCvt*>(calloc(1, sizeof(ZuviAudioCvt)));
        if (r == nullptr) return 0;
        handle = registryAdd(KIND_AUDIO_CVT, r, sizeof(ZuviAudioCvt));
        if (handle == 0) {
            free(r);
            return 0;
        }
    } else {
        r = static_cast<ZuviAudioCvt*>(registryGet(record, KIND_AUDIO_CVT));
        if (r == nullptr) return 0;
    }
    SDL_AudioCVT& c = r->cvt;
    c.needed = getIntField(env, self, "m_Needed");
    c.src_format = static_cast<Uint16>(getShortField(env, self, "m_SrcFormat"));
    c.dst_format = static_cast<Uint16>(getShortField(env, self, "m_DestFormat"));
    c.rate_incr = getDoubleField(env, self, "m_RateIncr");
    c.len = getIntField(env, self, "m_Len");
    c.len_cvt = getIntField(env, self, "m_LenCvt");
    c.len_mult = getIntField(env, self, "m_LenMult");
    c.len_ratio = getDoubleField(env, self, "m_LenRatio");
    return handle;
}


JNIEXPORT void JNICALL Java_sdl_audio_SDLAudioCvt_freeSDLAudioCvt(JNIEnv*, jclass, jint record) {
    auto* r = static_cast<ZuviAudioCvt*>(registryTake(record, KIND_AUDIO_CVT));
    if (r == nullptr) return;
    // A buffer whose handle never went out would be lost for good.
    if (!r->given && r->buffer != 0) freeSampleBuffer(r->buffer);
    free(r);
}

JNIEXPORT jint JNICALL Java_sdl_audio_SDLAudioCvt_getBufferHandle(JNIEnv*, jclass, jint record) {
    auto* r = static_cast<ZuviAudioCvt*>(registryGet(record, KIND_AUDIO_CVT));
    if (r == nullptr || registryGet(r->buffer, KIND_SAMPLE_BUFFER) == nullptr) return 0;
    r->given = true;
    return r->buffer;
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudioCvt_freeByteBuffer(JNIEnv*, jclass, jint buffer) {
    freeSampleBuffer(buffer);
}

}  // extern "C"
