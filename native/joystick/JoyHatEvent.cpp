// Natives of sdl.joystick.JoyHatEvent: a joystick event read from an event buffer.
#include "sdl_joystick_JoyHatEvent.h"

#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"
#include "event/EventMemory.h"

// Copies the hat member of a buffered SDL event into the Java object's fields, which stay as they
// were if no event is found.
extern "C" JNIEXPORT void JNICALL Java_sdl_joystick_JoyHatEvent_loadJoyHatEvent(JNIEnv* env, jobject self, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return;
    const SDL_JoyHatEvent e = event->jhat;
    setByteField(env, self, "m_Type", static_cast<jbyte>(e.type));
    setByteField(env, self, "m_Which", static_cast<jbyte>(e.which));
    setByteField(env, self, "m_Hat", static_cast<jbyte>(e.hat));
    // A mask of direction bits: up (1) with right (2) arrives as 3.
    setByteField(env, self, "m_Value", static_cast<jbyte>(e.value));
}
