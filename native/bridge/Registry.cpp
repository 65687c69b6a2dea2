#include "Registry.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// handle = generation << kIndexBits | index; generation 1..kMaxGen keeps the
// handle positive and non-zero, and index 0 is never used.
constexpr int kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxGen = (1u << (31 - kIndexBits)) - 1;  // 2047
constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kChunkCount = (1u << kIndexBits) / kChunkSize;

struct Slot {
    // gen << 8 | kind while live, 0 while free.
    std::atomic<uint32_t> tag{0};
    std::atomic<void*> ptr{nullptr};
    std::atomic<size_t> size{0};
    // The fields below are touched only under gLock.
    uint32_t gen = 0;  // generation of the current or last occupant
    void* key = nullptr;  // pointer the by-pointer index knows it by
    int32_t owner = 0;
    bool interned = false;
};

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

// Under gLock. Finds a slot to use, or returns 0 when none is left.
uint32_t claimIndex() {
    if (!gFree.empty()) {
        uint32_t i = gFree.front();
        gFree.pop_front();
        return i;
    }
    if (gNextFresh > kIndexMask) return 0;
    uint32_t i = gNextFresh;
    uint32_t c = i >> kChunkBits;
    if (!gChunks[c].load(std::memory_order_relaxed)) {
        Slot* chunk = new (std::nothrow) Slot[kChunkSize];
        if (!chunk) return 0;
        gChunks[c].store(chunk, std::memory_order_release);
    }
    ++gNextFresh;
    return i;
}

int32_t addLocked(HandleKind kind, void* ptr, size_t size, int32_t owner, bool interned) {
    if (kind == KIND_NONE || kind >= KIND_COUNT_) return 0;
    uint32_t i = claimIndex();
    if (i == 0) return 0;
    Slot* s = slotAt(i);
    s->gen += 1;
    int32_t h = static_cast<int32_t>((s->gen << kIndexBits) | i);
    s->owner = owner;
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

// Under gLock: the live slot of h, or nullptr.
Slot* liveSlot(int32_t h) {
    if (h <= 0) return nullptr;
    Slot* s = slotAt(indexOf(h));
    if (!s) return nullptr;
    uint32_t t = s->tag.load(std::memory_order_relaxed);
    if (t == 0 || (t >> 8) != genOf(h)) return nullptr;
    return s;
}

void revokeChildrenLocked(int32_t owner);

void removeLocked(int32_t h, Slot* s) {
    uint32_t t = s->tag.load(std::memory_order_relaxed);
    uint8_t kind = static_cast<uint8_t>(t & 0xff);
    void* p = s->key;
    s->tag.store(0, std::memory_order_release);
    s->ptr.store(nullptr, std::memory_order_relaxed);
    s->size.store(0, std::memory_order_relaxed);
    auto it = gByPtr.find({p, kind});
    if (it != gByPtr.end() && it->second == h) gByPtr.erase(it);
    if (s->owner) {
        auto range = gChildren.equal_range(s->owner);
        for (auto c = range.first; c != range.second; ++c) {
            if (c->second == h) { gChildren.erase(c); break; }
        }
    }
    s->owner = 0;
    gLive[kind]--;
    revokeChildrenLocked(h);
    uint32_t i = indexOf(h);
    if (s->gen < kMaxGen) gFree.push_back(i);  // else retired for good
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
            removeLocked(k, s);
        }
    }
}

}  // namespace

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

void* registryTake(int32_t h, HandleKind kind) {
    std::lock_guard<std::mutex> g(gLock);
    Slot* s = liveSlot(h);
    if (!s || (s->tag.load(std::memory_order_relaxed) & 0xff) != kind) return nullptr;
    void* p = s->ptr.load(std::memory_order_relaxed);
    removeLocked(h, s);
    return p;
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
    std::lock_guard<std::mutex> g(gLock);
    revokeChildrenLocked(owner);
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

extern "C" int zuviRegistryLiveCount(int kind) {
    if (kind < 0 || kind >= KIND_COUNT_) return 0;
    return registryLiveCount(static_cast<HandleKind>(kind));
}
