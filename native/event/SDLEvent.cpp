#include "sdl_event_SDLEvent.h"

#include "EventMemory.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_event_SDLEvent_getEventType(JNIEnv*, jclass, jint handle) {
    const SDL_Event* event = lookupEvent(handle);
    return event ? static_cast<jint>(event->type) : 0;
}

}  // extern "C"
