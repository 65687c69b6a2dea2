#include "mpeg/Players.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bridge/Registry.h"
#include "core/Lifecycle.h"
#include "mpeg/DisplayHolds.h"
#include "mpeg/MovieFile.h"
#include "mpeg/MovieSound.h"
#include "mpeg/PlayerHooks.h"
#include "video/YuvConversion.h"
#include "video/ZuviObject.h"

namespace {

// Asked often (every control): the system call once per thread.
long currentThreadId() {
    static thread_local long id = 0;
    if (id == 0) id = static_cast<long>(syscall(SYS_gettid));
    return id;
}

// Guards holds and the two tables below.
RankedMutex& playersLock() {
    static RankedMutex m{LockRank::kPlayers, "players"};
    return m;
}
// Every player not yet freed (deleted ones included: video hooks must reach them).
std::unordered_set<PlayerRecord*>& allPlayers() {
    static std::unordered_set<PlayerRecord*> s;
    return s;
}
// Players whose display lock a Java thread holds, by handle: the holder can
// give it back after the handle was deleted.
std::unordered_map<jint, PlayerRecord*>& heldLocks() {
    static std::unordered_map<jint, PlayerRecord*> m;
    return m;
}

// Gives back, as a thread ends, every display lock it still holds, one
// hold at a time through the unlock native's path (so a deleted player's
// teardown runs as after an unlock). The lock is a plain mutex: kept by a
// thread that is gone, SMPEG's video thread would wait on it for ever, and
// with it the player's teardown and SDLQuit. Armed by the thread's first lock.
struct LocksOfEndingThread {
    bool armed = false;
    ~LocksOfEndingThread() {
        if (!armed) return;
        long self = currentThreadId();
        std::vector<jint> held;
        {
            std::lock_guard<RankedMutex> g(playersLock());
            for (const auto& e : heldLocks())
                if (e.second->holder.load() == self) held.push_back(e.first);
        }
        bool live;
        for (jint handle : held)
            while (unlockPlayerDisplay(handle, &live) == 0) {
            }
    }
};
thread_local LocksOfEndingThread tLocksOfEndingThread;
thread_local bool tEverLocked = false;  // tLocksOfEndingThread armed, without touching it

constexpr const char* kDisplayName = "movie display";

// A hold of the display lock that outlives the native taking it (a Java
// thread's lockDisplay, and the holds given back and taken again around a
// control or a change). Its order is checked as it is taken; then it leaves
// the thread's held locks: the holding Java thread goes on to call any
// native, and every wait that SMPEG's threads could hold up (a control lock,
// a change, a device close) gives the thread's holds back first instead.
int takeDisplayHold(PlayerRecord* p) {
    lockrank::acquired(LockRank::kDisplay, kDisplayName, p->lock);
    int r = SDL_mutexP(p->lock);
    lockrank::released(p->lock, kDisplayName);
    return r;
}

// Gives the hold back to the calling thread, which has taken p's display lock
// again: the holder, its depth, and its entry among the held locks (another
// thread may have taken and given back the lock meanwhile, erasing it).
void retakeHold(PlayerRecord* p, int depth) {
    std::lock_guard<RankedMutex> g(playersLock());
    heldLocks()[p->handle] = p;
    p->holder.store(currentThreadId());
    p->depth = depth;
}

// The holds suspendThisThreadsDisplayHolds gave back, with their depths.
struct SuspendedHolds {
    int nesting = 0;
    std::vector<std::pair<PlayerRecord*, int>> holds;
};
thread_local SuspendedHolds tSuspended;

// Drops the player's hold on its display surface (SMPEG must not be drawing).
void releaseDisplay(PlayerRecord* p) {
    if (p->display != nullptr && p->ownsDisplayRef) releaseSurface(p->display);
    freeYuvStaging(p->staging);
    p->staging = nullptr;
    p->display = nullptr;
    p->ownsDisplayRef = false;
}

// Called with no lock held, by whichever of the player's holders lets go
// last: the registry's destroy (at one of its safe points, inside a video and
// audio use, never on SDL's audio thread) or a native that held it across a
// display lock.
void destroy(PlayerRecord* p) {
    movieSoundStop(p->mpeg);  // SDL's audio thread lets go of the player first
    SMPEG_delete(p->mpeg);  // stops and joins the player's threads, closes its file
    releaseDisplay(p);
    SDL_DestroyMutex(p->lock);
    delete p;
}

void unhold(PlayerRecord* p) {
    bool last;
    {
        std::lock_guard<RankedMutex> g(playersLock());
        last = --p->holds == 0;
        if (last) allPlayers().erase(p);
    }
    if (last) destroy(p);
}

// The registry's destroy function: the handle is revoked and no native pins
// it any more; its hold goes.
void handleGone(PlayerRecord* p) { unhold(p); }

// SDL is about to replace the display (everyDisplay false) or stop video
// (true). SMPEG clips every frame against SDL's current screen, which is
// missing while a mode changes: stop every player that draws. Players on the
// screen, and on any surface when video stops, also forget their display and
// play without picture until given a new one; the others play on when asked.
void detachPlayers(bool everyDisplay) {
    std::vector<PlayerRecord*> players;
    {
        std::lock_guard<RankedMutex> g(playersLock());
        for (PlayerRecord* p : allPlayers()) {
            ++p->holds;
            players.push_back(p);
        }
    }
    SDL_Surface* screen = SDL_GetVideoSurface();
    for (PlayerRecord* p : players) {
        {
            PlayerControl control(p);
            if (p->display != nullptr) {
                SMPEG_stop(p->mpeg);
                if (everyDisplay || p->display == screen) {
                    SMPEG_enablevideo(p->mpeg, 0);
                    releaseDisplay(p);
                    p->displayLost = true;
                }
            }
        }
        unhold(p);
    }
}

}  // namespace

