// Hazard entries, retirement and reclaim: when a revoked object is destroyed,
// and by which thread.
//
// A pin writes the slot into one of its thread's hazard entries, then reads
// the slot's tag again; a free revokes the tag, then reads every thread's
// entries. The two sides need a full barrier between their write and their
// read. Pins are the hot path, so the barrier is put on the freeing side
// only: membarrier() makes every thread of the process run one, and pins
// need just a compiler barrier. Where the kernel refuses membarrier (or
// ZUVI_REGISTRY_FENCES=symmetric is set), both sides use an ordinary full
// fence, chosen once before any pin.
//
// Releasing a pin or leaving an SDL use only marks. Revoked objects wait in
// one list; a reclaim takes the whole list, runs one barrier for all of it,
// and destroys what no thread uses, at the known points of registryRetire's
// comment (Registry.h).
#include "bridge/Registry.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "bridge/LockRank.h"
#include "bridge/RegistryInternal.h"
#include "bridge/Spin.h"

using namespace registry_detail;

namespace {

// ---- Which thread destroys what ---------------------------------------------

struct KindPolicy {
    uint32_t scopes;  // SDL uses its destroy needs (SdlScope)
    bool prompt;      // destroyed by the retiring thread at once when unused
};

// Objects that are large or whose destroy calls SDL go at once; small
// records wait for a batch.
KindPolicy policyOf(uint8_t kind) {
    switch (kind) {
        case KIND_SURFACE:        // SDL_FreeSurface reads SDL's video globals
        case KIND_FONT:           // its glyph image is a surface
        case KIND_TTF_FONT:       // glyph surfaces, and SDL_ttf
            return {kScopeVideo, true};
        case KIND_MPEG:           // SMPEG_delete joins SMPEG's threads and may close audio
            return {kScopeVideo | kScopeAudio, true};
        case KIND_SAMPLE_BUFFER:  // sound data: often large
        case KIND_AUDIO_CVT:
            return {0, true};
        default:
            return {0, false};
    }
}

constexpr int kBatch = 64;         // retirements that one barrier finishes
constexpr uint64_t kMaxAgeMs = 5;  // the longest a retirement waits for a batch

uint64_t nowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Revoked slots that some thread may still use. Section kinds (kSectionKinds,
// looked up without a pin inside an SDL use) also wait for the threads that
// were inside a use after the revocation, noted at the first look.
struct Pending {
    Slot* slot;
    uint8_t kind;
    bool noted = false;  // waits below noted (after a barrier that followed the revocation)
    std::vector<SectionWait> waits;
};
std::vector<Pending> gPending;  // under gLock
std::atomic<int> gPendingCount{0};
std::atomic<uint64_t> gOldestMs{0};  // when the oldest of gPending was retired
std::atomic<int> gKeptLast{0};       // still in use after the last reclaim
std::atomic<long> gExhaustions{0};
RegistryUseRunner gRunner = nullptr;

// ---- The barrier pair -------------------------------------------------------

long membarrierCall(int cmd) { return syscall(__NR_membarrier, cmd, 0, 0); }

bool symmetricRequested() {
#if defined(__SANITIZE_THREAD__)
    return true;  // ThreadSanitizer knows no membarrier
#endif
    const char* v = getenv("ZUVI_REGISTRY_FENCES");
    return v != nullptr && strcmp(v, "symmetric") == 0;
}

const bool gBarrierReady = [] {
    if (symmetricRequested()) return true;
    long cmds = membarrierCall(MEMBARRIER_CMD_QUERY);
    gAsymmetric = cmds > 0 && (cmds & MEMBARRIER_CMD_PRIVATE_EXPEDITED) &&
                  membarrierCall(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
    return true;
}();

std::atomic<long> gBarriers{0};

void heavyBarrier() {
    gBarriers.fetch_add(1, std::memory_order_relaxed);
    if (!gAsymmetric) {
        fullFence();
        return;
    }
    // Pins run on a compiler barrier only: a fence here alone would not order
    // them. A kernel that accepted the registration should never refuse the
    // call; if it keeps refusing, no sound way on is left.
    for (int attempt = 0;; attempt++) {
        if (membarrierCall(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return;
        if (attempt == 3) {
            fprintf(stderr, "zuvi: membarrier() failed (%s) after it had worked: pins are no longer safe; stopping\n",
                    strerror(errno));
            fflush(stderr);
            abort();
        }
    }
}

// Gives the thread's entries back when it ends, for a later thread.
struct UsesReturner {
    ~UsesReturner() {
        if (tUses != nullptr) {
            tUses->busy = 0;
            tUses->callbackThread = false;
            tUses->taken.store(false, std::memory_order_release);
            tUses = nullptr;
        }
    }
};
thread_local UsesReturner tReturner;
thread_local bool tExhaustionSaid = false;

// Whether any thread (but self, if given) has slot s in a hazard entry.
// Call after heavyBarrier().
bool inUse(const Slot* s, const ThreadUses* self) {
    for (ThreadUses* t = gThreads.load(std::memory_order_acquire); t != nullptr; t = t->next) {
        if (t == self) continue;
        for (const auto& h : t->hazard)
            if (h.load(std::memory_order_acquire) == s) return true;
    }
    return false;
}

bool stillUsed(Pending& p) {
    if (inUse(p.slot, nullptr)) return true;
    if (!(kSectionKinds & (1u << p.kind))) return false;
    if (!p.noted) {
        p.noted = true;
        noteSectionThreads(&p.waits);
    }
    for (const SectionWait& w : p.waits)
        if (stillInside(w)) return true;
    return false;
}

// Destroys a slot's object and queues the slot for reuse. Runs without gLock:
// destroy functions may call SDL and the registry.
void finish(Slot* s) {
    RegistryDestroy fn = s->destroy;
    void* p = s->ptr.load(std::memory_order_relaxed);
    s->destroy = nullptr;
    if (fn != nullptr) fn(p);
    std::lock_guard<RankedMutex> g(gLock);
    recycleLocked(s);
}

struct Group {
    std::vector<Pending*> entries;
};

void finishGroup(void* ctx) {
    for (Pending* p : static_cast<Group*>(ctx)->entries) finish(p->slot);
}

// Whether the calling thread may run destroy functions now.
bool mayDestroyHere(const ThreadUses* u, int locksAllowed) {
    return !u->callbackThread && !u->reclaiming && lockrank::heldCount() <= locksAllowed;
}

// Finishes every pending object that no thread uses any longer, behind one
// barrier. What is still in use, or needs an SDL use that another thread's
// change refuses now, stays pending.
void reclaim(ThreadUses* self) {
    std::vector<Pending> candidates;
    {
        std::lock_guard<RankedMutex> g(gLock);
        if (gPending.empty()) return;
        candidates.swap(gPending);
        gPendingCount.store(0, std::memory_order_relaxed);
    }
    self->reclaiming = true;
    heavyBarrier();
    std::vector<Pending> kept;
    Group plain;
    Group byScope[kScopeAll + 1];
    for (Pending& p : candidates) {
        if (stillUsed(p)) {
            kept.push_back(std::move(p));
            continue;
        }
        uint32_t scopes = policyOf(p.kind).scopes;
        (scopes == 0 ? plain : byScope[scopes]).entries.push_back(&p);
    }
    finishGroup(&plain);
    for (uint32_t scopes = 1; scopes <= kScopeAll; scopes++) {
        Group& g = byScope[scopes];
        if (g.entries.empty() || runInsideUse(scopes, finishGroup, &g)) continue;
        // Another thread changes that part of SDL now: they wait (for that
        // change, which finishes them, or the next safe point).
        for (Pending* p : g.entries) kept.push_back(std::move(*p));
    }
    self->reclaiming = false;
    std::lock_guard<RankedMutex> g(gLock);
    if (!kept.empty()) {
        uint64_t now = nowMs();
        if (gPending.empty()) gOldestMs.store(now, std::memory_order_relaxed);
        for (Pending& p : kept) gPending.push_back(std::move(p));
    } else if (!gPending.empty()) {
        gOldestMs.store(nowMs(), std::memory_order_relaxed);
    }
    gKeptLast.store(static_cast<int>(kept.size()), std::memory_order_relaxed);
    gPendingCount.store(static_cast<int>(gPending.size()), std::memory_order_relaxed);
}

// The checks of a safe point: enough waits, or it waited long enough.
bool due(bool prompt) {
    int n = gPendingCount.load(std::memory_order_relaxed);
    if (n == 0) return false;
    if (prompt) return true;
    if (n >= gKeptLast.load(std::memory_order_relaxed) + kBatch) return true;
    return nowMs() - gOldestMs.load(std::memory_order_relaxed) >= kMaxAgeMs;
}

}  // namespace

namespace registry_detail {

bool gAsymmetric = false;
#if defined(__SANITIZE_THREAD__)
std::atomic<unsigned> gFenceWord{0};
#endif
std::atomic<ThreadUses*> gThreads{nullptr};
__thread ThreadUses* tUses __attribute__((tls_model("initial-exec"))) = nullptr;

ThreadUses* claimThreadUses() {
    ThreadUses* u = nullptr;
    for (ThreadUses* t = gThreads.load(std::memory_order_acquire); t != nullptr && u == nullptr; t = t->next) {
        bool expected = false;
        if (!t->taken.load(std::memory_order_relaxed) &&
            t->taken.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
            u = t;
    }
    if (u == nullptr) {
        u = new ThreadUses();  // kept for the life of the process
        for (auto& h : u->hazard) h.store(nullptr, std::memory_order_relaxed);
        ThreadUses* head = gThreads.load(std::memory_order_relaxed);
        do {
            u->next = head;
        } while (!gThreads.compare_exchange_weak(head, u, std::memory_order_acq_rel));
    }
    (void)&tReturner;  // registers the destructor for this thread
    tUses = u;
    return u;
}

void hazardsExhausted(ThreadUses*) {
    gExhaustions.fetch_add(1, std::memory_order_relaxed);
    if (!tExhaustionSaid) {
        tExhaustionSaid = true;
        fprintf(stderr,
                "zuvi: one thread holds %d handles pinned at once (every hazard entry of the thread is taken): "
                "this lookup fails as for a dead handle\n",
                kHazards);
        fflush(stderr);
    }
#ifndef NDEBUG
    fprintf(stderr, "zuvi: hazard entries exhausted; stopping (debug build)\n");
    abort();
#endif
}

void queuePendingLocked(Slot* s, uint8_t kind) {
    if (gPending.empty()) gOldestMs.store(nowMs(), std::memory_order_relaxed);
    gPending.push_back(Pending{s, kind, false, {}});
    gPendingCount.store(static_cast<int>(gPending.size()), std::memory_order_relaxed);
}

void processBarrier() { heavyBarrier(); }

bool runInsideUse(uint32_t scopes, void (*fn)(void*), void* ctx) {
    if (gRunner == nullptr) {
        fn(ctx);
        return true;
    }
    return gRunner(scopes, fn, ctx);
}

bool pinSlow(int32_t h, uint32_t kindMask, RegistryEntry* out, RegistryPin* pin) {
    ThreadUses* u = tUses != nullptr ? tUses : claimThreadUses();
    uint32_t t = 0;
    Slot* s = nullptr;
    uint32_t held = pinOne(u, h, kindMask, &t, &s);
    if (held == 0) return false;
    void* p = s->ptr.load(std::memory_order_acquire);
    size_t n = s->size.load(std::memory_order_acquire);
    // The owners must outlive the pin too (a format handle's surface).
    for (Slot* c = s; c->ownerHandle != 0;) {
        uint32_t ot = 0;
        Slot* os = nullptr;
        uint32_t bit = pinOne(u, c->ownerHandle, ~0u, &ot, &os);
        if (bit == 0) {
            releaseUses(u, held);
            return false;
        }
        held |= bit;
        c = os;
    }
    out->ptr = p;
    out->size = n;
    out->kind = static_cast<HandleKind>(t & 0xff);
    pin->adopt(u, held);
    return true;
}

}  // namespace registry_detail

bool registryRetire(int32_t h, HandleKind kind, RegistryDestroy destroy) {
    {
        std::lock_guard<RankedMutex> g(gLock);
        Slot* s = liveSlot(h);
        if (!s || (s->tag.load(std::memory_order_relaxed) & 0xff) != kind) return false;
        removeLocked(h, s, destroy);
    }
    ThreadUses* self = myUses();
    if (mayDestroyHere(self, 0) && due(policyOf(kind).prompt)) reclaim(self);
    return true;
}

void registrySafePoint(bool force) {
    if (gPendingCount.load(std::memory_order_relaxed) == 0) return;
    ThreadUses* self = myUses();
    if (mayDestroyHere(self, 0) && (force || due(false))) reclaim(self);
}

void registryReclaimForChange(uint32_t) {
    // The changing thread holds the change's lock, and nothing else.
    ThreadUses* self = myUses();
    if (gPendingCount.load(std::memory_order_relaxed) != 0 && mayDestroyHere(self, 1)) reclaim(self);
}

void registryMarkCallbackThread() { myUses()->callbackThread = true; }

bool registryOnCallbackThread() { return tUses != nullptr && tUses->callbackThread; }

int registryPendingCount() { return gPendingCount.load(std::memory_order_relaxed); }

long registryHazardExhaustions() { return gExhaustions.load(std::memory_order_relaxed); }

bool registrySymmetricFences() { return !gAsymmetric; }

long registryBarrierCount() { return gBarriers.load(std::memory_order_relaxed); }

void registrySetUseRunner(RegistryUseRunner runner) { gRunner = runner; }

void* registryTake(int32_t h, HandleKind kind) {
    Slot* s = nullptr;
    void* p = nullptr;
    {
        std::lock_guard<RankedMutex> g(gLock);
        s = liveSlot(h);
        if (!s || (s->tag.load(std::memory_order_relaxed) & 0xff) != kind) return nullptr;
        p = s->ptr.load(std::memory_order_relaxed);
        removeLocked(h, s, nullptr, true);  // finished here, not by reclaim
    }
    // The calling thread's own pins do not count: it would wait for itself.
    ThreadUses* self = myUses();
    heavyBarrier();
    SpinWait wait("registryTake (a handle still pinned by another thread)");
    while (inUse(s, self)) wait.pause();
    {
        std::lock_guard<RankedMutex> g(gLock);
        recycleLocked(s);
    }
    registrySafePoint();  // derived handles revoked with it
    return p;
}

void registryWaitUnused(int32_t h) {
    if (h <= 0) return;
    Slot* s = slotAt(indexOf(h));
    if (!s) return;
    uint32_t t = s->tag.load(std::memory_order_seq_cst);
    if (t == 0 || (t >> 8) != genOf(h)) return;
    ThreadUses* self = myUses();
    heavyBarrier();
    SpinWait wait("registryWaitUnused (a handle still pinned by another thread)");
    while (inUse(s, self) && s->tag.load(std::memory_order_acquire) == t) wait.pause();
}
