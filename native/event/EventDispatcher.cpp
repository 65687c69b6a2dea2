#include "sdl_event_EventDispatcher.h"

#include <SDL.h>

#include <cstdio>

#include "event/EventMemory.h"
#include "core/Lifecycle.h"
#include "bridge/Lookup.h"
#include "bridge/Trace.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_event_EventDispatcher_SDLWaitEvent(JNIEnv*, jclass) {
    EventBuffer buffer = newEventBuffer();
    // SDL_WaitEvent's own loop, with the queue used only between SDL's starts
    // and stops on other threads: a wait never holds SDLQuit back. Without a
    // buffer the event stays in the queue. The new buffer's handle is not
    // yet Java's, so no other thread can free it.
    for (;;) {
        int got = 0;
        {
            SdlUse use;  // while video changes on another thread: wait on
            if (use) {
                SDL_PumpEvents();
                got = SDL_PeepEvents(buffer.event, 1, buffer.event ? SDL_GETEVENT : SDL_PEEKEVENT, SDL_ALLEVENTS);
            }
        }
        if (got != 0) break;
        SDL_Delay(10);
    }
    return buffer.handle;
}

JNIEXPORT jint JNICALL Java_sdl_event_EventDispatcher_SDLPollEvent(JNIEnv*, jclass, jint handle) {
    auto event = pollTarget(handle);
    // Both trace lines of a call in one write: the same bytes as two, one
    // lock of standard output fewer on the path a game loop polls, and no
    // other thread's text between them.
    if (!event) {
        traceText("--JNI-- inside SDLPollEvent"
                  "--JNI-- inside SDLPollEvent event is null");
        return 0;
    }
    traceText("--JNI-- inside SDLPollEvent"
              "--JNI-- inside SDLPollEvent event is NOT null");
    pollOnce(event.get());
    return handle;
}

JNIEXPORT jint JNICALL Java_sdl_event_EventDispatcher_SDLPushEvent(JNIEnv*, jclass, jint handle) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return 0;
    SdlUse use;
    if (!use) return 0;  // video starting or stopping on another thread: dropped
    SDL_PushEvent(event.get());
    return handle;
}

JNIEXPORT jint JNICALL Java_sdl_event_EventDispatcher_SDLEventState(JNIEnv*, jclass, jbyte type, jint state) {
    Uint8 t = static_cast<Uint8>(type);
    // SDL keeps one state per type in a table of SDL_NUMEVENTS entries and
    // indexes it unchecked; 255 is its "all types".
    constexpr Uint8 kAllTypes = 0xFF;
    if (t >= SDL_NUMEVENTS && t != kAllTypes) return SDL_IGNORE;
    return static_cast<jint>(SDL_EventState(t, state));
}

}  // extern "C"
