// The one way the library waits for another thread without a lock to block
// on (a pin to go, an SDL use to end): spin a little, then yield, then sleep
// in short steps. Every such wait has a deadline: past it a diagnostic names
// the wait on standard error (once per wait), and debug builds stop the
// process there, since a wait that long means a thread holds something it
// should not (a pin across a blocking call, a use that never ends).
#pragma once

#include <cstdint>

namespace spin_detail {
// Milliseconds before the diagnostic, and (debug builds) before the abort.
extern unsigned gWarnAfterMs;
extern unsigned gAbortAfterMs;
uint64_t nowMs();
void overdue(const char* what, uint64_t waitedMs, bool abortNow);
}  // namespace spin_detail

class SpinWait {
public:
    explicit SpinWait(const char* what) : what_(what) {}
    SpinWait(const SpinWait&) = delete;
    SpinWait& operator=(const SpinWait&) = delete;

    // One step of the wait; call it each time the condition is still false.
    void pause();

private:
    const char* what_;
    unsigned round_ = 0;
    uint64_t start_ = 0;
    bool warned_ = false;
};

// Tests: shorter deadlines (0 restores the defaults).
void spinSetDeadlinesForTesting(unsigned warnAfterMs, unsigned abortAfterMs);
