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
