// The handle registry: maps the 32-bit handles that Java holds to native
// objects. Handles are positive, never 0 or -1. A freed handle does not name
// another object for at least 2^30 later registrations (slots wait in a long
// first-in first-out queue, and each carries an 11-bit generation that wraps).
//
// Three units: Registry.cpp (handles and the table), RegistryReclaim.cpp
// (hazard entries, retirement and reclaim), RegistrySdlUses.cpp (the waits
// for threads inside SDL uses).
//
// Lifetimes: a lookup that pins a handle (RegistryPin, or the typed
// lookup<T>() of Lookup.h) keeps the slot's object, and the objects of its
// owner chain, from being destroyed until the pin is released, whatever other
// threads revoke meanwhile. A revoked object is destroyed exactly once, at a
// known point: by the thread that retired it when nobody uses it any more, or
// later at a safe point (another retirement, a face object made or closed,
// a start or stop of SDL). Releasing a pin or leaving an SDL use only marks;
// it never destroys (see registrySafePoint).
#pragma once

#include <cstddef>
#include <cstdint>

#include <atomic>

// Kinds of object a handle can name. Values are stable (tests use them).
typedef void (*RegistryDestroy)(void* ptr);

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
    KIND_TTF_FONT = 22,      // TrueType font record (sdl.ext.ttf)
    KIND_JOYSTICK = 23,      // opened joystick record (sdl.joystick)
    KIND_FRAMERATE = 24,     // SDL_gfx frame-rate manager record (sdl.ext.gfx)
    KIND_FONT = 26,          // sdl.ext.sfont.Font: a font with its own image
    KIND_COUNT_ = 32
};

constexpr uint32_t kindBit(HandleKind k) { return 1u << k; }

// The parts of SDL an SdlUse (core/Lifecycle.h) may use: a start or stop
// excludes only the uses of its own scope. Events go with video (SDL's queue
// lives and dies with it).
enum SdlScope : uint32_t {
    kScopeVideo = 1u << 0,
    kScopeAudio = 1u << 1,
    kScopeTimer = 1u << 2,
    kScopeCdrom = 1u << 3,
    kScopeJoystick = 1u << 4,
    kScopeAll = (1u << 5) - 1,
};
struct RegistryEntry {
    void* ptr;
    size_t size;
    HandleKind kind;
};


