#include "Lifecycle.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <mutex>

#include "audio/AudioCallback.h"
#include "mpeg/MpegKinds.h"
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
};

std::mutex gChangeLock;
std::atomic<int> gUsers{0};
std::atomic<bool> gChanging{false};
std::atomic<unsigned> gVideoEpoch{0};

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

SdlUse::SdlUse() : held_(true) {
    gUsers.fetch_add(1, std::memory_order_seq_cst);
    if (gChanging.load(std::memory_order_seq_cst)) {
        gUsers.fetch_sub(1, std::memory_order_seq_cst);
        held_ = false;
    }
}

SdlUse::~SdlUse() {
    if (held_) gUsers.fetch_sub(1, std::memory_order_release);
}

LifecycleChange::LifecycleChange() {
    gChangeLock.lock();
    gChanging.store(true, std::memory_order_seq_cst);
    unsigned round = 0;
    while (gUsers.load(std::memory_order_seq_cst) != 0) pause(round);
}

LifecycleChange::~LifecycleChange() {
    gChanging.store(false, std::memory_order_seq_cst);
    gChangeLock.unlock();
}

bool quitRefused(Uint32 flags) { return (flags & SDL_INIT_AUDIO) != 0 && insideAudioCallback(); }

void prepareQuit(Uint32 flags) {
    Uint32 running = SDL_WasInit(flags);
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
