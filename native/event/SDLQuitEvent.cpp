/*
 * Copies the type of a quit event into the calling Java object, or nothing when the handle is
 * dead.
 */
#include "sdl_event_SDLQuitEvent.h"

#include "event/EventMemory.h"
#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_event_SDLQuitEvent_loadQuitEvent(JNIEnv* env, jobject self, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return;
    setByteField(env, self, "m_Type", static_cast<jbyte>(event->quit.type));
}

}  // extern "C"