void lockDisplay(PlayerRecord* p) {
    lockrank::acquired(LockRank::kDisplay, kDisplayName, p->lock);
    SDL_mutexP(p->lock);
}

void unlockDisplay(PlayerRecord* p) {
    lockrank::released(p->lock, kDisplayName);
    SDL_mutexV(p->lock);
}

void playersOnVideoModeChange() { detachPlayers(false); }
void playersOnVideoQuit() { detachPlayers(true); }

HoldSuspended::HoldSuspended(PlayerRecord* p) : p_(p) {
    if (p_->holder.load() == currentThreadId()) {
        depth_ = p_->depth;
        p_->depth = 0;
        p_->holder.store(0);
        SDL_mutexV(p_->lock);
    }
}

HoldSuspended::~HoldSuspended() {
    if (depth_ > 0) {
        takeDisplayHold(p_);
        retakeHold(p_, depth_);
    }
}

PlayerControl::PlayerControl(PlayerRecord* p) : p_(p), suspended_(p) {
    if (p->control.try_lock()) return;
    suspendThisThreadsDisplayHolds();
    othersSuspended_ = true;
    p->control.lock();
}

PlayerControl::~PlayerControl() {
    p_->control.unlock();
    if (othersSuspended_) resumeThisThreadsDisplayHolds();
}

PlayerStart::PlayerStart(PlayerRecord* p) {
    if (video_ || p->display == nullptr) return;
    SMPEG_stop(p->mpeg);
    SMPEG_enablevideo(p->mpeg, 0);
    releaseDisplay(p);
    p->displayLost = true;
}

