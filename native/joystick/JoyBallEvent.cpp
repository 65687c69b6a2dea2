// Natives of sdl.joystick.JoyBallEvent: a joystick event read from an event buffer.
#include "sdl_joystick_JoyBallEvent.h"

#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"
#include "event/EventMemory.h"

// Copies the trackball member of a buffered SDL event into the Java object's fields, or changes
// nothing when the handle yields no event.
extern "C" JNIEXPORT void JNICALL Java_sdl_joystick_JoyBallEvent_loadJoyBallEvent(JNIEnv* env, jobject self, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return;
    const SDL_JoyBallEvent e = event->jball;
    setByteField(env, self, "m_Type", static_cast<jbyte>(e.type));
    setByteField(env, self, "m_Which", static_cast<jbyte>(e.which));
    setByteField(env, self, "m_Ball", static_cast<jbyte>(e.ball));
    // Motion is relative and signed, so -5 stays -5 in a jshort, unlike the unsigned bytes above.
    setShortField(env, self, "m_XRel", static_cast<jshort>(e.xrel));
    setShortField(env, self, "m_YRel", static_cast<jshort>(e.yrel));
}
