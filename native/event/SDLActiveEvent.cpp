/*
 * Hands SDL's application state bits to Java, widened to jint.
 */
#include "sdl_event_SDLActiveEvent.h"

#include <SDL.h>

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_event_SDLActiveEvent_SDLGetAppState(JNIEnv*, jclass) {
    return static_cast<jint>(SDL_GetAppState());
}

}  // extern "C"
