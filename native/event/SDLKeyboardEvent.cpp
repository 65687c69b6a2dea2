/*
 * Copies a key event from a native buffer into the fields of the calling Java object, then fills
 * in the key's name. The buffer is read as a key event whatever its type, and a dead handle leaves
 * the object unchanged.
 */
#include "sdl_event_SDLKeyboardEvent.h"

#include "event/EventMemory.h"
#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_event_SDLKeyboardEvent_SDLKeyName(JNIEnv* env, jobject self, jint key) {
    // SDL's own text (its placeholder for codes it has no name for); not ours to free.
    const char* name = SDL_GetKeyName(static_cast<SDLKey>(key));
    setStringField(env, self, "m_KeyName", name);
}

JNIEXPORT void JNICALL Java_sdl_event_SDLKeyboardEvent_loadKeyboardEvent(JNIEnv* env, jobject self, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return;
    const SDL_KeyboardEvent k = event->key;
    setByteField(env, self, "m_Type", static_cast<jbyte>(k.type));
    setByteField(env, self, "m_State", static_cast<jbyte>(k.state));
    // Java bytes are signed: scan code 200 arrives as -56, so a reader must mask with 0xFF.
    setByteField(env, self, "m_ScanCode", static_cast<jbyte>(k.keysym.scancode));
    setShortField(env, self, "m_UniCode", static_cast<jshort>(k.keysym.unicode));
    setIntField(env, self, "m_Key", static_cast<jint>(k.keysym.sym));
    setIntField(env, self, "m_Mod", static_cast<jint>(k.keysym.mod));
    Java_sdl_event_SDLKeyboardEvent_SDLKeyName(env, self, static_cast<jint>(k.keysym.sym));
}

}  // extern "C"
