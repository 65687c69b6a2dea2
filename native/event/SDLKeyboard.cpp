#include "sdl_event_SDLKeyboard.h"

#include <SDL.h>

#include <cstdio>

#include "bridge/Exchange.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_event_SDLKeyboard_SDLEnableUNICODE(JNIEnv*, jclass, jint enable) {
    return SDL_EnableUNICODE(enable);
}

JNIEXPORT jint JNICALL Java_sdl_event_SDLKeyboard_SDLEnableKeyRepeat(JNIEnv*, jclass, jint delay, jint interval) {
    return SDL_EnableKeyRepeat(delay, interval);
}

JNIEXPORT jint JNICALL Java_sdl_event_SDLKeyboard_SDLGetKeyState(JNIEnv* env, jclass, jbyteArray state) {
    int numkeys = 0;
    Uint8* keys = SDL_GetKeyState(&numkeys);
    if (state == nullptr) return numkeys;
    if (env->GetArrayLength(state) != numkeys) {
        char msg[96];
        snprintf(msg, sizeof msg, "SDLGetKeyState: the array must hold %d entries", numkeys);
        throwRuntimeException(env, msg);
        return numkeys;
    }
    env->SetByteArrayRegion(state, 0, numkeys, reinterpret_cast<const jbyte*>(keys));
    return numkeys;
}

JNIEXPORT jint JNICALL Java_sdl_event_SDLKeyboard_SDLGetModState(JNIEnv*, jclass) {
    return static_cast<jint>(SDL_GetModState());
}

}  // extern "C"

extern "C" {

// Extension: SDL's name of a key as a string (SDL's placeholder for codes it
// has no name for, and for every code before video first starts).
JNIEXPORT jstring JNICALL Java_sdl_event_SDLKeyboard_SDLGetKeyName(JNIEnv* env, jclass, jint key) {
    // SDL answers its placeholder for codes past its table; ask it that way
    // rather than with a value outside its enum.
    SDLKey k = key >= 0 && key < SDLK_LAST ? static_cast<SDLKey>(key) : SDLK_LAST;
    return env->NewStringUTF(SDL_GetKeyName(k));
}

}  // extern "C"
