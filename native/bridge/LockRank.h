// The library's locks, each with a rank: a thread takes them only in rising
// rank order (as lockdep checks for the kernel). Debug builds keep a stack of
// the locks each thread holds and stop the process, naming both locks, when a
// lock is taken out of order or released by a thread that does not hold it;
// assertHeld() checks the "under lock X" rules of the comments. Every build
// keeps the count of library locks the thread holds: the registry never runs
// a destroy function on a thread that holds one.
#pragma once

#include <mutex>

// Outermost first. A lock may be taken while holding only locks of lower rank.
enum class LockRank : int {
    kLifecycleChange = 10,  // core/Lifecycle: one start, stop or mode change at a time
    kAudioDevice = 20,      // audio/AudioCallback: opening and closing SDL's device
    kMixer = 30,            // audio/Mixer: the mixer's channels
    kPlayerControl = 35,    // mpeg/Players: one player's SMPEG calls (PlayerRecord::control)
    kDisplay = 38,          // mpeg/Players: a player's display lock (an SDL mutex SMPEG's threads share)
    kPlayers = 40,          // mpeg/Players: the set of players and held display locks
    kTrueType = 50,         // ttf/TrueTypeFont: SDL_ttf and FreeType
    kAudioLock = 60,        // audio/AudioLock: the state of the library's own audio lock
    kSynth = 62,            // audio/Mixer: the Java callback mixed after the channels
    kMovieSound = 64,       // mpeg/MovieSound: which player's sound goes out
    kRefcount = 70,         // video/ZuviObject: SDL surfaces' reference counts
    kMixerEvents = 80,      // audio/MixerEvents: finished channels and music, for Java
    kCaptions = 85,         // window/Captions: SDL's caption strings
    kRegistry = 90,         // bridge/Registry: the handle table (innermost)
};

namespace lockrank {
// Library locks the calling thread holds now.
int heldCount();
// Bookkeeping of RankedMutex (debug builds check the order here).
// checkOrder false for a try_lock, which cannot deadlock.
void acquired(LockRank rank, const char* name, const void* lock, bool checkOrder = true);
void released(const void* lock, const char* name);
bool holds(const void* lock);
// Debug builds: stops the process, naming what and the innermost lock held,
// when the calling thread holds any lock of the library (before a wait for
// something a thread holding any of them may be waiting for).
void assertNoneHeld(const char* what);
}  // namespace lockrank

class RankedMutex {
public:
    constexpr RankedMutex(LockRank rank, const char* name) : rank_(rank), name_(name) {}
    RankedMutex(const RankedMutex&) = delete;
    RankedMutex& operator=(const RankedMutex&) = delete;

    void lock() {
        lockrank::acquired(rank_, name_, this);  // checked before it can deadlock
        m_.lock();
    }
    bool try_lock() {
        if (!m_.try_lock()) return false;
        lockrank::acquired(rank_, name_, this, false);
        return true;
    }
    void unlock() {
        lockrank::released(this, name_);
        m_.unlock();
    }
    // Debug builds: stops the process unless the calling thread holds this lock.
    void assertHeld() const;
    const char* name() const { return name_; }

private:
    std::mutex m_;
    LockRank rank_;
    const char* name_;
};
