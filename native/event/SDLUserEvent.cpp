/*
 * Makes user event buffers for Java and copies their contents back into Java fields. Data pointers
 * reach Java as integer handles, never as addresses.
 */
#include "sdl_event_SDLUserEvent.h"

#include "event/EventMemory.h"
#include "bridge/JniUtil.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_event_SDLUserEvent_createHandle(JNIEnv*, jclass) {
    EventBuffer buffer = newEventBuffer();
    // Without a buffer there is nothing to fill in, and Java gets handle 0.
    if (buffer.event == nullptr) return 0;
    buffer.event->user.type = SDL_USEREVENT;
    buffer.event->user.code = 0;
    buffer.event->user.data1 = nullptr;
    buffer.event->user.data2 = nullptr;
    return buffer.handle;
}

JNIEXPORT void JNICALL Java_sdl_event_SDLUserEvent_loadUserEvent(JNIEnv* env, jobject self, jint handle) {
    UserEventFields f;
    if (!readUserEvent(handle, &f)) return;
    setByteField(env, self, "m_Type", f.type);
    setIntField(env, self, "m_Code", f.code);
    setIntField(env, self, "m_HandleData1", f.data1);
    setIntField(env, self, "m_HandleData2", f.data2);
}

}  // extern "C"
