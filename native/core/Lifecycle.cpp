#include "core/Lifecycle.h"

#include <atomic>
#include <mutex>

#include "bridge/LockRank.h"
#include "bridge/Spin.h"

namespace {

RankedMutex gChangeLock{LockRank::kLifecycleChange, "lifecycle change"};
std::atomic<unsigned> gVideoEpoch{0};
thread_local bool tChanging = false;  // this thread holds the LifecycleChange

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

void SdlUse::refuseUnlessChanging() {
    if (tChanging) return;
    held_ = false;
    leave();
}

LifecycleChange::LifecycleChange(uint32_t scopes) {
    (void)gRunnerSet;
    gChangeLock.lock();
    tChanging = true;
    lifecycle_detail::gChanging.store(scopes, std::memory_order_seq_cst);
    // Long users (the line input) watch the epoch and leave.
    if (scopes & kScopeVideo) gVideoEpoch.fetch_add(1);
    registry_detail::processBarrier();
    const registry_detail::ThreadUses* self = registry_detail::myUses();
    SpinWait wait("a start or stop of SDL (a call of that subsystem still running on another thread)");
    while (registry_detail::otherThreadsUseSdl(self, scopes)) wait.pause();
    registryReclaimForChange(scopes);
}

LifecycleChange::~LifecycleChange() {
    tChanging = false;
    lifecycle_detail::gChanging.store(0, std::memory_order_seq_cst);
    gChangeLock.unlock();
}

bool insideLifecycleChange() { return tChanging; }

unsigned videoEpoch() { return gVideoEpoch.load(std::memory_order_acquire); }
