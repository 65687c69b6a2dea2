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
// once no native uses it, at one of the registry's safe points (Registry.h).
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

// What a user event pushed from Java carries as a data pointer for a handle:
// a token, (handle << 1) | 1, never the object's address. An address would
// name whatever object memory reuse puts there once this one is freed; the
// token names this object only (a closed object's handle names no other for
// about 2^30 registrations). Odd, so it never equals the address of an
// object (all are at least 4-aligned). Null for 0 or a handle that names no
// live object.
void* userDataToken(jint handle);

// The handle that Java may see for a pointer stored in a user event: for a
// token, its handle while that object lives; for an address (events C code
// pushed), the handle of the live object registered there; else 0. Java
// never sees an address.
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
