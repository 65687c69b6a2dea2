/*
 * JNI entry points that pass Java's int flags and seeds straight to SDL and the C library's random
 * generator; both quit paths run the quit hooks before SDL shuts anything down.
 */
#include "sdl_core_Main.h"

#include <SDL.h>

#include <cstdlib>

#include "Subsystems.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_core_Main_SDLInit(JNIEnv*, jclass, jint flags) {
    return SDL_Init(static_cast<Uint32>(flags));
}

JNIEXPORT jint JNICALL Java_sdl_core_Main_SDLInitSubSystem(JNIEnv*, jclass, jint flags) {
    return SDL_InitSubSystem(static_cast<Uint32>(flags));
}

JNIEXPORT void JNICALL Java_sdl_core_Main_SDLQuitSubSystem(JNIEnv*, jclass, jint flags) {
    // The hooks must come first, while the subsystems named in flags are still up.
    runQuitHooks(static_cast<Uint32>(flags));
    SDL_QuitSubSystem(static_cast<Uint32>(flags));
}

// With flags 0, SDL returns the mask of all initialised subsystems.
JNIEXPORT jint JNICALL Java_sdl_core_Main_SDLWasInit(JNIEnv*, jclass, jint flags) {
    return static_cast<jint>(SDL_WasInit(static_cast<Uint32>(flags)));
}

JNIEXPORT void JNICALL Java_sdl_core_Main_SDLQuit(JNIEnv*, jclass) {
    runQuitHooks(SDL_INIT_EVERYTHING);
    SDL_Quit();
}

JNIEXPORT jint JNICALL Java_sdl_core_Main_Rand(JNIEnv*, jclass) {
    return rand();
}

JNIEXPORT void JNICALL Java_sdl_core_Main_SRand(JNIEnv*, jclass, jint seed) {
    srand(static_cast<unsigned>(seed));
}

}  // extern "C"
