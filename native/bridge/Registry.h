// The handle registry: maps the 32-bit handles that Java holds to native
// objects. Handles are positive, never 0 or -1. A freed handle does not name
// another object for at least 2^30 later registrations (slots wait in a long
// first-in first-out queue, and each carries an 11-bit generation that wraps).
//
// Lifetimes: a lookup that pins a handle (RegistryPin, or the typed
// lookup<T>() of Lookup.h) keeps the slot's object, and the objects of its
// owner chain, from being destroyed until the pin is released, whatever other
// threads revoke meanwhile. A revoked object is destroyed exactly once, as
// soon as no thread pins it (by the thread that frees it, or by the last
// user when it leaves).
#pragma once

#include <cstddef>
#include <cstdint>

// Kinds of object a handle can name. Values are stable (tests use them).
enum HandleKind : uint8_t {
    KIND_NONE = 0,
    KIND_SURFACE = 1,        // ZuviSurface record
    KIND_EVENT = 2,          // event buffer (one SDL_Event)
    KIND_AUDIO_SPEC = 3,     // SDL_AudioSpec record made by save
    KIND_AUDIO_CVT = 4,      // SDL_AudioCVT record made by save
    KIND_SAMPLE_BUFFER = 5,  // sample bytes owned by the library, with size
    KIND_AUDIO_STREAM = 6,   // SDL's device buffer during one callback
    KIND_PIXEL_FORMAT = 7,   // SDL_PixelFormat owned by SDL
    KIND_PALETTE = 8,        // SDL_Palette owned by SDL
    KIND_COLORS = 9,         // SDL_Color array of a palette, owned by SDL
    KIND_VIDEO_INFO = 10,    // SDL_VideoInfo owned by SDL
    KIND_OVERLAY = 11,       // SDL_Overlay
    KIND_CURSOR = 12,        // SDL_Cursor
    KIND_CURSOR_BITMAP = 13, // data or mask bytes of a cursor
    KIND_CD = 14,            // SDL_CD drive
    KIND_MPEG = 15,          // SMPEG player
    KIND_MPEG_INFO = 16,     // SMPEG_Info record
    KIND_MPEG_VERSION = 17,  // SDL_version record
    KIND_RECT = 18,          // SDL_Rect record
    KIND_USER_DATA = 19,     // opaque block referenced by a user event
    KIND_GAMMA = 20,         // gamma ramp record
    KIND_WM_CURSOR = 21,     // window-system cursor of an SDL_Cursor (informative only)
    KIND_COUNT_ = 32
};

constexpr uint32_t kindBit(HandleKind k) { return 1u << k; }

struct RegistryEntry {
    void* ptr;
    size_t size;
    HandleKind kind;
};

typedef void (*RegistryDestroy)(void* ptr);

namespace registry_detail {
struct ThreadUses;
// Clears the calling thread's hazard entries in mask (see Registry.cpp).
void releaseUses(ThreadUses* uses, uint32_t mask);
}  // namespace registry_detail

// One use of a live handle (and of its owners): while a pin is held, the
// object stays valid even if another thread revokes the handle. Movable
// within its thread, not copyable; released on destruction. Hold pins only
// for the length of a call: a thread that waits while holding one delays
// what frees the object.
class RegistryPin {
public:
    RegistryPin() = default;
    ~RegistryPin() { release(); }
    RegistryPin(RegistryPin&& o) noexcept : uses_(o.uses_), mask_(o.mask_) { o.mask_ = 0; }
    RegistryPin& operator=(RegistryPin&& o) noexcept {
        if (this != &o) {
            release();
            uses_ = o.uses_;
            mask_ = o.mask_;
            o.mask_ = 0;
        }
        return *this;
    }
    RegistryPin(const RegistryPin&) = delete;
    RegistryPin& operator=(const RegistryPin&) = delete;
    explicit operator bool() const { return mask_ != 0; }
    void release() {
        if (mask_ != 0) registry_detail::releaseUses(uses_, mask_);
        mask_ = 0;
    }

private:
    friend bool registryPin(int32_t, uint32_t, RegistryEntry*, RegistryPin*);
    registry_detail::ThreadUses* uses_ = nullptr;
    uint32_t mask_ = 0;  // the hazard entries this pin holds
};

