#include "core/Lifecycle.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <mutex>

#include "audio/AudioCallback.h"
#include "joystick/Joysticks.h"
#include "mpeg/DisplayHolds.h"
#include "mpeg/PlayerHooks.h"
#include "video/Cursors.h"
#include "video/Overlays.h"
#include "video/ZuviObject.h"

namespace {

struct Step {
    Uint32 subsystem;
    const char* name;
    void (*onQuit)();        // before SDL stops the subsystem
    void (*onModeChange)();  // before a new video mode, or none
};

// The order matters: movie players draw on surfaces and overlays from their
// own threads, so they stop first; overlays and cursors belong to the
// display, so they go before the display records forget it.
const Step kSteps[] = {
    {SDL_INIT_VIDEO, "movie players", playersOnVideoQuit, playersOnVideoModeChange},
    {SDL_INIT_VIDEO, "cursors", forgetCursors, nullptr},
    {SDL_INIT_VIDEO, "overlays", freeAllOverlays, freeDisplayOverlays},
    {SDL_INIT_VIDEO, "video information", forgetVideoInfo, nullptr},
    {SDL_INIT_VIDEO, "display records", forgetDisplay, forgetDisplay},
    {SDL_INIT_AUDIO, "audio device", audioOnQuit, nullptr},
    {SDL_INIT_JOYSTICK, "joysticks", forgetJoysticks, nullptr},
};

std::mutex gChangeLock;
using lifecycle_detail::gChanging;
std::atomic<unsigned> gVideoEpoch{0};
thread_local bool tChanging = false;  // this thread holds the LifecycleChange

void pause(unsigned& round) {
    if (++round < 64) return;
    if (round < 256) {
        sched_yield();
        return;
    }
    struct timespec ts = {0, 200000};
    nanosleep(&ts, nullptr);
}

}  // namespace

std::atomic<bool> lifecycle_detail::gChanging{false};

void SdlUse::refuseUnlessChanging() {
    if (tChanging) return;
    held_ = false;
    int n = uses_->sdlUses.load(std::memory_order_relaxed) - 1;
    if (n == 0) registry_detail::leaveSdlUses(uses_);
    else uses_->sdlUses.store(n, std::memory_order_release);
}

LifecycleChange::LifecycleChange() {
    // A change stops the movie players, waiting for SMPEG's threads, which
    // wait for display locks: none held by this thread while it waits or runs.
    suspendThisThreadsDisplayHolds();
    gChangeLock.lock();
    tChanging = true;
    gChanging.store(true, std::memory_order_seq_cst);
    // Long users (the line input) watch the epoch and leave.
    gVideoEpoch.fetch_add(1);
    registry_detail::processBarrier();
    const registry_detail::ThreadUses* self = registry_detail::myUses();
    unsigned round = 0;
    while (registry_detail::otherThreadsUseSdl(self)) pause(round);
}

LifecycleChange::~LifecycleChange() {
    tChanging = false;
    gChanging.store(false, std::memory_order_seq_cst);
    gChangeLock.unlock();
    resumeThisThreadsDisplayHolds();
}

bool quitRefused(Uint32 flags) { return (flags & SDL_INIT_AUDIO) != 0 && insideAudioCallback(); }

void prepareQuit(Uint32 flags) {
    // SDL_WasInit(0) reports every running subsystem; stopping none stops nothing.
    Uint32 running = flags == 0 ? 0 : SDL_WasInit(flags);
    if (running & SDL_INIT_VIDEO) gVideoEpoch.fetch_add(1);
    for (const Step& s : kSteps)
        if (s.subsystem & running) s.onQuit();
}

void prepareVideoModeChange() {
    gVideoEpoch.fetch_add(1);
    for (const Step& s : kSteps)
        if (s.onModeChange != nullptr) s.onModeChange();
}

unsigned videoEpoch() { return gVideoEpoch.load(std::memory_order_acquire); }

int shutdownStepNames(Uint32 flags, bool modeChange, const char** names, int capacity) {
    int n = 0;
    for (const Step& s : kSteps) {
        bool runs = modeChange ? s.onModeChange != nullptr : (s.subsystem & flags) != 0;
        if (runs && n < capacity) names[n++] = s.name;
    }
    return n;
}
