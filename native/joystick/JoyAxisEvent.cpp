// Natives of sdl.joystick.JoyAxisEvent: a joystick event read from an event buffer.
#include "sdl_joystick_JoyAxisEvent.h"

#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"
#include "event/EventMemory.h"

// Copies the axis member of a buffered SDL event into the Java object's fields, leaving them
// untouched when the handle yields no event.
extern "C" JNIEXPORT void JNICALL Java_sdl_joystick_JoyAxisEvent_loadJoyAxisEvent(JNIEnv* env, jobject self, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return;
    const SDL_JoyAxisEvent e = event->jaxis;
    setByteField(env, self, "m_Type", static_cast<jbyte>(e.type));
    setByteField(env, self, "m_Which", static_cast<jbyte>(e.which));
    setByteField(env, self, "m_Axis", static_cast<jbyte>(e.axis));
    // The axis position is a signed 16-bit value in SDL, so it fits a jshort unchanged.
    setShortField(env, self, "m_Value", static_cast<jshort>(e.value));
}
