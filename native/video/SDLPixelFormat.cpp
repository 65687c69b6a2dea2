// sdl.video.SDLPixelFormat: read-only mirror of an SDL_PixelFormat that SDL
// owns (a surface's format, or the display's from the video information).
#include "sdl_video_SDLPixelFormat.h"

#include <SDL.h>

#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_video_SDLPixelFormat_loadPixelFormat(JNIEnv* env, jobject self, jint handle) {
    auto f = lookup<SDL_PixelFormat>(handle);
    if (!f) return;
    setByteField(env, self, "m_BitsPerPixel", static_cast<jbyte>(f->BitsPerPixel));
    setByteField(env, self, "m_BytesPerPixel", static_cast<jbyte>(f->BytesPerPixel));
    setIntField(env, self, "m_RMask", static_cast<jint>(f->Rmask));
    setIntField(env, self, "m_GMask", static_cast<jint>(f->Gmask));
    setIntField(env, self, "m_BMask", static_cast<jint>(f->Bmask));
    setIntField(env, self, "m_AMask", static_cast<jint>(f->Amask));
    setByteField(env, self, "m_RShift", static_cast<jbyte>(f->Rshift));
    setByteField(env, self, "m_GShift", static_cast<jbyte>(f->Gshift));
    setByteField(env, self, "m_BShift", static_cast<jbyte>(f->Bshift));
    setByteField(env, self, "m_AShift", static_cast<jbyte>(f->Ashift));
    setByteField(env, self, "m_RLoss", static_cast<jbyte>(f->Rloss));
    setByteField(env, self, "m_GLoss", static_cast<jbyte>(f->Gloss));
    setByteField(env, self, "m_BLoss", static_cast<jbyte>(f->Bloss));
    setByteField(env, self, "m_ALoss", static_cast<jbyte>(f->Aloss));
    setIntField(env, self, "m_ColorKey", static_cast<jint>(f->colorkey));
    setByteField(env, self, "m_Alpha", static_cast<jbyte>(f->alpha));
}

// The palette handle dies with the format's handle, which dies with its surface.
JNIEXPORT jint JNICALL Java_sdl_video_SDLPixelFormat_getPaletteHandle(JNIEnv*, jclass, jint handle) {
    auto f = lookup<SDL_PixelFormat>(handle);
    if (!f || f->palette == nullptr) return 0;
    return registryIntern(KIND_PALETTE, f->palette, sizeof(SDL_Palette), handle);
}

// Every format handed out belongs to SDL: freeing it here would corrupt SDL.
JNIEXPORT void JNICALL Java_sdl_video_SDLPixelFormat_freePixelFormat(JNIEnv*, jclass, jint) {}

}  // extern "C"
