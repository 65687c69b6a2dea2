// The registry's waits for threads inside SDL uses (core/Lifecycle.h keeps
// the counts; this side only reads them).
//
// Surfaces (kSectionKinds) are looked up inside a video use with one read of
// the tag and no pin. Their free waits, without blocking, for every thread
// that was inside a video use when the handle went: the first look at a
// pending surface notes those threads with their count of ended outermost
// uses (sdlLeft), and the surface is finished once each has left that use
// (a later use cannot have found the revoked handle).
#include "bridge/Registry.h"
#include "bridge/RegistryInternal.h"

namespace registry_detail {

void noteSectionThreads(std::vector<SectionWait>* out) {
    constexpr uint32_t kSectionScopes = scopeFields(kScopeVideo);
    for (ThreadUses* t = gThreads.load(std::memory_order_acquire); t != nullptr; t = t->next) {
        // sdlLeft first: a use that began after the first read is waited for
        // too (harmless: it cannot have found the revoked handle), and no use
        // under way at the first read can be missed.
        uint32_t left = t->sdlLeft.load(std::memory_order_acquire);
        if (t->sdlUses.load(std::memory_order_acquire) & kSectionScopes) out->push_back({t, left});
    }
}

bool stillInside(const SectionWait& w) {
    if (w.thread->sdlUses.load(std::memory_order_acquire) == 0) return false;
    return w.thread->sdlLeft.load(std::memory_order_acquire) == w.left;
}

bool otherThreadsUseSdl(const ThreadUses* self, uint32_t scopes) {
    const uint32_t fields = scopeFields(scopes);
    for (ThreadUses* t = gThreads.load(std::memory_order_acquire); t != nullptr; t = t->next)
        if (t != self && (t->sdlUses.load(std::memory_order_acquire) & fields) != 0) return true;
    return false;
}

}  // namespace registry_detail