// Pins handle if it is live and of a kind in kindMask (and every owner of it
// is live); fills *out and moves the pin into *pin. Lock-free; safe from any
// thread, SDL's audio thread included.
bool registryPin(int32_t handle, uint32_t kindMask, RegistryEntry* out, RegistryPin* pin);

// Revokes handle (and every handle derived from it) if it is live and of that
// kind, and arranges for destroy(ptr) to run exactly once, when the last pin
// on it is released (at once when there is none). destroy may be nullptr.
// Returns true when this call revoked the handle. Never waits.
bool registryRetire(int32_t handle, HandleKind kind, RegistryDestroy destroy);

// Registers ptr as a new object of the given kind; returns its handle, or 0
// when the registry is full. owner != 0 makes the new handle die with owner.
int32_t registryAdd(HandleKind kind, void* ptr, size_t size = 0, int32_t owner = 0);

// Like registryAdd, but for structures handed out repeatedly: if (kind, ptr)
// is already live, returns the same handle.
int32_t registryIntern(HandleKind kind, void* ptr, size_t size = 0, int32_t owner = 0);

// The object behind handle if it is live and of that kind, else nullptr.
// Lock-free, but keeps nothing alive: only for objects no other thread can
// free meanwhile (tests, diagnostics). Natives use registryPin / lookup<T>.
void* registryGet(int32_t handle, HandleKind kind);

// As registryGet, accepting any kind in kindMask; fills *out on success.
bool registryLookup(int32_t handle, uint32_t kindMask, RegistryEntry* out);

// Revokes handle (and every handle derived from it) if it is live and of that
// kind, waits until no other thread holds a pin on it, and returns the object
// so that the caller can release it, else nullptr. Two threads taking the
// same handle: exactly one gets the object. For shutdown paths that must act
// before SDL frees memory of its own; the calling thread must not hold a pin
// on the handle. Frees that need not wait use registryRetire.
void* registryTake(int32_t handle, HandleKind kind);

// Waits until no thread holds a pin on handle (returns at once for a dead
// handle). With a change published first (a record's field cleared), callers
// know that every user that could have seen the old value has left.
void registryWaitUnused(int32_t handle);

// Points a live handle of that kind at new memory, without taking the lock
// and without allocating (SDL's audio thread refreshes its stream handle on
// every callback). Lookups by pointer keep the pointer it was registered
// with. Returns false, changing nothing, when handle is not live of kind.
bool registryUpdate(int32_t handle, HandleKind kind, void* ptr, size_t size);

// Handle of a live (kind, ptr), or 0.
int32_t registryFind(HandleKind kind, const void* ptr);

// Handle of any live object registered at ptr, or 0.
int32_t registryFindAny(const void* ptr);

// Revokes every handle derived from owner, leaving owner itself live.
void registryRevokeChildren(int32_t owner);

// Calls fn for each live object of kind (under the registry's lock: fn must
// not call back into the registry).
void registryForEach(HandleKind kind, void (*fn)(int32_t handle, void* ptr, void* ctx), void* ctx);

// Sets how many freed slots wait before one is reused (0: the default), so
// that tests can run a slot through all its generations quickly.
void registrySetReuseDelayForTesting(size_t slots);

// Number of live handles of kind, or of all kinds when kind is KIND_NONE.
int registryLiveCount(HandleKind kind);

// Diagnostic entry for tools and tests (exported, C linkage): live handles of
// a kind, or of all kinds for 0.
extern "C" __attribute__((visibility("default"))) int zuviRegistryLiveCount(int kind);
