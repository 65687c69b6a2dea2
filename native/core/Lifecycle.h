// The gate between SDL's starts, stops and mode changes and the calls that
// SDL 1.2 cannot run beside them. It sits below every subsystem and calls
// none: what each subsystem forgets before SDL stops it is listed above, in
// the shutdown table (core/Shutdown.h).
//
// Each use and each change names the parts of SDL it touches (SdlScope,
// bridge/Registry.h): a change excludes only the uses of its own scopes.
// Video starts, stops and mode changes exclude video and event uses (and so
// every surface lookup); audio changes the audio paths; timer, CD and
// joystick changes only their own. A software blit never waits for a
// joystick starting.
#pragma once

#include <SDL.h>

#include <atomic>

#include "bridge/Registry.h"
#include "bridge/Subsystems.h"

namespace lifecycle_detail {
// Changes and exclusions running or waiting, counted per scope (scopeUnits).
extern std::atomic<uint32_t> gChanging;
}  // namespace lifecycle_detail

// The scopes that starting or stopping the subsystems in flags changes.
constexpr uint32_t scopesOf(Uint32 flags) {
    return ((flags & SDL_INIT_VIDEO) ? kScopeVideo : 0u) | ((flags & SDL_INIT_AUDIO) ? kScopeAudio : 0u) |
           ((flags & SDL_INIT_TIMER) ? kScopeTimer : 0u) | ((flags & SDL_INIT_CDROM) ? kScopeCdrom : 0u) |
           ((flags & SDL_INIT_JOYSTICK) ? kScopeJoystick : 0u);
}

// Held by natives that call SDL's code of a scope (video by default: polling,
// pushing, gamma, the window manager, every surface lookup). Any number at
// once; a LifecycleChange of an overlapping scope waits for them to leave.
// Never waits itself: while such a change runs on another thread it is
// empty, and the native answers as it does without that subsystem, so no
// lock order between it and pins can deadlock.
class SdlUse {
public:
    // A use is a count in the thread's own record, written only by the
    // thread: the same asymmetric barrier pair as the registry's pins (a
    // compiler barrier here, a process-wide barrier in LifecycleChange).
    explicit SdlUse(uint32_t scopes = kScopeVideo)
        : uses_(registry_detail::myUses()), units_(registry_detail::scopeUnits(scopes)), held_(true) {
        uses_->sdlUses.store(uses_->sdlUses.load(std::memory_order_relaxed) + units_, std::memory_order_relaxed);
        registry_detail::lightBarrier();
        // Acquire: a use that finds no change of its scopes going on reads
        // SDL's state as the last change left it. On a weakly ordered
        // processor (64-bit ARM) a relaxed read lets the use's later reads of
        // SDL's globals be served before it, from the middle of a change that
        // ended meanwhile.
        if (lifecycle_detail::gChanging.load(std::memory_order_acquire) &
            (units_ * ((1u << registry_detail::kScopeBits) - 1)))
            refuseUnlessChanging();
    }
    ~SdlUse() {
        if (held_) leave();
    }
    SdlUse(SdlUse&& o) noexcept : uses_(o.uses_), units_(o.units_), held_(o.held_) { o.held_ = false; }
    SdlUse(const SdlUse&) = delete;
    SdlUse& operator=(const SdlUse&) = delete;
    explicit operator bool() const { return held_; }

private:
    void leave() {
        uint32_t n = uses_->sdlUses.load(std::memory_order_relaxed) - units_;
        if (n == 0) registry_detail::leaveSdlUses(uses_);
        else uses_->sdlUses.store(n, std::memory_order_release);
    }
    void refuseUnlessChanging();  // gives the use back, except on the changing thread
    registry_detail::ThreadUses* uses_;
    uint32_t units_;
    bool held_;
};

// An SdlUse while video runs: empty (the native returns its "no video"
// value) without video or while video is changing on another thread.
class VideoCall {
public:
    VideoCall() : ok_(use_ && videoUp()) {}
    explicit operator bool() const { return ok_; }

private:
    SdlUse use_{kScopeVideo};
    bool ok_;
};

// Held for SDL_Init, SDL_InitSubSystem, SDL_Quit, SDL_QuitSubSystem and
// SDL_SetVideoMode: one at a time (SDL's own bookkeeping of what runs is
// shared by all), and never beside an SdlUse of one of its scopes. Once the
// uses have left, it finishes what the registry has pending, before SDL
// frees what those objects point into. Use SubsystemChange (core/Shutdown.h),
// which also gives back this thread's movie display holds first.
class LifecycleChange {
public:
    explicit LifecycleChange(uint32_t scopes);
    ~LifecycleChange();
    LifecycleChange(const LifecycleChange&) = delete;
    LifecycleChange& operator=(const LifecycleChange&) = delete;

private:
    uint32_t units_;
};

// Excludes the uses of scopes as a change does, without being a start or
// stop of the library's: for an SDL call that frees what those uses read
// (SDL_CloseAudio stops SDL's audio and frees its device record). Such a
// call writes SDL's record of what runs as every start and stop does, so it
// runs one at a time with them: the exclusion takes the change lock, unless
// the thread holds it already (inside a change, or an outer exclusion). The
// excluding thread's own uses stay allowed. Take it before any lock ranked
// after the change lock (LockRank.h), with no SdlUse held that a change
// could wait for; or as kTry, which never waits for the change lock and is
// empty when another thread holds it.
class ScopeExclusion {
public:
    enum Wait { kWait, kTry };
    explicit ScopeExclusion(uint32_t scopes, Wait wait = kWait);
    ~ScopeExclusion() { end(); }
    ScopeExclusion(const ScopeExclusion&) = delete;
    ScopeExclusion& operator=(const ScopeExclusion&) = delete;
    explicit operator bool() const { return held_; }
    // Ends the exclusion before the object goes (idempotent).
    void end();

private:
    uint32_t units_;
    bool held_ = false;
    bool ownsLock_ = false;
};

// Debug builds: stops the process unless the calling thread runs a change
// or holds a ScopeExclusion.
void assertChangeOrExclusionHeld();

// True on the thread that holds the LifecycleChange now.
bool insideLifecycleChange();

// Counts video stops and mode changes: a loop that draws on the display for
// a long time (the line input) ends when this moves.
unsigned videoEpoch();
