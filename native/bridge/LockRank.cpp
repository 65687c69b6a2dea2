/*
 * Tracks, per thread, which RankedMutex locks are held. RankedMutex calls acquired() before it
 * blocks in lock(), or after a successful try_lock(), and released() just before unlocking. Debug
 * builds search a small thread-local stack on these calls and abort through fail() on a violation.
 * With NDEBUG just the counter remains, so the order checks and assertions do nothing.
 */
#include "bridge/LockRank.h"

#include <cstdio>
#include <cstdlib>

namespace {

thread_local int tHeld = 0;

#ifndef NDEBUG
struct Held {
    LockRank rank;
    const char* name;
    const void* lock;
};
constexpr int kMaxHeld = 16;
thread_local Held tStack[kMaxHeld];

// An empty a drops its leading space and a null b drops the "while holding" part, so one format
// serves each caller.
[[noreturn]] void fail(const char* what, const char* a, const char* b) {
    fprintf(stderr, "zuvi: lock order: %s%s%s%s%s\n", what, a[0] != '\0' ? " " : "", a, b ? " while holding " : "",
            b ? b : "");
    fflush(stderr);
    abort();
}
#endif

}  // namespace

namespace lockrank {

int heldCount() { return tHeld; }

void acquired(LockRank rank, const char* name, const void* lock, bool checkOrder) {
#ifndef NDEBUG
    for (int i = 0; i < tHeld && i < kMaxHeld; i++) {
        if (tStack[i].lock == lock) fail("taking again", name, tStack[i].name);
        // Equal ranks fail too: holding rank 40, a thread may take 90, but not 40 or 30.
        if (checkOrder && static_cast<int>(tStack[i].rank) >= static_cast<int>(rank))
            fail("taking", name, tStack[i].name);
    }
    if (tHeld < kMaxHeld) tStack[tHeld] = Held{rank, name, lock};
#else
    (void)rank;
    (void)name;
    (void)lock;
    (void)checkOrder;
#endif
    ++tHeld;
}

void released(const void* lock, const char* name) {
#ifndef NDEBUG
    int at = -1;
    for (int i = 0; i < tHeld && i < kMaxHeld; i++)
        if (tStack[i].lock == lock) at = i;
    if (at < 0) fail("releasing a lock this thread does not hold:", name, nullptr);
    // Locks may be released in any order: with A, B, C held, releasing B closes the gap and leaves
    // A, C.
    for (int i = at; i + 1 < tHeld && i + 1 < kMaxHeld; i++) tStack[i] = tStack[i + 1];
#else
    (void)lock;
    (void)name;
#endif
    --tHeld;
}

bool holds(const void* lock) {
#ifndef NDEBUG
    for (int i = 0; i < tHeld && i < kMaxHeld; i++)
        if (tStack[i].lock == lock) return true;
    return false;
#else
    (void)lock;
    return true;  // not tracked in release builds
#endif
}

void assertNoneHeld(const char* what) {
#ifndef NDEBUG
    if (tHeld > 0) fail(what, "", tStack[(tHeld < kMaxHeld ? tHeld : kMaxHeld) - 1].name);
#else
    (void)what;
#endif
}

}  // namespace lockrank

void RankedMutex::assertHeld() const {
#ifndef NDEBUG
    if (!lockrank::holds(this)) fail("not held, though the caller needs it:", name_, nullptr);
#endif
}