void suspendThisThreadsDisplayHolds() {
    if (tSuspended.nesting++ > 0 || !tEverLocked) return;
    long self = currentThreadId();
    {
        std::lock_guard<RankedMutex> g(playersLock());
        for (const auto& e : heldLocks()) {
            PlayerRecord* p = e.second;
            if (p->holder.load() != self) continue;
            // The hold itself (p->holds) stays: the player lives on meanwhile.
            tSuspended.holds.emplace_back(p, p->depth);
            p->depth = 0;
            p->holder.store(0);
        }
    }
    for (const auto& h : tSuspended.holds) SDL_mutexV(h.first->lock);
}

void resumeThisThreadsDisplayHolds() {
    if (tSuspended.nesting == 0 || --tSuspended.nesting > 0) return;
    std::vector<std::pair<PlayerRecord*, int>> holds;
    holds.swap(tSuspended.holds);
    for (const auto& h : holds) {
        takeDisplayHold(h.first);
        retakeHold(h.first, h.second);
    }
}

jint newPlayer(const char* path, SMPEG_Info* info, int audio, PlayerRefusal* why) {
    MovieRefusal refusal;
    SDL_RWops* rw = openMovie(path, &refusal);
    if (rw == nullptr) {
        why->traced = true;
        why->trace = refusal.trace;
        why->reason = refusal.reason;
        return 0;
    }
    // Never SMPEG's own audio (see MovieSound.h): the library feeds the sound.
    SMPEG* mpeg = SMPEG_new_rwops(rw, info, 0);  // SMPEG closes rw
    if (mpeg == nullptr) {
        why->reason = std::string("SMPEG could not make a player for ") + path;
        return 0;
    }
    // SMPEG reports a file that holds no MPEG stream with an empty text.
    if (const char* error = SMPEG_error(mpeg)) {
        why->traced = true;
        why->trace = error;
        why->reason = std::string(path) + ": " + (error[0] != '\0' ? error : "SMPEG found no MPEG data in it");
        SMPEG_delete(mpeg);
        return 0;
    }
    if (audio != 0) {
        std::string refused;
        if (!movieSoundStart(mpeg, &refused)) {
            why->traced = true;
            why->trace = refused;
            why->reason = std::string(path) + ": " + refused;
            SMPEG_delete(mpeg);
            return 0;
        }
    }
    PlayerRecord* p = new (std::nothrow) PlayerRecord();
    if (p != nullptr) {
        p->mpeg = mpeg;
        p->lock = SDL_CreateMutex();
    }
    jint handle = 0;
    if (p != nullptr && p->lock != nullptr) {
        std::lock_guard<RankedMutex> g(playersLock());
        handle = registryAdd(KIND_MPEG, p);
        if (handle != 0) {
            p->handle = handle;
            allPlayers().insert(p);
        }
    }
    if (handle == 0) {
        movieSoundStop(mpeg);
        SMPEG_delete(mpeg);
        if (p != nullptr && p->lock != nullptr) SDL_DestroyMutex(p->lock);
        delete p;
        why->reason = "out of memory for a player";
        return 0;
    }
    return handle;
}

namespace {

// What a display must be for SMPEG, checked with video and the surface held;
// *onScreen tells whether it is SDL's display.
DisplayResult checkDisplay(const VideoCall& video, const SurfaceRef& ref, bool* onScreen) {
    if (!ref) return DisplayResult::NoSurface;
    SDL_Surface* s = ref.get();
    // SMPEG converts frames through a YUV overlay, which needs video.
    if (!video) return DisplayResult::NoVideo;
    *onScreen = s == SDL_GetVideoSurface();
    // Pixels that the caller supplied die with the surface record; SMPEG
    // could outlive them.
    if (!*onScreen && (s->flags & SDL_PREALLOC) != 0) return DisplayResult::CallerPixels;
    if (s->w <= 0 || s->h <= 0 || s->format == nullptr) return DisplayResult::BadSurface;
    return DisplayResult::Ok;
}

DisplayResult showOn(PlayerRecord* p, jint surface);

// SMPEG's status without its side effect: SMPEG_status rewinds and starts a
// looping player that stopped. Under the player's control lock.
bool isPlaying(PlayerRecord* p) {
    p->control.assertHeld();
    if (p->looping) SMPEG_loop(p->mpeg, 0);
    bool playing = SMPEG_status(p->mpeg) == SMPEG_PLAYING;
    if (p->looping) SMPEG_loop(p->mpeg, 1);
    return playing;
}

}  // namespace

