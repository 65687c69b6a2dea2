/*
 * Copies a mouse motion event from a native buffer into the calling Java object's fields; a dead
 * handle leaves them unchanged.
 */
#include "sdl_event_SDLMouseMotionEvent.h"

#include "event/EventMemory.h"
#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_event_SDLMouseMotionEvent_loadMouseMotionEvent(JNIEnv* env, jobject self, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return;
    const SDL_MouseMotionEvent m = event->motion;
    setByteField(env, self, "m_Type", static_cast<jbyte>(m.type));
    setByteField(env, self, "m_State", static_cast<jbyte>(m.state));
    setShortField(env, self, "m_X", static_cast<jshort>(m.x));
    setShortField(env, self, "m_Y", static_cast<jshort>(m.y));
    // The relative moves are signed in SDL too, so negative values keep their sign, unlike
    // positions above 32767.
    setShortField(env, self, "m_XRel", static_cast<jshort>(m.xrel));
    setShortField(env, self, "m_YRel", static_cast<jshort>(m.yrel));
}

}  // extern "C"
