/*
 * Reads the type of the event behind a handle, giving 0 when lookup finds none.
 */
#include "sdl_event_SDLEvent.h"

#include "event/EventMemory.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_event_SDLEvent_getEventType(JNIEnv*, jclass, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    return event ? static_cast<jint>(event->type) : 0;
}

}  // extern "C"