DisplayResult setPlayerDisplay(PlayerRecord* p, jint surface) {
    // The display lock may be held by a Java thread that changes the video
    // mode or stops SDL, and such a change waits for every SDL use to leave:
    // never wait for the lock while holding one. So check first, let go,
    // take the lock, then take fresh uses (refused while a change runs on
    // another thread: the answer is then the one without video) and check again.
    {
        VideoCall video;  // empty without video, or while it changes on another thread
        SurfaceRef ref = lookupSurface(surface);
        bool onScreen = false;
        DisplayResult r = checkDisplay(video, ref, &onScreen);
        if (r != DisplayResult::Ok) return r;
    }
    PlayerControl control(p);
    // SMPEG_setdisplay frees and replaces the picture that SMPEG's video
    // thread fills outside the display lock (a display given to a playing
    // player crashed there): the player stops first (waiting for its threads,
    // no display lock held) and goes on from where it was, as after a pause.
    bool wasPlaying = isPlaying(p);
    if (wasPlaying) SMPEG_stop(p->mpeg);
    DisplayResult r = showOn(p, surface);
    if (wasPlaying) {
        PlayerStart start(p);
        SMPEG_play(p->mpeg);
    }
    return r;
}

namespace {

bool fitsInside(const SDL_Surface* s, int x, int y, int w, int h) {
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && static_cast<long long>(x) + w <= s->w &&
           static_cast<long long>(y) + h <= s->h;
}

// The rest of setPlayerDisplay, under the player's control lock, with the
// player stopped.
DisplayResult showOn(PlayerRecord* p, jint surface) {
    p->control.assertHeld();
    lockDisplay(p);
    // The uses go before the caller plays again or waits for the display lock.
    VideoCall video;
    SurfaceRef ref = lookupSurface(surface);
    bool onScreen = false;
    DisplayResult r = checkDisplay(video, ref, &onScreen);
    if (r != DisplayResult::Ok) {
        unlockDisplay(p);
        return r;
    }
    SDL_Surface* s = ref.get();
    SDL_Surface* staging = makeYuvStaging(s);
    // Where SDL's own conversion for s would crash (32-bit x86), SMPEG must
    // draw on a staging surface, which covers s and the screen: without a
    // screen (video up, no mode set yet) there is none to make, and SMPEG
    // would convert through the crashing code once a mode is set.
    if (staging == nullptr && yuvNeedsStaging(s, 16, SDL_YV12_OVERLAY)) {
        unlockDisplay(p);
        return SDL_GetVideoSurface() == nullptr ? DisplayResult::NoScreen : DisplayResult::NoMemory;
    }
    // Only once the display is sure: a change between the two checks may have
    // turned video off for a display it freed. Enabling only sets SMPEG's
    // flags (it waits for nothing), so it may run under the lock.
    // SMPEG ignores a display, a size and a place given while its video is off, and
    // once video is on again it draws on the display it had, which is freed below
    // (or by Java): video is on for the change, and off again after it if the
    // program turned it off (that only stops SMPEG's video thread, and the player
    // is stopped here).
    SMPEG_enablevideo(p->mpeg, 1);
    SDL_Surface* old = p->display;
    bool oldRef = p->ownsDisplayRef;
    SDL_Surface* oldStaging = p->staging;
    p->staging = staging;
    // A surface other than the display is kept alive for SMPEG even when
    // Java frees its record; SDL frees the display only when it says so.
    if (!onScreen) retainSurface(s);
    p->display = s;
    p->ownsDisplayRef = !onScreen;
    p->displayLost = false;
    // A picture moved or scaled for another display that would reach outside
    // this one (other than the screen, which SDL clips to) fills it instead.
    if (!onScreen) {
        int w = p->scaled ? p->pictureW : s->w;
        int h = p->scaled ? p->pictureH : s->h;
        if (!fitsInside(s, p->pictureX, p->pictureY, w, h)) {
            p->scaled = false;
            p->pictureX = p->pictureY = 0;
        }
    }
    // SMPEG keeps the picture's size from the first display it had; unless
    // Java chose a size, the picture fills each new display.
    if (!p->scaled) SMPEG_scaleXY(p->mpeg, s->w, s->h);
    SMPEG_move(p->mpeg, p->pictureX, p->pictureY);
    if (p->staging != nullptr) {
        SMPEG_setdisplay(p->mpeg, p->staging, p->lock, yuvStagingFrameDone);
    } else {
        SMPEG_setdisplay(p->mpeg, s, p->lock, nullptr);
    }
    if (!p->videoWanted) SMPEG_enablevideo(p->mpeg, 0);
    unlockDisplay(p);
    if (old != nullptr && oldRef) releaseSurface(old);
    freeYuvStaging(oldStaging);
    return DisplayResult::Ok;
}

}  // namespace

