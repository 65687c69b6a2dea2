// The fixed record layout that event batches use between the library and
// Java: RECORD_INTS ints per event, slot 0 the type, the other slots by type
// (see the table in EventRecords.cpp and sdl.event.EventQueue's Javadoc).
#pragma once

#include <SDL.h>
#include <jni.h>

constexpr int RECORD_INTS = 8;

// Fills rec[0..RECORD_INTS) from an event. User-event data pointers become
// the handle of the live registry object at that address, else 0.
void decodeEvent(const SDL_Event& event, jint* rec);

// True for the types a record may carry into SDL's queue: 1 to 31 (0 is "no
// event", and SDL masks types by a 32-bit word).
inline bool pushableType(jint type) { return type >= 1 && type < SDL_NUMEVENTS; }

// Builds an event from a record whose type is pushable. Values are cut to the
// width of their SDL field; user-event data handles become the address of
// the live object they name, or null for 0 and dead handles. A window-system
// event points at *message, which must live until SDL has copied it (SDL
// copies the message of every event it queues, and crashes on none); other
// types leave message alone (it may be null for them).
void encodeEvent(const jint* rec, SDL_Event* event, SDL_SysWMmsg* message);
