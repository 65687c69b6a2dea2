/*
 * Lets one thread at a time change SDL while uses of the affected scopes stay out. A change or
 * exclusion takes the lock, raises its scopes' counts in gChanging, then waits for other threads'
 * uses to leave. The count must rise before the wait: a use counts itself first and checks
 * gChanging second, so one side sees the other. Thread-local flags let the changing thread's own
 * uses through.
 */
#include "core/Lifecycle.h"

#include <atomic>
#include <mutex>

#include "bridge/LockRank.h"
#include "bridge/Spin.h"

namespace {

RankedMutex gChangeLock{LockRank::kLifecycleChange, "lifecycle change"};
std::atomic<unsigned> gVideoEpoch{0};
thread_local bool tChanging = false;  // this thread holds the LifecycleChange
thread_local int tExcluding = 0;      // ScopeExclusions this thread holds

void waitForOtherUses(uint32_t scopes, const char* what) {
    // Pairs with the light barrier in SdlUse, so uses counted before it are visible to the loop
    // below.
    registry_detail::processBarrier();
    const registry_detail::ThreadUses* self = registry_detail::myUses();
    SpinWait wait(what);
    while (registry_detail::otherThreadsUseSdl(self, scopes)) wait.pause();
}

// The registry's way to run a destroy that calls SDL: inside a use of its
// scopes, or not now.
bool runInsideUse(uint32_t scopes, void (*fn)(void*), void* ctx) {
    SdlUse use(scopes);
    if (!use) return false;
    fn(ctx);
    return true;
}

const bool gRunnerSet = [] {
    registrySetUseRunner(runInsideUse);
    return true;
}();

}  // namespace

std::atomic<uint32_t> lifecycle_detail::gChanging{0};

// The use is already counted here, so a refused one must be taken back or the change would wait
// for it.
void SdlUse::refuseUnlessChanging() {
    if (tChanging || tExcluding > 0) return;
    held_ = false;
    leave();
}

LifecycleChange::LifecycleChange(uint32_t scopes) {
    (void)gRunnerSet;
    gChangeLock.lock();
    tChanging = true;
    units_ = registry_detail::scopeUnits(scopes);
    lifecycle_detail::gChanging.fetch_add(units_, std::memory_order_seq_cst);
    // Long users (the line input) watch the epoch and leave.
    if (scopes & kScopeVideo) gVideoEpoch.fetch_add(1);
    waitForOtherUses(scopes, "a start or stop of SDL (a call of that subsystem still running on another thread)");
    registryReclaimForChange(scopes);
}

LifecycleChange::~LifecycleChange() {
    tChanging = false;
    lifecycle_detail::gChanging.fetch_sub(units_, std::memory_order_seq_cst);
    gChangeLock.unlock();
}

ScopeExclusion::ScopeExclusion(uint32_t scopes, Wait wait) : units_(registry_detail::scopeUnits(scopes)) {
    if (!tChanging && tExcluding == 0) {
        if (wait == kTry) {
            // Leaves held_ false and the counts untouched, so end() has nothing to undo.
            if (!gChangeLock.try_lock()) return;
        } else {
            gChangeLock.lock();
        }
        ownsLock_ = true;
    }
    held_ = true;
    ++tExcluding;
    // Counts add up: an audio exclusion inside an audio change goes 1, 2, then back to 1, keeping
    // the scope closed.
    lifecycle_detail::gChanging.fetch_add(units_, std::memory_order_seq_cst);
    waitForOtherUses(scopes, "a stop of SDL's audio (a call of it still running on another thread)");
}

void ScopeExclusion::end() {
    if (!held_) return;
    held_ = false;
    lifecycle_detail::gChanging.fetch_sub(units_, std::memory_order_seq_cst);
    --tExcluding;
    if (ownsLock_) gChangeLock.unlock();
}

void assertChangeOrExclusionHeld() { gChangeLock.assertHeld(); }

bool insideLifecycleChange() { return tChanging; }

unsigned videoEpoch() { return gVideoEpoch.load(std::memory_order_acquire); }
