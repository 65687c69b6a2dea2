// Event buffers: one SDL_Event each, owned by Java through a registry handle
// of kind KIND_EVENT until SDLCustomEvent.freeEvent releases it.
#pragma once

#include <SDL.h>
#include <jni.h>

#include "bridge/Lookup.h"

struct EventBuffer {
    SDL_Event* event;  // none when allocation or registration failed
    jint handle;       // 0 with it
};

// A new zero-filled buffer and its handle, or {nullptr, 0}.
EventBuffer newEventBuffer();

// Buffers are looked up with lookup<SDL_Event>(handle) (bridge/Lookup.h);
// an empty result is treated like handle 0.

// Releases the buffer behind handle; does nothing for a handle that names no
// live buffer (0, freed, another kind), so a buffer is freed exactly once,
// when the last native using it returns.
void freeEventBuffer(jint handle);

// The handle that Java may see for a pointer stored in a user event: the
// handle of the live object registered at ptr, else 0. Java never sees an
// address.
jint userDataHandle(const void* ptr);

// The members of a user event as Java receives them.
struct UserEventFields {
    jbyte type;
    jint code;
    jint data1;
    jint data2;
};

// Reads the buffer behind handle as an SDL_UserEvent; false, writing
// nothing, when the handle names no live buffer.
bool readUserEvent(jint handle, UserEventFields* out);
