// SMPEG players behind KIND_MPEG handles, shared by the traced natives of
// sdl.mpeg.SDLMpeg and the quiet ones of sdl.mpeg.MpegNatives.
//
// Lifetime: a native running on a player pins its handle (lookup<PlayerRecord>);
// beyond that the player counts the holds that keep it (the handle itself,
// and a display lock held by a Java thread, which spans calls). Deleting
// retires the handle at once; once no native pins it, the handle's hold is
// dropped, and the player is stopped and freed (SMPEG_delete joins SMPEG's
// threads) when the last hold goes. So deleting a player whose display lock
// another thread holds returns at once, and the holder's unlock, which still
// works on the deleted handle, finishes the job.
#pragma once

#include <SDL.h>
#include <jni.h>
#include <smpeg.h>

#include <atomic>
#include <mutex>
#include <string>

#include "bridge/LockRank.h"
#include "bridge/Lookup.h"
#include "core/Lifecycle.h"

struct PlayerRecord {
    SMPEG* mpeg = nullptr;
    SDL_mutex* lock = nullptr;       // the display lock
    SDL_Surface* display = nullptr;  // where SMPEG draws, or none
    bool ownsDisplayRef = false;     // display's refcount was raised for this player
    bool displayLost = false;        // SDL freed or replaced the display SMPEG drew on
    bool videoWanted = true;         // the last SMPEGEnableVideo value (on at creation)
    bool scaled = false;             // SMPEGScaleXY chose the picture's size
    bool looping = false;            // the last SMPEGLoop value (SMPEG starts without)
    // Where the picture goes on the display (SMPEGMove) and its size when
    // scaled (SMPEGScaleXY); under the control lock.
    int pictureX = 0, pictureY = 0, pictureW = 0, pictureH = 0;
    std::atomic<long> holder{0};     // thread id of the Java thread holding the lock, or 0
    int depth = 0;                   // nesting of that thread's hold (touched by the holder only)
    int holds = 1;                   // see above; under the players' lock
    jint handle = 0;                 // the player's handle (live or deleted)
    // What SMPEG draws on instead of display where SDL's own conversion for display
    // would crash (32-bit x86, see video/YuvConversion.h), or none.
    SDL_Surface* staging = nullptr;
    // SMPEG keeps no lock of its own: two threads controlling one player at
    // once crash it (a display given while another thread starts it). Every
    // call into the player's SMPEG object from a native or a video hook holds
    // this (PlayerControl); display, videoWanted, displayLost, scaled and
    // staging, looping change only under it. Order: after the thread gave up its display
    // holds, before the display lock, the players' lock and any SDL use.
    RankedMutex control{LockRank::kPlayerControl, "player control"};
};

ZUVI_HANDLE_KIND(PlayerRecord, KIND_MPEG);

// The display lock as the library takes it around what SMPEG's threads must
// not see half done (ranked: LockRank::kDisplay, after the control lock).
void lockDisplay(PlayerRecord* p);
void unlockDisplay(PlayerRecord* p);

// The player a handle names, pinned for the length of a call.
using PlayerRef = Ref<PlayerRecord>;

// Gives up the calling thread's hold on the display lock for the lifetime of
// this object (while a control that may wait for SMPEG's threads runs).
class HoldSuspended {
public:
    explicit HoldSuspended(PlayerRecord* p);
    ~HoldSuspended();
    HoldSuspended(const HoldSuspended&) = delete;
    HoldSuspended& operator=(const HoldSuspended&) = delete;

private:
    PlayerRecord* p_;
    int depth_ = 0;
};

// One control of a player, for its lifetime: the calling thread's hold on
// this player's display lock goes first (SMPEG's threads, which a control may
// wait for, wait for that lock), then the control lock is taken. When another
// thread has the control lock, every display hold of the calling thread goes
// before it waits: the control lock's holder may be waiting for SMPEG's
// threads, which wait for a display lock. So no thread ever waits for a
// control lock while it holds a display lock. The holds come back after the
// control lock is given back.
class PlayerControl {
public:
    explicit PlayerControl(PlayerRecord* p);
    ~PlayerControl();
    PlayerControl(const PlayerControl&) = delete;
    PlayerControl& operator=(const PlayerControl&) = delete;

private:
    PlayerRecord* p_;
    HoldSuspended suspended_;  // destroyed after the body gave the control lock back
    bool othersSuspended_ = false;
};

// Held, inside a PlayerControl, around a control that may start SMPEG's
// threads (play, pause, rewind, seek, skip, a status read of a looping
// player): they draw at once, and SDL cuts each frame to its screen, which
// is missing while another thread changes the video mode. Its SDL use keeps
// such a change from starting meanwhile; while one runs on another thread,
// the player first gives up its display as a stop of video does (it plays
// without picture until given one again).
class PlayerStart {
public:
    explicit PlayerStart(PlayerRecord* p);

private:
    VideoCall video_;
};

// Why a file gives no player: traced tells whether the traced native prints
// an error line, trace is the text it prints after "Error: ", reason a
// sentence for an exception.
struct PlayerRefusal {
    bool traced = false;
    std::string trace;
    std::string reason;
};

// Opens the file and makes a player for it; 0 with *why filled when it cannot
// be played.
jint newPlayer(const char* path, SMPEG_Info* info, int audio, PlayerRefusal* why);

// NoScreen (32-bit x86 only): no video mode is set yet, and SMPEG cannot draw
// on the surface without one (see video/YuvConversion.h).
// SDL clips a movie's frames to the screen only: on any other surface a
// picture reaching outside it would be written past the surface's pixels.
// True when the picture at x, y of w x h may be drawn on the player's display
// (none yet, the screen, or inside the surface). Under the control lock.
bool pictureFits(const PlayerRecord* p, int x, int y, int w, int h);

enum class DisplayResult { Ok, NoSurface, NoVideo, CallerPixels, BadSurface, NoScreen, NoMemory };
// Waits for the display lock holding no SdlUse (see Players.cpp).
DisplayResult setPlayerDisplay(PlayerRecord* p, jint surface);

// 0, or -1 when the lock cannot be taken (deleted while waiting). p is the
// caller's pin on handle. A thread that ends holding locks gives them back.
int lockPlayerDisplay(PlayerRecord* p, jint handle);
// 0; -1 when the calling thread holds no lock of the player named by the
// handle (live or deleted), with *live telling whether the handle is live.
int unlockPlayerDisplay(jint handle, bool* live);
// False when the handle names no player.
bool deletePlayer(jint handle);
