// Starting and stopping SDL, in one place: which units forget what SDL is
// about to free, in which order, and how SDL's start, stop and mode changes
// are kept apart from the calls that SDL 1.2 cannot run beside them.
#pragma once

#include <SDL.h>

#include <atomic>

#include "bridge/Registry.h"
#include "bridge/Subsystems.h"

// Held by natives that call SDL's video or event code (polling, pushing,
// gamma, the window manager, ...). Any number at once; a LifecycleChange
// waits for them to leave. Never waits itself: while a start, stop or mode
// change runs on another thread it is empty, and the native answers as it
// does without video, so no lock order between it and pins can deadlock.
namespace lifecycle_detail {
extern std::atomic<bool> gChanging;  // a LifecycleChange runs or waits
}  // namespace lifecycle_detail

class SdlUse {
public:
    // A use is a count in the thread's own record, written only by the
    // thread: the same asymmetric barrier pair as the registry's pins (a
    // compiler barrier here, a process-wide barrier in LifecycleChange).
    SdlUse() : uses_(registry_detail::myUses()), held_(true) {
        uses_->sdlUses.store(uses_->sdlUses.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        registry_detail::lightBarrier();
        // Acquire: a use that finds no change going on reads SDL's state as the
        // last change left it. On a weakly ordered processor (64-bit ARM) a
        // relaxed read lets the use's later reads of SDL's globals be served
        // before it, from the middle of a change that ended meanwhile.
        if (lifecycle_detail::gChanging.load(std::memory_order_acquire)) refuseUnlessChanging();
    }
    ~SdlUse() {
        if (!held_) return;
        int n = uses_->sdlUses.load(std::memory_order_relaxed) - 1;
        if (n == 0) registry_detail::leaveSdlUses(uses_);
        else uses_->sdlUses.store(n, std::memory_order_release);
    }
    SdlUse(SdlUse&& o) noexcept : uses_(o.uses_), held_(o.held_) { o.held_ = false; }
    SdlUse(const SdlUse&) = delete;
    SdlUse& operator=(const SdlUse&) = delete;
    explicit operator bool() const { return held_; }

private:
    void refuseUnlessChanging();  // gives the use back, except on the changing thread
    registry_detail::ThreadUses* uses_;
    bool held_;
};

// An SdlUse while video runs: empty (the native returns its "no video"
// value) without video or while video is changing on another thread.
class VideoCall {
public:
    VideoCall() : ok_(use_ && videoUp()) {}
    explicit operator bool() const { return ok_; }

private:
    SdlUse use_;
    bool ok_;
};

// Held for SDL_Init, SDL_InitSubSystem, SDL_Quit, SDL_QuitSubSystem and
// SDL_SetVideoMode: one at a time, and never beside an SdlUse.
class LifecycleChange {
public:
    LifecycleChange();
    ~LifecycleChange();
    LifecycleChange(const LifecycleChange&) = delete;
    LifecycleChange& operator=(const LifecycleChange&) = delete;
};

// True when stopping any subsystem in flags must be refused on this thread
// (stopping audio from inside the audio callback would wait for itself).
bool quitRefused(Uint32 flags);

// Runs, in the table's order, the steps of the running subsystems among
// flags: each unit forgets (and revokes the handles of) what SDL frees next.
void prepareQuit(Uint32 flags);

// Runs the steps for a new video mode, which may free or move the display.
void prepareVideoModeChange();

// Counts video stops and mode changes: a loop that draws on the display for
// a long time (the line input) ends when this moves.
unsigned videoEpoch();

// Names of the steps that prepareQuit(flags) would run, in order (tests).
int shutdownStepNames(Uint32 flags, bool modeChange, const char** names, int capacity);
