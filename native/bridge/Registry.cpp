// The registry's table: slots, handles, the by-pointer index and owner links.
// Retirement, reclaim and hazards are in RegistryReclaim.cpp; the waits for
// SDL uses in RegistrySdlUses.cpp.
#include "bridge/Registry.h"

#include <sys/mman.h>

#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/RegistryInternal.h"

using namespace registry_detail;

namespace {

// A freed slot is refilled only once this many others wait before it, so a
// slot comes back at most once every kMinQueue registrations and a handle can
// name another object only after kMinQueue * kMaxGen (about 2^30) of them.
constexpr size_t kDefaultMinQueue = size_t(1) << 19;
size_t kMinQueue = kDefaultMinQueue;  // smaller only in tests

uint32_t gNextFresh = 1;
std::deque<uint32_t> gFree;  // FIFO: a freed slot waits longest before reuse
// Keyed by registered pointer and kind, so one address can carry a handle for each of several
// kinds.
std::map<std::pair<const void*, uint8_t>, int32_t> gByPtr;
// Owner handle to the handle of each object derived from it; one entry per child.
std::unordered_multimap<int32_t, int32_t> gChildren;
int gLive[KIND_COUNT_];

// Under gLock. Finds a slot to use, or returns 0 when none is left.
uint32_t claimIndex() {
    // Fresh indices are preferred until the queue is longer than kMinQueue. Once all fresh ones
    // are used up, the oldest freed slot is taken however short the queue is.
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
        // gNextFresh has not moved yet, so a later registration tries the same index again.
        if (mem == MAP_FAILED) return 0;
        Slot* chunk = new (mem) Slot[kChunkSize];
        // Release pairs with the acquire in slotAt: a lock-free reader that sees the chunk also
        // sees its constructed slots.
        gChunks[c].store(chunk, std::memory_order_release);
    }
    ++gNextFresh;
    return i;
}

int32_t addLocked(HandleKind kind, void* ptr, size_t size, int32_t owner, bool interned) {
    // Kinds stay below 32 because lookups test them as a bit of a 32-bit mask.
    if (kind == KIND_NONE || kind >= KIND_COUNT_) return 0;
    uint32_t i = claimIndex();
    if (i == 0) return 0;
    Slot* s = slotAt(i);
    s->index = i;
    // Generation 0 is skipped on wrap, which keeps handles and live tags non-zero. Slot 1 in
    // generation 1 gives handle (1 << 20) | 1 = 1048577, and with KIND_EVENT the tag (1 << 8) | 2
    // = 258.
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
    // Stored last, with release: a reader that acquires this tag also sees the pointer, size and
    // owner fields written above.
    s->tag.store((s->gen << 8) | kind, std::memory_order_release);
    // Registering the same pair again makes the index name the newer handle.
    gByPtr[{ptr, kind}] = h;
    if (owner) gChildren.emplace(owner, h);
    gLive[kind]++;
    return h;
}

void revokeChildrenLocked(int32_t owner) {
    std::vector<int32_t> kids;
    auto range = gChildren.equal_range(owner);
    // Copied first, because removeLocked recurses into each child's own children and erases from
    // gChildren, which could invalidate these iterators.
    for (auto c = range.first; c != range.second; ++c) kids.push_back(c->second);
    gChildren.erase(owner);
    for (int32_t k : kids) {
        Slot* s = liveSlot(k);
        if (s) {
            s->owner = 0;  // already unlinked above
            // Children get no destroy function: revoking them ends their handles, while their
            // memory is left to whoever owns it.
            removeLocked(k, s, nullptr);
        }
    }
}

}  // namespace

