// What the three units of the registry share (Registry.cpp: handles and the
// table; RegistryReclaim.cpp: hazards, retirement and reclaim;
// RegistrySdlUses.cpp: the waits for SDL uses). Nothing else includes this.
#pragma once

#include <cstdint>
#include <vector>

#include "bridge/LockRank.h"
#include "bridge/Registry.h"

namespace registry_detail {

// The table's lock: held only for a few map operations, never across a
// destroy function or an SDL call; innermost of the library's locks.
extern RankedMutex gLock;

// Under gLock: the live slot of h, or nullptr.
Slot* liveSlot(int32_t h);

// Under gLock: revokes h and every handle derived from it, and queues their
// slots (unless keep: the caller finishes h itself) to be finished once unused.
void removeLocked(int32_t h, Slot* s, RegistryDestroy destroy, bool keep = false);

// Under gLock: queues a finished slot for reuse.
void recycleLocked(Slot* s);

// Under gLock (RegistryReclaim.cpp): s waits to be finished.
void queuePendingLocked(Slot* s, uint8_t kind);

// The list of every thread's uses (RegistryReclaim.cpp).
extern std::atomic<ThreadUses*> gThreads;

// A thread seen inside an SDL use by a free (RegistrySdlUses.cpp).
struct SectionWait {
    const ThreadUses* thread;
    uint32_t left;  // its sdlLeft when it was seen inside a use
};

// After a barrier that followed the revocation: the threads inside an SDL use
// of the scopes in which section kinds are used without a pin (video).
void noteSectionThreads(std::vector<SectionWait>* out);

// Whether the use a thread was noted in is still going on.
bool stillInside(const SectionWait& w);

// Runs fn(ctx) inside an SDL use of scopes (the gate's runner); false when
// the use is refused.
bool runInsideUse(uint32_t scopes, void (*fn)(void*), void* ctx);

}  // namespace registry_detail
