/*
 * Mirrors an SDL_AudioCVT between a native record and the m_ fields of a Java object, and lends
 * out the record's sample buffer. Java names both by integer handles. The record's given flag
 * decides who frees the buffer: the record itself until getBufferHandle succeeds, Java through
 * freeByteBuffer afterwards.
 */
#include "sdl_audio_SDLAudioCvt.h"

#include <SDL.h>

#include <cstdlib>

#include "audio/AudioRecords.h"
#include "audio/Mixer.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Lookup.h"

void freeSampleBuffer(int32_t buffer) { mixerReleaseSampleBuffer(buffer); }

namespace {

void destroyCvtRecord(ZuviAudioCvt* r) {
    // A buffer whose handle never went out would be lost for good.
    if (!r->given && r->buffer != 0) freeSampleBuffer(r->buffer);
    free(r);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudioCvt_loadSDLAudioCvt(JNIEnv* env, jobject self, jint record) {
    auto r = lookup<ZuviAudioCvt>(record);
    if (!r) return;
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
    // The lookup works on a copy of the handle, and that copy is what Java gets back and must use
    // from then on. The record's buffer, its given flag and cvt.buf are not written here.
    jint handle = record;
    auto r = lookupOrCreate<ZuviAudioCvt>(handle);
    if (!r) return 0;
    SDL_AudioCVT& c = r->cvt;
    c.needed = getIntField(env, self, "m_Needed");
    // A jshort is signed, so format 0x8010 sits in Java as -32752; the cast to Uint16 restores
    // 0x8010.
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
    retire<ZuviAudioCvt, destroyCvtRecord>(record);
}

JNIEXPORT jint JNICALL Java_sdl_audio_SDLAudioCvt_getBufferHandle(JNIEnv*, jclass, jint record) {
    auto r = lookup<ZuviAudioCvt>(record);
    // A buffer handle that does not resolve to a sample buffer gives 0 and leaves given as it was,
    // so ownership stays with the record.
    if (!r || !lookupKinds<Uint8>(r->buffer, kindBit(KIND_SAMPLE_BUFFER))) return 0;
    r->given = true;
    return r->buffer;
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudioCvt_freeByteBuffer(JNIEnv*, jclass, jint buffer) {
    freeSampleBuffer(buffer);
}

}  // extern "C"
