// Test-only natives that put events of any content on SDL's queue, so that
// the event mirrors can be checked bit for bit.
#include "zuvi_testing_EventProbe.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace {

SDL_Event blank() {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    return e;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushKey(JNIEnv*, jclass, jint type, jint state, jint scanCode,
                                                            jint sym, jint mod, jint unicode) {
    SDL_Event e = blank();
    e.key.type = static_cast<Uint8>(type);
    e.key.state = static_cast<Uint8>(state);
    e.key.keysym.scancode = static_cast<Uint8>(scanCode);
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    e.key.keysym.unicode = static_cast<Uint16>(unicode);
    return SDL_PushEvent(&e);
}

JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushMotion(JNIEnv*, jclass, jint state, jint x, jint y, jint xrel,
                                                               jint yrel) {
    SDL_Event e = blank();
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.state = static_cast<Uint8>(state);
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    e.motion.xrel = static_cast<Sint16>(xrel);
    e.motion.yrel = static_cast<Sint16>(yrel);
    return SDL_PushEvent(&e);
}

JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushButton(JNIEnv*, jclass, jint type, jint button, jint state,
                                                               jint x, jint y) {
    SDL_Event e = blank();
    e.button.type = static_cast<Uint8>(type);
    e.button.button = static_cast<Uint8>(button);
    e.button.state = static_cast<Uint8>(state);
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return SDL_PushEvent(&e);
}

JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushUser(JNIEnv*, jclass, jint type, jint code, jlong data1,
                                                             jlong data2) {
    SDL_Event e = blank();
    e.user.type = static_cast<Uint8>(type);
    e.user.code = code;
    e.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(data1));
    e.user.data2 = reinterpret_cast<void*>(static_cast<uintptr_t>(data2));
    return SDL_PushEvent(&e);
}

JNIEXPORT jstring JNICALL Java_zuvi_testing_EventProbe_sdlKeyName(JNIEnv* env, jclass, jint key) {
    return env->NewStringUTF(SDL_GetKeyName(static_cast<SDLKey>(key)));
}

}  // extern "C"
