#include "event/EventMemory.h"

#include <cstdint>
#include <cstdlib>

#include "bridge/Registry.h"
#include "bridge/Lookup.h"
#include "core/Lifecycle.h"

EventBuffer newEventBuffer() {
    // Zero-filled, so that a buffer that SDL never writes (a wait that fails,
    // the undetermined members of a new user event) reads as no event rather
    // than as leftover heap bytes.
    auto* event = static_cast<SDL_Event*>(calloc(1, sizeof(SDL_Event)));
    if (!event) return {nullptr, 0};
    jint handle = registryAdd(KIND_EVENT, event, sizeof(SDL_Event));
    if (handle == 0) {
        free(event);
        return {nullptr, 0};
    }
    return {event, handle};
}

Ref<SDL_Event> pollTarget(jint& handle) {
    if (handle == 0) handle = newEventBuffer().handle;
    // A dead handle allocates nothing: a loop that keeps polling with a
    // freed buffer must not leak one buffer per call.
    return lookup<SDL_Event>(handle);
}

void pollOnce(SDL_Event* event) {
    event->type = SDL_NOEVENT;
    // While video starts or stops on another thread: no event.
    SdlUse use;
    if (use) SDL_PollEvent(event);
}

void freeEventBuffer(jint handle) {
    if (handle == 0) return;
    retireMalloced<SDL_Event>(handle);
}

void* userDataToken(jint handle) {
    if (handle <= 0 || !lookupKinds<char>(handle, ~0u)) return nullptr;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(handle)) << 1 | 1u);
}

jint userDataHandle(const void* ptr) {
    if (ptr == nullptr) return 0;
    const uintptr_t bits = reinterpret_cast<uintptr_t>(ptr);
    if (bits & 1u) {
        // A token: the handle itself, live or not. A closed object's handle never names another.
        const jint handle = static_cast<jint>(bits >> 1);
        return lookupKinds<char>(handle, ~0u) ? handle : 0;
    }
    // An address another native put there: the object registered there now, if any.
    return registryFindAny(ptr);
}

bool readUserEvent(jint handle, UserEventFields* out) {
    auto event = lookup<SDL_Event>(handle);
    if (!event) return false;
    out->type = static_cast<jbyte>(event->user.type);
    out->code = static_cast<jint>(event->user.code);
    out->data1 = userDataHandle(event->user.data1);
    out->data2 = userDataHandle(event->user.data2);
    return true;
}
