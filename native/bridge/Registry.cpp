#include "bridge/Registry.h"

#include <linux/membarrier.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <time.h>

#include <atomic>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace registry_detail;

namespace {

// A freed slot is refilled only once this many others wait before it, so a
// slot comes back at most once every kMinQueue registrations and a handle can
// name another object only after kMinQueue * kMaxGen (about 2^30) of them.
constexpr size_t kDefaultMinQueue = size_t(1) << 19;
size_t kMinQueue = kDefaultMinQueue;  // smaller only in tests

std::mutex gLock;
uint32_t gNextFresh = 1;
std::deque<uint32_t> gFree;  // FIFO: a freed slot waits longest before reuse
std::map<std::pair<const void*, uint8_t>, int32_t> gByPtr;
std::unordered_multimap<int32_t, int32_t> gChildren;
int gLive[KIND_COUNT_];

void pause(unsigned& round) {
    if (++round < 64) return;
    if (round < 256) {
        sched_yield();
        return;
    }
    struct timespec ts = {0, 100000};  // 0.1 ms
    nanosleep(&ts, nullptr);
}

// Under gLock. Finds a slot to use, or returns 0 when none is left.
uint32_t claimIndex() {
    if (gFree.size() > kMinQueue || (gNextFresh > kIndexMask && !gFree.empty())) {
        uint32_t i = gFree.front();
        gFree.pop_front();
        return i;
    }
    if (gNextFresh > kIndexMask) return 0;
    uint32_t i = gNextFresh;
    uint32_t c = i >> kChunkBits;
    if (!gChunks[c].load(std::memory_order_relaxed)) {
        // Mapped memory of its own: the table grows to kMinQueue slots and
        // more in a program that keeps allocating, and is never given back
        // (a stale pin may still touch a slot).
        void* mem = mmap(nullptr, sizeof(Slot) * kChunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) return 0;
        Slot* chunk = new (mem) Slot[kChunkSize];
        gChunks[c].store(chunk, std::memory_order_release);
    }
    ++gNextFresh;
    return i;
}

// Under gLock: the live slot of h, or nullptr.
Slot* liveSlot(int32_t h) {
    if (h <= 0) return nullptr;
    Slot* s = slotAt(indexOf(h));
    if (!s) return nullptr;
    uint32_t t = s->tag.load(std::memory_order_relaxed);
    if (t == 0 || (t >> 8) != genOf(h)) return nullptr;
    return s;
}

int32_t addLocked(HandleKind kind, void* ptr, size_t size, int32_t owner, bool interned) {
    if (kind == KIND_NONE || kind >= KIND_COUNT_) return 0;
    uint32_t i = claimIndex();
    if (i == 0) return 0;
    Slot* s = slotAt(i);
    s->index = i;
    s->gen = s->gen >= kMaxGen ? 1 : s->gen + 1;
    int32_t h = static_cast<int32_t>((s->gen << kIndexBits) | i);
    s->owner = owner;
    s->ownerHandle = owner;
    s->ownerSlot = owner ? slotAt(indexOf(owner)) : nullptr;
    s->destroy = nullptr;
    s->interned = interned;
    s->key = ptr;
    s->ptr.store(ptr, std::memory_order_relaxed);
    s->size.store(size, std::memory_order_relaxed);
    s->tag.store((s->gen << 8) | kind, std::memory_order_release);
    gByPtr[{ptr, kind}] = h;
    if (owner) gChildren.emplace(owner, h);
    gLive[kind]++;
    return h;
}

// Destroys a slot's object and queues the slot for reuse, once no thread
// uses it. Runs without gLock held: destroy functions may call SDL and the
// registry.
void finish(Slot* s) {
    RegistryDestroy fn = s->destroy;
    void* p = s->ptr.load(std::memory_order_relaxed);
    s->destroy = nullptr;
    if (fn != nullptr) fn(p);
    std::lock_guard<std::mutex> g(gLock);
    s->ptr.store(nullptr, std::memory_order_relaxed);
    s->size.store(0, std::memory_order_relaxed);
    if (s->index != 0) gFree.push_back(s->index);
}

// ---- Who uses what -----------------------------------------------------------
//
// A pin writes the slot into one of its thread's hazard entries, then reads
// the slot's tag again; a free revokes the tag, then reads every thread's
// entries. The two sides need a full barrier between their write and their
// read. Pins are the hot path, so the barrier is put on the freeing side
// only: membarrier() makes every thread of the process run one, and pins
// need just a compiler barrier. Where the kernel refuses membarrier, both
// sides use an ordinary full fence.


long membarrierCall(int cmd) { return syscall(__NR_membarrier, cmd, 0, 0); }

const bool gBarrierReady = [] {
    long cmds = membarrierCall(MEMBARRIER_CMD_QUERY);
    gAsymmetric = cmds > 0 && (cmds & MEMBARRIER_CMD_PRIVATE_EXPEDITED) &&
                  membarrierCall(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
    return true;
}();


void heavyBarrier() {
    if (!gAsymmetric || membarrierCall(MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0)
        std::atomic_thread_fence(std::memory_order_seq_cst);
}


// Gives the thread's entries back when it ends, for a later thread.
struct UsesReturner {
    ~UsesReturner() {
        if (tUses != nullptr) {
            tUses->busy = 0;
            tUses->taken.store(false, std::memory_order_release);
            tUses = nullptr;
        }
    }
};
thread_local UsesReturner tReturner;

}  // namespace

namespace registry_detail {

std::atomic<Slot*> gChunks[kChunkCount];
bool gAsymmetric = false;
std::atomic<ThreadUses*> gThreads{nullptr};
__thread ThreadUses* tUses __attribute__((tls_model("initial-exec"))) = nullptr;
std::atomic<int> gPendingCount{0};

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

}  // namespace registry_detail

namespace {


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

// A thread seen inside an SdlUse by a free.
struct SectionWait {
    const ThreadUses* thread;
    uint32_t left;  // its sdlLeft when it was seen inside a use
};

// Revoked slots that some thread may still use. For kinds looked up without
// a pin inside an SdlUse (kSectionKinds), also the threads that were inside
// one after the revocation, noted at the first look.
struct Pending {
    Slot* slot;
    bool sections;      // of a kind in kSectionKinds
    bool noted = false; // waits below noted (after a barrier that followed the revocation)
    std::vector<SectionWait> waits;
};
std::vector<Pending> gPending;  // under gLock

// Notes, once, which threads are inside an SdlUse now. Call after
// heavyBarrier(): a use that began later cannot have found the revoked handle.
void noteSections(Pending& p) {
    if (!p.sections || p.noted) return;
    p.noted = true;
    for (ThreadUses* t = gThreads.load(std::memory_order_acquire); t != nullptr; t = t->next) {
        // sdlLeft first: a use that began after the first read is waited for
        // too (harmless: it cannot have found the revoked handle), and no use
        // under way at the first read can be missed.
        uint32_t left = t->sdlLeft.load(std::memory_order_acquire);
        if (t->sdlUses.load(std::memory_order_acquire) != 0) p.waits.push_back({t, left});
    }
}

// Whether the use a thread was noted in is still going on.
bool stillInside(const SectionWait& w) {
    if (w.thread->sdlUses.load(std::memory_order_acquire) == 0) return false;
    return w.thread->sdlLeft.load(std::memory_order_acquire) == w.left;
}

bool stillUsed(Pending& p) {
    if (inUse(p.slot, nullptr)) return true;
    noteSections(p);
    for (const SectionWait& w : p.waits)
        if (stillInside(w)) return true;
    return false;
}

// Finishes every revoked slot that no thread uses any longer. Slots still in
// use stay pending; whoever releases a pin while some are pending runs this
// again, so the last user finishes the object.
}  // namespace

void registry_detail::reclaim() {
    std::vector<Pending> candidates;
    {
        std::lock_guard<std::mutex> g(gLock);
        if (gPending.empty()) return;
        candidates.swap(gPending);
        gPendingCount.store(0, std::memory_order_relaxed);
    }
    heavyBarrier();
    std::vector<Slot*> ready;
    std::vector<Pending> kept;
    for (Pending& p : candidates) {
        if (stillUsed(p)) kept.push_back(std::move(p));
        else ready.push_back(p.slot);
    }
    if (!kept.empty()) {
        std::vector<Slot*> keptSlots;
        for (const Pending& p : kept) keptSlots.push_back(p.slot);
        {
            std::lock_guard<std::mutex> g(gLock);
            for (Pending& p : kept) gPending.push_back(std::move(p));
            gPendingCount.store(static_cast<int>(gPending.size()), std::memory_order_relaxed);
        }
        // A user that left between the scan and the count above may have read
        // the count as 0; look once more, after making the count visible.
        heavyBarrier();
        std::lock_guard<std::mutex> g(gLock);
        for (Slot* s : keptSlots) {
            auto it = std::find_if(gPending.begin(), gPending.end(), [s](const Pending& p) { return p.slot == s; });
            if (it == gPending.end()) continue;  // another thread took it
            if (stillUsed(*it)) continue;
            gPending.erase(it);
            ready.push_back(s);
        }
        gPendingCount.store(static_cast<int>(gPending.size()), std::memory_order_relaxed);
    }
    for (Slot* s : ready) finish(s);
}

namespace {

void revokeChildrenLocked(int32_t owner);

// Under gLock: revokes h and queues its slot (unless keep) to be finished
// once unused.
void removeLocked(int32_t h, Slot* s, RegistryDestroy destroy, bool keep = false) {
    uint32_t t = s->tag.load(std::memory_order_relaxed);
    uint8_t kind = static_cast<uint8_t>(t & 0xff);
    void* p = s->key;
    s->destroy = destroy;
    s->tag.store(0, std::memory_order_seq_cst);
    auto it = gByPtr.find({p, kind});
    if (it != gByPtr.end() && it->second == h) gByPtr.erase(it);
    if (s->owner) {
        auto range = gChildren.equal_range(s->owner);
        for (auto c = range.first; c != range.second; ++c) {
            if (c->second == h) {
                gChildren.erase(c);
                break;
            }
        }
    }
    s->owner = 0;
    gLive[kind]--;
    revokeChildrenLocked(h);
    if (!keep) {
        gPending.push_back(Pending{s, (kSectionKinds & (1u << kind)) != 0, false, {}});
        gPendingCount.store(static_cast<int>(gPending.size()), std::memory_order_relaxed);
    }
}

void revokeChildrenLocked(int32_t owner) {
    std::vector<int32_t> kids;
    auto range = gChildren.equal_range(owner);
    for (auto c = range.first; c != range.second; ++c) kids.push_back(c->second);
    gChildren.erase(owner);
    for (int32_t k : kids) {
        Slot* s = liveSlot(k);
        if (s) {
            s->owner = 0;  // already unlinked above
            removeLocked(k, s, nullptr);
        }
    }
}

}  // namespace

namespace registry_detail {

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

int32_t registryAdd(HandleKind kind, void* ptr, size_t size, int32_t owner) {
    std::lock_guard<std::mutex> g(gLock);
    if (owner && !liveSlot(owner)) return 0;
    return addLocked(kind, ptr, size, owner, false);
}

int32_t registryIntern(HandleKind kind, void* ptr, size_t size, int32_t owner) {
    std::lock_guard<std::mutex> g(gLock);
    auto it = gByPtr.find({ptr, static_cast<uint8_t>(kind)});
    if (it != gByPtr.end() && liveSlot(it->second)) return it->second;
    if (owner && !liveSlot(owner)) return 0;
    return addLocked(kind, ptr, size, owner, true);
}

bool registryLookup(int32_t h, uint32_t kindMask, RegistryEntry* out) {
    if (h <= 0) return false;
    Slot* s = slotAt(indexOf(h));
    if (!s) return false;
    uint32_t t = s->tag.load(std::memory_order_acquire);
    if (t == 0 || (t >> 8) != genOf(h) || !(kindMask & (1u << (t & 0xff)))) return false;
    void* p = s->ptr.load(std::memory_order_acquire);
    size_t n = s->size.load(std::memory_order_acquire);
    // A concurrent take and re-add changes the tag; read it again.
    if (s->tag.load(std::memory_order_acquire) != t) return false;
    out->ptr = p;
    out->size = n;
    out->kind = static_cast<HandleKind>(t & 0xff);
    return true;
}

void* registryGet(int32_t h, HandleKind kind) {
    RegistryEntry e;
    return registryLookup(h, kindBit(kind), &e) ? e.ptr : nullptr;
}

bool registryUpdate(int32_t h, HandleKind kind, void* ptr, size_t size) {
    if (h <= 0) return false;
    Slot* s = slotAt(indexOf(h));
    if (!s) return false;
    uint32_t t = s->tag.load(std::memory_order_acquire);
    if (t == 0 || (t >> 8) != genOf(h) || (t & 0xff) != kind) return false;
    s->ptr.store(ptr, std::memory_order_release);
    s->size.store(size, std::memory_order_release);
    return s->tag.load(std::memory_order_acquire) == t;
}

bool registryRetire(int32_t h, HandleKind kind, RegistryDestroy destroy) {
    {
        std::lock_guard<std::mutex> g(gLock);
        Slot* s = liveSlot(h);
        if (!s || (s->tag.load(std::memory_order_relaxed) & 0xff) != kind) return false;
        removeLocked(h, s, destroy);
    }
    reclaim();
    return true;
}

void* registryTake(int32_t h, HandleKind kind) {
    Slot* s = nullptr;
    void* p = nullptr;
    {
        std::lock_guard<std::mutex> g(gLock);
        s = liveSlot(h);
        if (!s || (s->tag.load(std::memory_order_relaxed) & 0xff) != kind) return nullptr;
        p = s->ptr.load(std::memory_order_relaxed);
        removeLocked(h, s, nullptr, true);  // finished here, not by reclaim
    }
    // The calling thread's own pins do not count: it would wait for itself.
    ThreadUses* self = myUses();
    heavyBarrier();
    unsigned round = 0;
    while (inUse(s, self)) pause(round);
    finish(s);
    reclaim();  // derived handles revoked with it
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
    unsigned round = 0;
    while (inUse(s, self) && s->tag.load(std::memory_order_acquire) == t) pause(round);
}

int32_t registryFind(HandleKind kind, const void* ptr) {
    std::lock_guard<std::mutex> g(gLock);
    auto it = gByPtr.find({ptr, static_cast<uint8_t>(kind)});
    return it == gByPtr.end() ? 0 : it->second;
}

int32_t registryFindAny(const void* ptr) {
    if (!ptr) return 0;
    std::lock_guard<std::mutex> g(gLock);
    auto it = gByPtr.lower_bound({ptr, 0});
    return (it != gByPtr.end() && it->first.first == ptr) ? it->second : 0;
}

void registryRevokeChildren(int32_t owner) {
    {
        std::lock_guard<std::mutex> g(gLock);
        revokeChildrenLocked(owner);
    }
    reclaim();
}

void registryForEach(HandleKind kind, void (*fn)(int32_t, void*, void*), void* ctx) {
    std::lock_guard<std::mutex> g(gLock);
    for (auto& e : gByPtr) {
        if (e.first.second == kind) fn(e.second, const_cast<void*>(e.first.first), ctx);
    }
}

int registryLiveCount(HandleKind kind) {
    std::lock_guard<std::mutex> g(gLock);
    if (kind == KIND_NONE) {
        int n = 0;
        for (int v : gLive) n += v;
        return n;
    }
    return kind < KIND_COUNT_ ? gLive[kind] : 0;
}

void registry_detail::processBarrier() { heavyBarrier(); }

bool registry_detail::otherThreadsUseSdl(const ThreadUses* self) {
    for (ThreadUses* t = gThreads.load(std::memory_order_acquire); t != nullptr; t = t->next)
        if (t != self && t->sdlUses.load(std::memory_order_acquire) != 0) return true;
    return false;
}

void registrySetReuseDelayForTesting(size_t slots) {
    std::lock_guard<std::mutex> g(gLock);
    kMinQueue = slots == 0 ? kDefaultMinQueue : slots;
}

extern "C" int zuviRegistryLiveCount(int kind) {
    if (kind < 0 || kind >= KIND_COUNT_) return 0;
    return registryLiveCount(static_cast<HandleKind>(kind));
}
