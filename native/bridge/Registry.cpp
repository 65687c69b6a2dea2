#include "Registry.h"

#include <sched.h>
#include <sys/mman.h>
#include <time.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace registry_detail {

// A slot's use word: the number of pins in the low bits, kDead once the
// handle is revoked, kClaimed once some thread has taken the right to finish
// the object (destroy it and free the slot). Exactly one thread moves it from
// kDead with no pins to kDead | kClaimed.
constexpr uint32_t kDead = 1u << 31;
constexpr uint32_t kClaimed = 1u << 30;
constexpr uint32_t kPinMask = kClaimed - 1;

struct Slot {
    // gen << 8 | kind while live, 0 once revoked or free.
    std::atomic<uint32_t> tag{0};
    std::atomic<uint32_t> uses{kDead | kClaimed};
    std::atomic<void*> ptr{nullptr};
    std::atomic<size_t> size{0};
    // Set when the slot is filled, stable while any real pin exists (the slot
    // is not refilled before its last pin leaves).
    Slot* ownerSlot = nullptr;
    int32_t ownerHandle = 0;
    RegistryDestroy destroy = nullptr;
    // The fields below are touched only under gLock.
    uint32_t gen = 0;     // generation of the current or last occupant
    void* key = nullptr;  // pointer the by-pointer index knows it by
    int32_t owner = 0;    // owner link still to unlink on removal
    bool interned = false;
};

}  // namespace registry_detail

using registry_detail::kClaimed;
using registry_detail::kDead;
using registry_detail::kPinMask;
using registry_detail::Slot;

namespace {

// handle = generation << kIndexBits | index; generation 1..kMaxGen keeps the
// handle positive and non-zero, and index 0 is never used.
constexpr int kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxGen = (1u << (31 - kIndexBits)) - 1;  // 2047
constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kChunkCount = (1u << kIndexBits) / kChunkSize;
// A freed slot is refilled only once this many others wait before it, so a
// slot comes back at most once every kMinQueue registrations and a handle can
// name another object only after kMinQueue * kMaxGen (about 2^30) of them.
constexpr size_t kDefaultMinQueue = size_t(1) << 19;
size_t kMinQueue = kDefaultMinQueue;  // smaller only in tests

std::atomic<Slot*> gChunks[kChunkCount];
std::mutex gLock;
uint32_t gNextFresh = 1;
std::deque<uint32_t> gFree;  // FIFO: a freed slot waits longest before reuse
std::map<std::pair<const void*, uint8_t>, int32_t> gByPtr;
std::unordered_multimap<int32_t, int32_t> gChildren;
int gLive[KIND_COUNT_];

inline uint32_t indexOf(int32_t h) { return static_cast<uint32_t>(h) & kIndexMask; }
inline uint32_t genOf(int32_t h) { return static_cast<uint32_t>(h) >> kIndexBits; }

Slot* slotAt(uint32_t index) {
    Slot* chunk = gChunks[index >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

uint32_t indexOfSlot(const Slot* s) {
    for (uint32_t c = 0; c < kChunkCount; c++) {
        Slot* chunk = gChunks[c].load(std::memory_order_acquire);
        if (chunk && s >= chunk && s < chunk + kChunkSize) return (c << kChunkBits) | uint32_t(s - chunk);
    }
    return 0;
}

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
    // Late pins of the previous occupant may still be counted here; they
    // leave by themselves, so only the state bits are cleared.
    s->uses.fetch_and(kPinMask, std::memory_order_acq_rel);
    s->tag.store((s->gen << 8) | kind, std::memory_order_release);
    gByPtr[{ptr, kind}] = h;
    if (owner) gChildren.emplace(owner, h);
    gLive[kind]++;
    return h;
}

// Destroys a slot's object (once the caller holds the claim) and queues the
// slot for reuse. Runs without gLock held: destroy functions may call SDL
// and the registry.
void finish(Slot* s) {
    RegistryDestroy fn = s->destroy;
    void* p = s->ptr.load(std::memory_order_relaxed);
    s->destroy = nullptr;
    if (fn != nullptr) fn(p);
    std::lock_guard<std::mutex> g(gLock);
    s->ptr.store(nullptr, std::memory_order_relaxed);
    s->size.store(0, std::memory_order_relaxed);
    if (uint32_t i = indexOfSlot(s)) gFree.push_back(i);
}

bool tryClaim(Slot* s) {
    uint32_t expected = kDead;
    return s->uses.compare_exchange_strong(expected, kDead | kClaimed, std::memory_order_acq_rel);
}

void revokeChildrenLocked(int32_t owner, std::vector<Slot*>& done);

// Under gLock: revokes h. Slots whose object can be finished at once (no pin)
// are appended to done, for the caller to finish after unlocking.
void removeLocked(int32_t h, Slot* s, RegistryDestroy destroy, std::vector<Slot*>* done) {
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
    revokeChildrenLocked(h, *done);
    s->uses.fetch_or(kDead, std::memory_order_seq_cst);
    if (done != nullptr && tryClaim(s)) done->push_back(s);
}

void revokeChildrenLocked(int32_t owner, std::vector<Slot*>& done) {
    std::vector<int32_t> kids;
    auto range = gChildren.equal_range(owner);
    for (auto c = range.first; c != range.second; ++c) kids.push_back(c->second);
    gChildren.erase(owner);
    for (int32_t k : kids) {
        Slot* s = liveSlot(k);
        if (s) {
            s->owner = 0;  // already unlinked above
            removeLocked(k, s, nullptr, &done);
        }
    }
}

void finishAll(const std::vector<Slot*>& done) {
    for (Slot* s : done) finish(s);
}

// Pins one slot for handle h if it is live and its kind is in mask.
Slot* pinOne(int32_t h, uint32_t mask, uint32_t* tagOut) {
    if (h <= 0) return nullptr;
    Slot* s = slotAt(indexOf(h));
    if (!s) return nullptr;
    uint32_t t = s->tag.load(std::memory_order_acquire);
    if (t == 0 || (t >> 8) != genOf(h) || !(mask & (1u << (t & 0xff)))) return nullptr;
    uint32_t old = s->uses.fetch_add(1, std::memory_order_seq_cst);
    if ((old & kDead) || s->tag.load(std::memory_order_seq_cst) != t) {
        uint32_t now = s->uses.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (now == kDead && tryClaim(s)) finish(s);
        return nullptr;
    }
    *tagOut = t;
    return s;
}

void unpinOne(Slot* s) {
    uint32_t now = s->uses.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (now == kDead && tryClaim(s)) finish(s);
}

}  // namespace

namespace registry_detail {

void unpinChain(Slot* s) {
    while (s != nullptr) {
        Slot* owner = s->ownerSlot;  // read before the slot may be refilled
        unpinOne(s);
        s = owner;
    }
}

}  // namespace registry_detail

bool registryPin(int32_t h, uint32_t kindMask, RegistryEntry* out, RegistryPin* pin) {
    uint32_t t = 0;
    Slot* s = pinOne(h, kindMask, &t);
    if (s == nullptr) return false;
    void* p = s->ptr.load(std::memory_order_acquire);
    size_t n = s->size.load(std::memory_order_acquire);
    // The owners must outlive the pin too (a format handle's surface).
    Slot* last = s;
    for (int32_t o = s->ownerHandle; o != 0; o = last->ownerHandle) {
        uint32_t ot = 0;
        Slot* os = pinOne(o, ~0u, &ot);
        if (os == nullptr) {
            // Release the part of the chain pinned so far, s up to last.
            for (Slot* c = s;;) {
                Slot* next = c->ownerSlot;
                bool end = c == last;
                unpinOne(c);
                if (end) break;
                c = next;
            }
            return false;
        }
        last = os;
    }
    out->ptr = p;
    out->size = n;
    out->kind = static_cast<HandleKind>(t & 0xff);
    pin->release();
    pin->slot_ = s;
    return true;
}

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
    std::vector<Slot*> done;
    {
        std::lock_guard<std::mutex> g(gLock);
        Slot* s = liveSlot(h);
        if (!s || (s->tag.load(std::memory_order_relaxed) & 0xff) != kind) return false;
        removeLocked(h, s, destroy, &done);
    }
    finishAll(done);
    return true;
}

