/*
 * Passes a Java caller's event buffer handle on to freeEventBuffer.
 */
#include "sdl_event_SDLCustomEvent.h"

#include "event/EventMemory.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_event_SDLCustomEvent_freeEvent(JNIEnv*, jclass, jint handle) {
    freeEventBuffer(handle);
}

}  // extern "C"
