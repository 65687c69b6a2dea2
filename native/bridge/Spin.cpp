/*
 * Paces a wait loop whose caller tests its own condition between calls to pause(): rounds 1 to 63
 * return at once, 64 to 255 yield the processor, and later ones sleep. The clock is first read at
 * round 64, so the cheap early rounds make no system call and the reported time leaves them out.
 * The deadlines are plain globals shared by all waits, so change them only while no other thread
 * is waiting.
 */
#include "bridge/Spin.h"

#include <sched.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr unsigned kDefaultWarnMs = 10000;
constexpr unsigned kDefaultAbortMs = 120000;
}  // namespace

namespace spin_detail {

unsigned gWarnAfterMs = kDefaultWarnMs;
unsigned gAbortAfterMs = kDefaultAbortMs;

uint64_t nowMs() {
    struct timespec ts;
    // Monotonic, so setting the wall clock can neither trip a deadline nor postpone it.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void overdue(const char* what, uint64_t waitedMs, bool abortNow) {
    fprintf(stderr, "zuvi: %s has waited %llu ms for another thread%s\n", what,
            static_cast<unsigned long long>(waitedMs), abortNow ? "; stopping (debug build)" : "");
    fflush(stderr);
    if (abortNow) abort();
}

}  // namespace spin_detail

void SpinWait::pause() {
    using namespace spin_detail;
    ++round_;
    if (round_ < 64) return;
    if (round_ == 64) start_ = nowMs();
    // The deadline counts in the yielding steps too: on a loaded machine each
    // yield can give the processor away for a whole time slice.
    if (round_ < 256) {
        sched_yield();
    } else {
        struct timespec ts = {0, 100000};  // 0.1 ms
        nanosleep(&ts, nullptr);
    }
    uint64_t waited = nowMs() - start_;
    // warned_ is never cleared: a SpinWait reused for a second wait would keep the first one's
    // start_ and stay silent.
    if (!warned_ && waited >= gWarnAfterMs) {
        warned_ = true;
        overdue(what_, waited, false);
    }
#ifndef NDEBUG
    if (waited >= gAbortAfterMs) overdue(what_, waited, true);
#endif
}

void spinSetDeadlinesForTesting(unsigned warnAfterMs, unsigned abortAfterMs) {
    spin_detail::gWarnAfterMs = warnAfterMs ? warnAfterMs : kDefaultWarnMs;
    spin_detail::gAbortAfterMs = abortAfterMs ? abortAfterMs : kDefaultAbortMs;
}
