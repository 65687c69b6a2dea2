// sdl.video.SDLPalette: reads the colours of a palette that SDL owns.
#include "sdl_video_SDLPalette.h"

#include <SDL.h>
#include <cstdio>

#include "bridge/Exchange.h"
#include "bridge/Registry.h"
#include "bridge/Lookup.h"
#include "bridge/Trace.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_video_SDLPalette_getNbColors(JNIEnv*, jclass, jint handle) {
    auto p = lookup<SDL_Palette>(handle);
    if (!p) {
        traceText("palette is null");
        return -1;
    }
    trace("SDLPalette getNbColors %d \n", p->ncolors);
    return p->ncolors;
}

// SDL_Color is {r, g, b, unused}: as a little-endian int, red lands in bits 0-7.
JNIEXPORT jint JNICALL Java_sdl_video_SDLPalette_getColorsHandle(JNIEnv* env, jclass cls, jint handle,
                                                                  jintArray colors) {
    static_assert(sizeof(SDL_Color) == sizeof(jint), "one colour per int");
    auto p = lookup<SDL_Palette>(handle);
    if (!p) return 0;
    copyIntArray(env, cls, p->ncolors, p->colors, colors);
    return 0;
}

// Every palette handed out belongs to SDL: freeing it here would corrupt SDL.
JNIEXPORT void JNICALL Java_sdl_video_SDLPalette_freePalette(JNIEnv*, jclass, jint) {}

}  // extern "C"
