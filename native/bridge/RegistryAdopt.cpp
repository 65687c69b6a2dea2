// Entry points for native tools and tests that hand the library structures
// of their own (an SDL_Rect, an SDL_Color, ...) to read through the mirrors.
// The caller keeps ownership of the memory: it must outlive the handle.
#include <cstddef>

#include "bridge/Registry.h"

extern "C" __attribute__((visibility("default"))) int zuviRegistryAdopt(int kind, void* ptr, size_t size) {
    if (ptr == nullptr || kind <= KIND_NONE || kind >= KIND_COUNT_) return 0;
    return registryAdd(static_cast<HandleKind>(kind), ptr, size);
}

// Revokes a handle made by zuviRegistryAdopt; returns the memory it named.
extern "C" __attribute__((visibility("default"))) void* zuviRegistryDisown(int handle, int kind) {
    if (kind <= KIND_NONE || kind >= KIND_COUNT_) return nullptr;
    return registryTake(handle, static_cast<HandleKind>(kind));
}

// Marks the calling thread as one of SDL's own (as the audio callback is):
// tests check that such threads never free anything.
extern "C" __attribute__((visibility("default"))) void zuviRegistryMarkCallbackThread() {
    registryMarkCallbackThread();
}

// The object behind a live handle of kind, for tools and tests that work on
// SDL structures the library hands out (an overlay's planes, ...).
extern "C" __attribute__((visibility("default"))) void* zuviRegistryGet(int handle, int kind) {
    if (kind <= KIND_NONE || kind >= KIND_COUNT_) return nullptr;
    return registryGet(handle, static_cast<HandleKind>(kind));
}