void* registryTake(int32_t h, HandleKind kind) {
    Slot* s = nullptr;
    void* p = nullptr;
    std::vector<Slot*> done;
    {
        std::lock_guard<std::mutex> g(gLock);
        s = liveSlot(h);
        if (!s || (s->tag.load(std::memory_order_relaxed) & 0xff) != kind) return nullptr;
        p = s->ptr.load(std::memory_order_relaxed);
        // The taker's own use keeps anyone else from finishing the slot while
        // it waits; the slot is finished (without a destroy) below.
        s->uses.fetch_add(1, std::memory_order_seq_cst);
        removeLocked(h, s, nullptr, &done);
    }
    finishAll(done);
    unsigned round = 0;
    for (;;) {
        uint32_t expected = kDead | 1u;
        if (s->uses.compare_exchange_weak(expected, kDead | kClaimed, std::memory_order_acq_rel)) break;
        pause(round);
    }
    finish(s);
    return p;
}

void registryWaitUnused(int32_t h) {
    if (h <= 0) return;
    Slot* s = slotAt(indexOf(h));
    if (!s) return;
    uint32_t t = s->tag.load(std::memory_order_seq_cst);
    if (t == 0 || (t >> 8) != genOf(h)) return;
    unsigned round = 0;
    while ((s->uses.load(std::memory_order_seq_cst) & kPinMask) != 0 && s->tag.load(std::memory_order_seq_cst) == t)
        pause(round);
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
    std::vector<Slot*> done;
    {
        std::lock_guard<std::mutex> g(gLock);
        revokeChildrenLocked(owner, done);
    }
    finishAll(done);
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

void registrySetReuseDelayForTesting(size_t slots) {
    std::lock_guard<std::mutex> g(gLock);
    kMinQueue = slots == 0 ? kDefaultMinQueue : slots;
}

extern "C" int zuviRegistryLiveCount(int kind) {
    if (kind < 0 || kind >= KIND_COUNT_) return 0;
    return registryLiveCount(static_cast<HandleKind>(kind));
}
