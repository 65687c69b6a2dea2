// sdl.mpeg.SDLMpegInfo: field mirror of SMPEG_Info records (KIND_MPEG_INFO).
#include "sdl_mpeg_SDLMpegInfo.h"

#include <smpeg.h>

#include <cstdlib>

#include "bridge/JniUtil.h"
#include "mpeg/MpegKinds.h"

extern "C" {

// Copies the m_ fields into the record behind handle and returns the handle for Java to keep.
// audio_string is not touched, so saving over an existing record keeps the text it had.
JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpegInfo_save(JNIEnv* env, jobject self, jint handle) {
    // A new record is zero-filled: the text is never written from Java, so
    // it starts empty.
    auto info = lookupOrCreate<SMPEG_Info>(handle);
    // Zero tells the caller there is no record; no Java field has been read by then.
    if (!info) return 0;
    info->has_audio = getIntField(env, self, "m_HasAudio");
    info->has_video = getIntField(env, self, "m_HasVideo");
    info->width = getIntField(env, self, "m_Width");
    info->height = getIntField(env, self, "m_Height");
    info->current_frame = getIntField(env, self, "m_CurrentFrame");
    info->current_fps = getDoubleField(env, self, "m_CurrentFps");
    info->audio_current_frame = getIntField(env, self, "m_AudioCurrentFrame");
    // Java has no unsigned int, so the 32 bits travel as a signed one: an offset of 3000000000 is
    // held in Java as -1294967296, and this cast brings it back.
    info->current_offset = static_cast<Uint32>(getIntField(env, self, "m_CurrentOffset"));
    info->total_size = static_cast<Uint32>(getIntField(env, self, "m_TotalSize"));
    return handle;
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpegInfo_loadData(JNIEnv* env, jobject self, jint handle) {
    auto info = lookup<SMPEG_Info>(handle);
    // A handle with no record leaves the Java fields as they were.
    if (!info) return;
    // SMPEG writes plain ASCII; bound the text to its array and keep any
    // other byte from reaching NewStringUTF.
    char text[sizeof info->audio_string + 1];
    size_t n = 0;
    // Stops at the first zero byte or at the array's end, so a text that fills the array without a
    // terminator is still read in bounds. The extra byte in text then holds the zero. A byte such
    // as 0xE9 becomes one '?', so the length does not change.
    for (; n < sizeof info->audio_string && info->audio_string[n] != '\0'; ++n) {
        unsigned char c = static_cast<unsigned char>(info->audio_string[n]);
        text[n] = c < 0x80 ? static_cast<char>(c) : '?';
    }
    text[n] = '\0';
    setIntField(env, self, "m_HasAudio", info->has_audio);
    setIntField(env, self, "m_HasVideo", info->has_video);
    setIntField(env, self, "m_Width", info->width);
    setIntField(env, self, "m_Height", info->height);
    setIntField(env, self, "m_CurrentFrame", info->current_frame);
    setDoubleField(env, self, "m_CurrentFps", info->current_fps);
    setStringField(env, self, "m_AudioString", text);
    setIntField(env, self, "m_AudioCurrentFrame", info->audio_current_frame);
    setIntField(env, self, "m_CurrentOffset", static_cast<jint>(info->current_offset));
    setIntField(env, self, "m_TotalSize", static_cast<jint>(info->total_size));
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpegInfo_free(JNIEnv*, jclass, jint handle) {
    retireMalloced<SMPEG_Info>(handle);
}

}  // extern "C"
