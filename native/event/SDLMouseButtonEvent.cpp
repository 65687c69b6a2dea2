/*
 * Copies a mouse button event from a native buffer into the calling Java object's fields. A dead
 * handle leaves them unchanged.
 */
#include "sdl_event_SDLMouseButtonEvent.h"

#include "event/EventMemory.h"
#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_event_SDLMouseButtonEvent_loadMouseButtonEvent(JNIEnv* env, jobject self, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return;
    const SDL_MouseButtonEvent b = event->button;
    setByteField(env, self, "m_Type", static_cast<jbyte>(b.type));
    setByteField(env, self, "m_Button", static_cast<jbyte>(b.button));
    setByteField(env, self, "m_State", static_cast<jbyte>(b.state));
    // SDL's unsigned 16-bit position becomes a signed short: 40000 would arrive as -25536.
    setShortField(env, self, "m_X", static_cast<jshort>(b.x));
    setShortField(env, self, "m_Y", static_cast<jshort>(b.y));
}

}  // extern "C"
