// sdl.cdrom.SDLCD: audio CD drive control, one SDL call per method.
// Drive handles are registry handles (KIND_CD): a closed or foreign handle is
// answered like the handle 0 and never reaches SDL with freed memory.
#include "sdl_cdrom_SDLCD.h"

#include <SDL.h>

#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_cdrom_SDLCD_SDLCDNumDrives(JNIEnv*, jclass) {
    return SDL_CDNumDrives();
}

JNIEXPORT jint JNICALL Java_sdl_cdrom_SDLCD_SDLCDOpen(JNIEnv* env, jobject self, jint drive) {
    // SDL checks only the upper bound of the index and reads its drive list
    // at a negative one: refuse it here.
    if (drive < 0) return 0;
    SDL_CD* cd = SDL_CDOpen(drive);
    if (!cd) return 0;
    jint handle = registryAdd(KIND_CD, cd);
    if (handle == 0) {
        SDL_CDClose(cd);
        return 0;
    }
    setIntField(env, self, "m_DriveNb", cd->id);
    setIntField(env, self, "m_Status", cd->status);
    setIntField(env, self, "m_NbTracks", cd->numtracks);
    setIntField(env, self, "m_CurrentTrack", cd->cur_track);
    setIntField(env, self, "m_CurrentFrame", cd->cur_frame);
    return handle;
}

JNIEXPORT void JNICALL Java_sdl_cdrom_SDLCD_SDLCDClose(JNIEnv*, jclass, jint handle) {
    if (SDL_CD* cd = static_cast<SDL_CD*>(registryTake(handle, KIND_CD))) SDL_CDClose(cd);
}

JNIEXPORT jint JNICALL Java_sdl_cdrom_SDLCD_SDLCDStatus(JNIEnv*, jclass, jint handle) {
    auto cd = lookup<SDL_CD>(handle);
    return cd ? SDL_CDStatus(cd.get()) : CD_TRAYEMPTY;
}

JNIEXPORT jint JNICALL Java_sdl_cdrom_SDLCD_SDLCDPlay(JNIEnv*, jclass, jint handle, jint start,
                                                      jint length) {
    auto cd = lookup<SDL_CD>(handle);
    return cd ? SDL_CDPlay(cd.get(), start, length) : -1;
}

JNIEXPORT jint JNICALL Java_sdl_cdrom_SDLCD_SDLCDPlayTracks(JNIEnv*, jclass, jint handle,
                                                            jint startTrack, jint startFrame,
                                                            jint tracks, jint frames) {
    auto cd = lookup<SDL_CD>(handle);
    return cd ? SDL_CDPlayTracks(cd.get(), startTrack, startFrame, tracks, frames) : -1;
}

JNIEXPORT jint JNICALL Java_sdl_cdrom_SDLCD_SDLCDPause(JNIEnv*, jclass, jint handle) {
    auto cd = lookup<SDL_CD>(handle);
    return cd ? SDL_CDPause(cd.get()) : -1;
}

JNIEXPORT jint JNICALL Java_sdl_cdrom_SDLCD_SDLCDResume(JNIEnv*, jclass, jint handle) {
    auto cd = lookup<SDL_CD>(handle);
    return cd ? SDL_CDResume(cd.get()) : -1;
}

JNIEXPORT jint JNICALL Java_sdl_cdrom_SDLCD_SDLCDStop(JNIEnv*, jclass, jint handle) {
    auto cd = lookup<SDL_CD>(handle);
    return cd ? SDL_CDStop(cd.get()) : -1;
}

JNIEXPORT jint JNICALL Java_sdl_cdrom_SDLCD_SDLCDEject(JNIEnv*, jclass, jint handle) {
    auto cd = lookup<SDL_CD>(handle);
    return cd ? SDL_CDEject(cd.get()) : -1;
}

JNIEXPORT jstring JNICALL Java_sdl_cdrom_SDLCD_SDLCDName(JNIEnv* env, jclass, jint drive) {
    if (drive < 0) return nullptr;  // as for SDLCDOpen: SDL would index before its list
    const char* name = SDL_CDName(drive);
    return name ? env->NewStringUTF(name) : nullptr;
}

}  // extern "C"
