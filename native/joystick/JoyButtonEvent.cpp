// Natives of sdl.joystick.JoyButtonEvent: a joystick event read from an event buffer.
#include "sdl_joystick_JoyButtonEvent.h"

#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"
#include "event/EventMemory.h"

// Copies the button member of a buffered SDL event into the Java object's fields; without an event
// behind the handle they keep their old values.
extern "C" JNIEXPORT void JNICALL Java_sdl_joystick_JoyButtonEvent_loadJoyButtonEvent(JNIEnv* env, jobject self, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return;
    const SDL_JoyButtonEvent e = event->jbutton;
    setByteField(env, self, "m_Type", static_cast<jbyte>(e.type));
    setByteField(env, self, "m_Which", static_cast<jbyte>(e.which));
    // SDL's byte is unsigned and Java's signed, so 200 would arrive as -56.
    setByteField(env, self, "m_Button", static_cast<jbyte>(e.button));
    setByteField(env, self, "m_State", static_cast<jbyte>(e.state));
}