bool pictureFits(const PlayerRecord* p, int x, int y, int w, int h) {
    const SDL_Surface* s = p->display;
    // The same rule where SMPEG draws on a staging surface (32-bit x86), which
    // covers the screen: the picture lands in the same place on every build.
    if (s == nullptr || s == SDL_GetVideoSurface()) return true;
    return fitsInside(s, x, y, w, h);
}

int lockPlayerDisplay(PlayerRecord* p, jint handle) {
    long self = currentThreadId();
    if (p->holder.load() == self) {
        ++p->depth;
        return 0;
    }
    if (takeDisplayHold(p) != 0) return -1;
    // Looked up before the players' lock and released after it: releasing a
    // pin may finish a deleted player, and that takes the players' lock.
    PlayerRef again = lookup<PlayerRecord>(handle);
    std::lock_guard<RankedMutex> g(playersLock());
    // Deleted while this thread waited (the caller's pin keeps p valid).
    if (again.get() != p) {
        SDL_mutexV(p->lock);
        return -1;
    }
    // The lock is a hold of its own, given back by the unlock (or as the
    // thread ends).
    tLocksOfEndingThread.armed = true;
    tEverLocked = true;
    ++p->holds;
    heldLocks()[handle] = p;
    p->holder.store(self);
    p->depth = 1;
    return 0;
}

int unlockPlayerDisplay(jint handle, bool* live) {
    long self = currentThreadId();
    PlayerRecord* p = nullptr;
    // Not under the players' lock (see lockPlayerDisplay).
    *live = static_cast<bool>(lookup<PlayerRecord>(handle));
    {
        std::lock_guard<RankedMutex> g(playersLock());
        auto it = heldLocks().find(handle);
        if (it != heldLocks().end() && it->second->holder.load() == self) p = it->second;
        if (p == nullptr) return -1;
        if (p->depth > 1) {
            --p->depth;
            return 0;
        }
        heldLocks().erase(it);
        p->depth = 0;
        p->holder.store(0);
    }
    SDL_mutexV(p->lock);
    unhold(p);
    return 0;
}

bool deletePlayer(jint handle) {
    {
        // The caller's own hold goes first: the teardown must not wait for it.
        PlayerRef p = lookup<PlayerRecord>(handle);
        if (!p) return false;
        bool live;
        if (p->holder.load() == currentThreadId()) {
            p->depth = 1;
            unlockPlayerDisplay(handle, &live);
        }
    }
    // At once when no other native is at it (the common case), else at the
    // registry's next safe point after the last of them returns; the player
    // itself goes with its last hold.
    return retire<PlayerRecord, handleGone>(handle);
}
