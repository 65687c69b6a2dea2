#include "audio/AudioLock.h"

#include <climits>
#include <condition_variable>
#include <mutex>

#include "audio/AudioThread.h"
#include "bridge/LockRank.h"
#include "bridge/Registry.h"

namespace {

struct Holder;

struct Gate {
    RankedMutex m{LockRank::kAudioLock, "audio lock state"};
    std::condition_variable_any cv;  // the lock or a callback was let go of; a close began
    Holder* owner = nullptr;     // the thread holding the lock
    long long depth = 0;         // how deeply it holds it
    bool open = false;           // a device with one of the library's callbacks is open
    bool closing = false;        // its close runs: callbacks return at once
    bool inCallback = false;     // a callback runs (the lock waits for it to end)
};

// Never destroyed: threads that end during or after static destruction still
// give their holds back here.
Gate& gate() {
    static Gate* g = new Gate;
    return *g;
}

// One per thread that ever locked or unlocked; its address names the thread.
// Its destructor runs when the thread ends (Java threads too: the VM ends
// their native threads), and gives back a lock the thread still holds, so
// callbacks and later closes are never held off by a thread that is gone.
struct Holder {
    ~Holder() {
        Gate& g = gate();
        std::lock_guard<RankedMutex> lock(g.m);
        if (g.owner != this) return;
        g.owner = nullptr;
        g.depth = 0;
        g.cv.notify_all();
    }
};

thread_local Holder tHolder;

}  // namespace

void audioLockAcquire() {
    // SDL's audio thread never locks out its own callback; waiting here
    // would wait for ever.
    if (insideAudioCallback()) return;
    // Waits for another Java thread, which may be waiting for any lock of
    // the library meanwhile: never with one held.
    lockrank::assertNoneHeld("waiting for the audio lock");
    Holder* me = &tHolder;
    Gate& g = gate();
    std::unique_lock<RankedMutex> lock(g.m);
    if (g.owner == me) {
        if (g.depth < LLONG_MAX) g.depth++;
        return;
    }
    if (!g.open) return;
    // Waits for another holder, or for the callback under way to end. A
    // close ends the wait: there is no device left to lock.
    g.cv.wait(lock, [&] { return !g.open || (g.owner == nullptr && !g.inCallback); });
    if (!g.open) return;
    g.owner = me;
    g.depth = 1;
}

void audioLockRelease() {
    if (insideAudioCallback()) return;
    Holder* me = &tHolder;
    Gate& g = gate();
    std::lock_guard<RankedMutex> lock(g.m);
    if (g.owner != me) return;  // holds nothing: nothing to give back
    if (--g.depth > 0) return;
    g.owner = nullptr;
    g.cv.notify_all();
}

void audioLockDeviceOpened() {
    Gate& g = gate();
    std::lock_guard<RankedMutex> lock(g.m);
    g.open = true;
}

void audioLockDeviceClosing() {
    Holder* me = &tHolder;
    Gate& g = gate();
    std::lock_guard<RankedMutex> lock(g.m);
    g.open = false;
    g.closing = true;
    if (g.owner == me) {  // the closing thread is done with the device
        g.owner = nullptr;
        g.depth = 0;
    }
    g.cv.notify_all();
}

void audioLockDeviceClosed() {
    Gate& g = gate();
    std::lock_guard<RankedMutex> lock(g.m);
    g.closing = false;
    g.cv.notify_all();
}

AudioCallbackTurn::AudioCallbackTurn() : ok_(false) {
    // SDL's audio thread never runs a destroy function of the registry.
    registryMarkCallbackThread();
    Gate& g = gate();
    std::unique_lock<RankedMutex> lock(g.m);
    g.cv.wait(lock, [&] { return g.owner == nullptr || g.closing; });
    if (g.closing) return;
    g.inCallback = true;
    ok_ = true;
}

AudioCallbackTurn::~AudioCallbackTurn() {
    if (!ok_) return;
    Gate& g = gate();
    {
        std::lock_guard<RankedMutex> lock(g.m);
        g.inCallback = false;
    }
    g.cv.notify_all();
}

AudioCallbackTry::AudioCallbackTry() : ok_(false) {
    Gate& g = gate();
    std::lock_guard<RankedMutex> lock(g.m);
    if (g.owner != nullptr || g.closing) return;
    g.inCallback = true;
    ok_ = true;
}

AudioCallbackTry::~AudioCallbackTry() {
    if (!ok_) return;
    Gate& g = gate();
    {
        std::lock_guard<RankedMutex> lock(g.m);
        g.inCallback = false;
    }
    g.cv.notify_all();
}
