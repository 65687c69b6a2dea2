#include "sdl_event_SDLQuitEvent.h"

#include "EventMemory.h"
#include "bridge/JniUtil.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_event_SDLQuitEvent_loadQuitEvent(JNIEnv* env, jobject self, jint handle) {
    const SDL_Event* event = lookupEvent(handle);
    if (event == nullptr) return;
    setByteField(env, self, "m_Type", static_cast<jbyte>(event->quit.type));
}

}  // extern "C"
