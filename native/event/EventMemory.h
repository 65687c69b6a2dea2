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

// The buffer a poll fills, pinned: the live buffer behind handle, or a new
// one for handle 0 (handle is then set to the new buffer's handle). Empty
// when handle names no live buffer (nothing is allocated then) or a new
// buffer cannot be made.
Ref<SDL_Event> pollTarget(jint& handle);

// Takes the next pending event into event, using SDL's queue only between
// SDL's starts and stops; the type byte is set to 0 first, so type 0
// afterwards means the queue was empty (the other bytes keep the previous
// event).
void pollOnce(SDL_Event* event);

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
