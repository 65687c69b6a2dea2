/*
 * Reports the mouse buttons as the return value and the position through an optional array.
 */
#include "sdl_event_SDLMouse.h"

#include <SDL.h>

#include "bridge/Exchange.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_event_SDLMouse_SDLGetMouseState(JNIEnv* env, jclass, jintArray position) {
    // Checked before SDL is asked; a null array is allowed and means buttons only.
    if (position != nullptr && env->GetArrayLength(position) != 2) {
        throwRuntimeException(env, "SDLGetMouseState: the position array must hold 2 entries");
        return 0;
    }
    int x = 0, y = 0;
    Uint8 buttons = SDL_GetMouseState(&x, &y);
    if (position != nullptr) {
        jint xy[2] = {x, y};
        env->SetIntArrayRegion(position, 0, 2, xy);
    }
    return buttons;
}

}  // extern "C"