namespace registry_detail {

std::atomic<Slot*> gChunks[kChunkCount];
RankedMutex gLock{LockRank::kRegistry, "registry"};

// Needs gLock for the answer to stay true; the relaxed load relies on the lock for ordering. Zero,
// negative and stale handles give nullptr.
Slot* liveSlot(int32_t h) {
    if (h <= 0) return nullptr;
    Slot* s = slotAt(indexOf(h));
    if (!s) return nullptr;
    uint32_t t = s->tag.load(std::memory_order_relaxed);
    if (t == 0 || (t >> 8) != genOf(h)) return nullptr;
    return s;
}

// h must be live, since the kind is read from its tag. With keep true the slot is not queued, and
// finishing it is left to the caller.
void removeLocked(int32_t h, Slot* s, RegistryDestroy destroy, bool keep) {
    gLock.assertHeld();
    uint32_t t = s->tag.load(std::memory_order_relaxed);
    uint8_t kind = static_cast<uint8_t>(t & 0xff);
    // The index knows the object by key; ptr may have been changed since by registryUpdate.
    void* p = s->key;
    s->destroy = destroy;
    // From here new lookups fail. pinOne publishes its hazard entry and then reads the tag again,
    // so a racing pin either sees this 0 or leaves an entry for the freeing side to find.
    s->tag.store(0, std::memory_order_seq_cst);
    auto it = gByPtr.find({p, kind});
    // A newer registration of the same pair may have replaced the entry, which must then stay.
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
    // Only the link for unlinking is cleared; ownerHandle and ownerSlot stay as they are for
    // threads still using the slot.
    s->owner = 0;
    gLive[kind]--;
    revokeChildrenLocked(h);
    if (!keep) queuePendingLocked(s, kind);
}

// The generation is kept, so the next occupant of this slot gets a different handle. Call it only
// when no thread can still use the object.
void recycleLocked(Slot* s) {
    gLock.assertHeld();
    s->ptr.store(nullptr, std::memory_order_relaxed);
    s->size.store(0, std::memory_order_relaxed);
    if (s->index != 0) gFree.push_back(s->index);
}

}  // namespace registry_detail

int32_t registryAdd(HandleKind kind, void* ptr, size_t size, int32_t owner) {
    std::lock_guard<RankedMutex> g(gLock);
    // Checked under the same lock that links the child, so the owner cannot be revoked in between.
    if (owner && !liveSlot(owner)) return 0;
    return addLocked(kind, ptr, size, owner, false);
}

int32_t registryIntern(HandleKind kind, void* ptr, size_t size, int32_t owner) {
    std::lock_guard<RankedMutex> g(gLock);
    auto it = gByPtr.find({ptr, static_cast<uint8_t>(kind)});
    // The live handle is returned unchanged; the size and owner passed now are ignored.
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

int32_t registryFind(HandleKind kind, const void* ptr) {
    std::lock_guard<RankedMutex> g(gLock);
    auto it = gByPtr.find({ptr, static_cast<uint8_t>(kind)});
    return it == gByPtr.end() ? 0 : it->second;
}

int32_t registryFindAny(const void* ptr) {
    if (!ptr) return 0;
    std::lock_guard<RankedMutex> g(gLock);
    // Kind 0 is never registered, so this finds the lowest kind at ptr: with kinds 7 and 9 there,
    // the handle of kind 7.
    auto it = gByPtr.lower_bound({ptr, 0});
    return (it != gByPtr.end() && it->first.first == ptr) ? it->second : 0;
}

void registryRevokeChildren(int32_t owner) {
    {
        std::lock_guard<RankedMutex> g(gLock);
        revokeChildrenLocked(owner);
    }
    // Called after the lock is dropped, because a thread holding a library lock may not run
    // destroy functions.
    registrySafePoint();
}

void registryForEach(HandleKind kind, void (*fn)(int32_t, void*, void*), void* ctx) {
    std::lock_guard<RankedMutex> g(gLock);
    for (auto& e : gByPtr) {
        // Passes the pointer given at registration, not one set later by registryUpdate.
        if (e.first.second == kind) fn(e.second, const_cast<void*>(e.first.first), ctx);
    }
}

int registryLiveCount(HandleKind kind) {
    std::lock_guard<RankedMutex> g(gLock);
    if (kind == KIND_NONE) {
        int n = 0;
        // Revoked objects still waiting to be destroyed are not counted, as removeLocked has
        // already subtracted them.
        for (int v : gLive) n += v;
        return n;
    }
    return kind < KIND_COUNT_ ? gLive[kind] : 0;
}

void registrySetReuseDelayForTesting(size_t slots) {
    std::lock_guard<RankedMutex> g(gLock);
    kMinQueue = slots == 0 ? kDefaultMinQueue : slots;
}

size_t registryFreeSlotsForTesting() {
    std::lock_guard<RankedMutex> g(gLock);
    return gFree.size();
}

extern "C" int zuviRegistryLiveCount(int kind) {
    // Checked before the cast, since a caller from outside can pass an int that fits no
    // HandleKind.
    if (kind < 0 || kind >= KIND_COUNT_) return 0;
    return registryLiveCount(static_cast<HandleKind>(kind));
}