// The registry's inside, here so that the lookup every native makes (pin and
// release) compiles inline at its call site. Nothing outside Registry.* and
// this header touches registry_detail.
namespace registry_detail {

typedef void (*Destroy)(void*);

// handle = generation << kIndexBits | index; generation 1..kMaxGen keeps the
// handle positive and non-zero, and index 0 is never used.
constexpr int kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxGen = (1u << (31 - kIndexBits)) - 1;  // 2047
constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kChunkCount = (1u << kIndexBits) / kChunkSize;

struct Slot {
    // gen << 8 | kind while live, 0 once revoked or free.
    std::atomic<uint32_t> tag{0};
    std::atomic<void*> ptr{nullptr};
    std::atomic<size_t> size{0};
    // Set when the slot is filled, stable until the slot is finished (a
    // revoked slot is not refilled while any thread may still use it).
    Slot* ownerSlot = nullptr;
    int32_t ownerHandle = 0;
    Destroy destroy = nullptr;
    // The fields below are touched only under the registry's lock.
    uint32_t index = 0;   // the slot's own index (for the free list)
    uint32_t gen = 0;     // generation of the current or last occupant
    void* key = nullptr;  // pointer the by-pointer index knows it by
    int32_t owner = 0;    // owner link still to unlink on removal
    bool interned = false;
};

// The slots one thread is using: its hazard entries. Only the owning thread
// writes them; freeing threads read them all. sdlUses counts the thread's
// SdlUse scopes (core/Lifecycle.h), read the same way.
constexpr int kHazards = 32;

// A thread's uses are counted per scope in one word, 6 bits a scope.
constexpr int kScopeBits = 6;
constexpr uint32_t scopeUnits(uint32_t scopes) {
    uint32_t u = 0;
    for (int i = 0; i < 5; i++)
        if (scopes & (1u << i)) u |= 1u << (kScopeBits * i);
    return u;
}
constexpr uint32_t scopeFields(uint32_t scopes) { return scopeUnits(scopes) * ((1u << kScopeBits) - 1); }

struct ThreadUses {
    std::atomic<Slot*> hazard[kHazards];
    // The thread's SdlUse scopes, counted per SdlScope (scopeUnits).
    std::atomic<uint32_t> sdlUses{0};
    // Counts the thread's outermost SdlUse scopes that ended: a free that saw
    // the thread inside one knows it has left once this moves.
    std::atomic<uint32_t> sdlLeft{0};
    uint32_t busy = 0;  // entries in use (owning thread only)
    // SDL's audio thread and other threads of SDL's or SMPEG's: they never
    // run a destroy function (owning thread only).
    bool callbackThread = false;
    bool reclaiming = false;  // inside a reclaim: retirements only queue
    std::atomic<bool> taken{true};
    ThreadUses* next = nullptr;
};

extern std::atomic<Slot*> gChunks[kChunkCount];
extern bool gAsymmetric;  // membarrier() works: pins need no fence of their own
extern __thread ThreadUses* tUses __attribute__((tls_model("initial-exec")));

ThreadUses* claimThreadUses();
// A pin found every hazard entry of its thread taken: says so (stderr, once
// per thread; debug builds stop) and counts it. The lookup then fails.
void hazardsExhausted(ThreadUses* u);

// The freeing side's half of the barrier pair: a full barrier on every
// thread of the process.
void processBarrier();

// Whether a thread other than self is inside an SdlUse of any of scopes
// (after processBarrier).
bool otherThreadsUseSdl(const ThreadUses* self, uint32_t scopes);

inline ThreadUses* myUses() {
    ThreadUses* u = tUses;
    return u != nullptr ? u : claimThreadUses();
}

inline uint32_t indexOf(int32_t h) { return static_cast<uint32_t>(h) & kIndexMask; }
inline uint32_t genOf(int32_t h) { return static_cast<uint32_t>(h) >> kIndexBits; }

inline Slot* slotAt(uint32_t index) {
    Slot* chunk = gChunks[index >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer models no fences: there both sides of the symmetric pair
// synchronise through one word (sequentially consistent read-modify-writes).
extern std::atomic<unsigned> gFenceWord;
inline void fullFence() { gFenceWord.fetch_add(0, std::memory_order_seq_cst); }
#else
inline void fullFence() { std::atomic_thread_fence(std::memory_order_seq_cst); }
#endif

// The reading side's half of the barrier pair (see RegistryReclaim.cpp).
inline void lightBarrier() {
    if (gAsymmetric) std::atomic_signal_fence(std::memory_order_seq_cst);
    else fullFence();
}

// Writes slot s into a free hazard entry of u and checks that h still names
// it; returns the entry's bit, or 0.
inline uint32_t pinOne(ThreadUses* u, int32_t h, uint32_t mask, uint32_t* tagOut, Slot** slotOut) {
    if (h <= 0) return 0;
    if (__builtin_expect(u->busy == ~0u, 0)) {
        hazardsExhausted(u);
        return 0;
    }
    Slot* s = slotAt(indexOf(h));
    if (!s) return 0;
    uint32_t t = s->tag.load(std::memory_order_acquire);
    if (t == 0 || (t >> 8) != genOf(h) || !(mask & (1u << (t & 0xff)))) return 0;
    int i = __builtin_ctz(~u->busy);
    u->hazard[i].store(s, std::memory_order_relaxed);
    lightBarrier();
    if (s->tag.load(std::memory_order_acquire) != t) {
        u->hazard[i].store(nullptr, std::memory_order_release);
        return 0;
    }
    u->busy |= 1u << i;
    *tagOut = t;
    *slotOut = s;
    return 1u << i;
}

// The kinds whose objects a native may use without a pin while it holds an
// SdlUse (core/Lifecycle.h): a free of one also waits, without blocking, for
// every thread that was inside an SdlUse when the handle was revoked to leave
// it. Surfaces: the blit path looks two up per call. Such objects must be
// freed through registryRetire, never registryTake.
constexpr uint32_t kSectionKinds = 1u << KIND_SURFACE;

// Inside an SdlUse (the caller's): the object of kind behind h, valid until
// that use ends; nullptr when h names no live object of that kind. One read
// of the tag: a revoked object is not finished, and its slot not refilled,
// while the use that looked it up lasts.
inline void* sectionLookup(int32_t h, HandleKind kind) {
    if (h <= 0) return nullptr;
    Slot* s = slotAt(indexOf(h));
    if (!s) return nullptr;
    uint32_t t = s->tag.load(std::memory_order_acquire);
    if (t == 0 || (t >> 8) != genOf(h) || (t & 0xff) != static_cast<uint32_t>(kind)) return nullptr;
    return s->ptr.load(std::memory_order_acquire);
}

// An outermost SdlUse ends: published for frees waiting on this thread. It
// only marks: what the frees left pending is finished at a safe point.
inline void leaveSdlUses(ThreadUses* u) {
    u->sdlLeft.store(u->sdlLeft.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    u->sdlUses.store(0, std::memory_order_release);
}

inline void releaseUses(ThreadUses* u, uint32_t mask) {
    u->busy &= ~mask;
    while (mask != 0) {
        int i = __builtin_ctz(mask);
        u->hazard[i].store(nullptr, std::memory_order_release);
        mask &= mask - 1;
    }
    // Only marks: a release never destroys anything (see registrySafePoint).
}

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
    // Takes over the hazard entries in mask (the registry's own use).
    void adopt(registry_detail::ThreadUses* uses, uint32_t mask) {
        release();
        uses_ = uses;
        mask_ = mask;
    }

private:
    registry_detail::ThreadUses* uses_ = nullptr;
    uint32_t mask_ = 0;  // the hazard entries this pin holds
};

namespace registry_detail {
bool pinSlow(int32_t handle, uint32_t kindMask, RegistryEntry* out, RegistryPin* pin);
}  // namespace registry_detail

// Pins handle if it is live and of a kind in kindMask (and every owner of it
// is live); fills *out and moves the pin into *pin. Lock-free; safe from any
// thread, SDL's audio thread included.
inline bool registryPin(int32_t handle, uint32_t kindMask, RegistryEntry* out, RegistryPin* pin) {
    using namespace registry_detail;
    ThreadUses* u = tUses;
    if (u == nullptr) return pinSlow(handle, kindMask, out, pin);
    uint32_t t = 0;
    Slot* s = nullptr;
    uint32_t held = pinOne(u, handle, kindMask, &t, &s);
    if (held == 0) return false;
    if (s->ownerHandle != 0) {  // owners are pinned too: the general path
        releaseUses(u, held);
        return pinSlow(handle, kindMask, out, pin);
    }
    out->ptr = s->ptr.load(std::memory_order_acquire);
    out->size = s->size.load(std::memory_order_acquire);
    out->kind = static_cast<HandleKind>(t & 0xff);
    pin->adopt(u, held);
    return true;
}

// Revokes handle (and every handle derived from it) if it is live and of that
// kind, and arranges for destroy(ptr) to run exactly once, once no thread
// uses it. destroy may be nullptr. Returns true when this call revoked the
// handle. Never waits.
//
// Who runs destroy, and where (the same for every kind):
//  - never a thread that only releases a pin or leaves an SDL use, never
//    SDL's audio thread or another callback thread (registryMarkCallbackThread),
//    never a thread holding a lock of the library (LockRank.h), never inside
//    another destroy;
//  - kinds whose objects are large or call SDL (surfaces, both kinds of
//    fonts, players, sample buffers and conversion records) are destroyed at
//    once by the retiring thread when nobody uses them; small records wait
//    in a batch that one barrier finishes (64 of them, or 5 ms old);
//  - what is still in use then is destroyed at a later safe point: the next
//    retirement on any thread, registrySafePoint (the Java face calls it each
//    time a face object is made or closed), or the start or stop of SDL,
//    before SDL frees what the object points into;
//  - a destroy that calls SDL (surfaces, fonts, players) runs inside an SDL
//    use of its scope (video; players also audio), or inside the change that
//    excludes that scope; while another thread's change excludes it, the
//    object waits for that change.
bool registryRetire(int32_t handle, HandleKind kind, RegistryDestroy destroy);

// A safe point: finishes what waits, if it has waited long enough or there
// is enough of it (always when force), unless the calling thread may not
// destroy (see registryRetire). Cheap when nothing waits.
void registrySafePoint(bool force = false);

// Inside a start, stop or mode change of SDL (the changing thread, holding
// the change for scopes): finishes whatever waits and nobody uses.
void registryReclaimForChange(uint32_t scopes);

// Marks the calling thread as one of SDL's (the audio callback): it never
// runs a destroy function.
void registryMarkCallbackThread();
bool registryOnCallbackThread();

// Revoked objects not destroyed yet.
int registryPendingCount();

// How many process-wide barriers the freeing side has run (tests, benches).
long registryBarrierCount();

// How often a pin found its thread's hazard entries exhausted.
long registryHazardExhaustions();

// True when both sides of the pin barrier use ordinary fences: the kernel
// refused membarrier(), or ZUVI_REGISTRY_FENCES=symmetric was set at start.
bool registrySymmetricFences();

// How the registry runs a destroy that calls SDL: the gate (core/Lifecycle)
// installs this; it enters an SDL use of scopes (returns false when the use
// is refused: another thread changes that scope), runs fn(ctx), leaves.
typedef bool (*RegistryUseRunner)(uint32_t scopes, void (*fn)(void*), void* ctx);
void registrySetUseRunner(RegistryUseRunner runner);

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
// kind, waits (SpinWait: a diagnostic past its deadline) until no other
// thread holds a pin on it, and returns the object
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

// Freed slots waiting for reuse (tests: what earlier registrations left
// queued decides which slot the next one gets).
size_t registryFreeSlotsForTesting();

// Number of live handles of kind, or of all kinds when kind is KIND_NONE.
int registryLiveCount(HandleKind kind);

// Diagnostic entry for tools and tests (exported, C linkage): live handles of
// a kind, or of all kinds for 0.
extern "C" __attribute__((visibility("default"))) int zuviRegistryLiveCount(int kind);
