// sdl.mpeg.SDLMpegVersion: field mirror of three-byte version records
// (KIND_MPEG_VERSION), made by SDLMpeg.getSMPEGVersion or by save.
#include "sdl_mpeg_SDLMpegVersion.h"

#include <SDL.h>

#include <cstdlib>

#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"

extern "C" {

// Returns 0 when there is no record to write to, otherwise the handle, which Java needs for later
// loadData and free calls.
JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpegVersion_save(JNIEnv* env, jobject self, jint handle) {
    auto v = lookupOrCreate<SDL_version>(handle);
    if (!v) return 0;
    // A Java byte is signed: version part 200 is held there as -56, and the cast to Uint8 restores
    // 200. loadData makes the opposite cast.
    v->major = static_cast<Uint8>(getByteField(env, self, "m_Major"));
    v->minor = static_cast<Uint8>(getByteField(env, self, "m_Minor"));
    v->patch = static_cast<Uint8>(getByteField(env, self, "m_Patch"));
    return handle;
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpegVersion_loadData(JNIEnv* env, jobject self, jint handle) {
    auto v = lookup<SDL_version>(handle);
    // With no record the object keeps its present numbers.
    if (!v) return;
    setByteField(env, self, "m_Major", static_cast<jbyte>(v->major));
    setByteField(env, self, "m_Minor", static_cast<jbyte>(v->minor));
    setByteField(env, self, "m_Patch", static_cast<jbyte>(v->patch));
}

// Static on the Java side, so it ends the record but cannot reset the m_ fields of an object.
JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpegVersion_free(JNIEnv*, jclass, jint handle) {
    retireMalloced<SDL_version>(handle);
}

}  // extern "C"
