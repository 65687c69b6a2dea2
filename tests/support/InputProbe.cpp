// Test-only natives that drive SDL directly, to put the keyboard, the mouse
// and the error text into known states.
#include "zuvi_testing_InputProbe.h"

#include <SDL.h>

#include <string>

extern "C" {

JNIEXPORT jboolean JNICALL Java_zuvi_testing_InputProbe_openDisplay(JNIEnv*, jclass, jint w, jint h) {
    return SDL_SetVideoMode(w, h, 32, SDL_SWSURFACE) != nullptr;
}

JNIEXPORT jint JNICALL Java_zuvi_testing_InputProbe_pump(JNIEnv*, jclass) {
    SDL_PumpEvents();
    SDL_Event e;
    int n = 0;
    while (SDL_PollEvent(&e)) n++;
    return n;
}

JNIEXPORT void JNICALL Java_zuvi_testing_InputProbe_warpMouse(JNIEnv*, jclass, jint x, jint y) {
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
}

JNIEXPORT void JNICALL Java_zuvi_testing_InputProbe_setError(JNIEnv* env, jclass, jbyteArray text) {
    std::string s(static_cast<size_t>(env->GetArrayLength(text)), '\0');
    env->GetByteArrayRegion(text, 0, static_cast<jsize>(s.size()), reinterpret_cast<jbyte*>(&s[0]));
    SDL_SetError("%s", s.c_str());
}

}  // extern "C"
