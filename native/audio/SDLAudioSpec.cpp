/*
 * Mirrors an SDL_AudioSpec record into a Java object's fields and back, with Java holding the
 * record as an int handle. Loading from a handle that finds no record leaves the object untouched;
 * saving fills the record found or created and returns its handle, or 0 when there is none.
 */
#include "sdl_audio_SDLAudioSpec.h"

#include <SDL.h>

#include <cstdlib>

#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudioSpec_loadSDLAudioSpec(JNIEnv* env, jobject self, jint record) {
    auto s = lookup<SDL_AudioSpec>(record);
    if (!s) return;
    setIntField(env, self, "m_Freq", s->freq);
    setShortField(env, self, "m_Format", static_cast<jshort>(s->format));
    setByteField(env, self, "m_Channels", static_cast<jbyte>(s->channels));
    // Java's byte is signed, so a silence value of 0x80 shows there as -128; the Uint8 cast on
    // saving turns it back into 128.
    setByteField(env, self, "m_Silence", static_cast<jbyte>(s->silence));
    setShortField(env, self, "m_Samples", static_cast<jshort>(s->samples));
    setIntField(env, self, "m_Size", static_cast<jint>(s->size));
}

JNIEXPORT jint JNICALL Java_sdl_audio_SDLAudioSpec_saveSDLAudioSpec(JNIEnv* env, jobject self, jint record) {
    // A new record is zero-filled, so that the members no field covers
    // (callback, userdata) hold nothing that could be mistaken for a pointer.
    jint handle = record;
    auto s = lookupOrCreate<SDL_AudioSpec>(handle);
    if (!s) return 0;
    // If a field is missing, its getter returns 0 and so do the later ones, with the error left
    // pending for Java.
    s->freq = getIntField(env, self, "m_Freq");
    s->format = static_cast<Uint16>(getShortField(env, self, "m_Format"));
    s->channels = static_cast<Uint8>(getByteField(env, self, "m_Channels"));
    s->silence = static_cast<Uint8>(getByteField(env, self, "m_Silence"));
    s->samples = static_cast<Uint16>(getShortField(env, self, "m_Samples"));
    s->size = static_cast<Uint32>(getIntField(env, self, "m_Size"));
    return handle;
}

JNIEXPORT void JNICALL Java_sdl_audio_SDLAudioSpec_freeSDLAudioSpec(JNIEnv*, jclass, jint record) {
    // The record owns nothing beyond its own memory, so it needs no destroy function of its own.
    retireMalloced<SDL_AudioSpec>(record);
}

}  // extern "C"
