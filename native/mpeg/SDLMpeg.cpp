// sdl.mpeg.SDLMpeg: SMPEG players. A player handle (KIND_MPEG) names a
// MpegPlayer record around the SMPEG object, so that a deleted player's
// handle is answered like 0, and so that the player can own the lock that
// guards the surface it draws on.
//
// The display lock: SMPEG's video thread takes the player's SDL mutex around
// every frame it writes into the display surface; Java takes the same mutex
// through SMPEGLockDisplay / SMPEGUnlockDisplay to read or blit that surface
// between frames. Java's hold is counted per thread here (it nests, and only
// the holder may release it). A control that may wait for SMPEG's threads
// (stop, seek, delete, ...) lets go of the caller's hold while it runs and
// takes it back before it returns, so holding the lock never deadlocks the
// player.
#include "sdl_mpeg_SDLMpeg.h"

#include <SDL.h>
#include <smpeg.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Subsystems.h"
#include "mpeg/MpegKinds.h"
#include "video/YuvConversion.h"
#include "video/ZuviObject.h"
#include "core/Lifecycle.h"
#include "bridge/Trace.h"

namespace {

struct MpegPlayer {
    SMPEG* mpeg;
    SDL_mutex* lock;           // the display lock
    SDL_Surface* display;      // where SMPEG draws, or none
    bool ownsDisplayRef;       // display's refcount was raised for this player
    bool displayLost;          // SDL freed or replaced the display SMPEG drew on
    bool videoWanted;          // the last SMPEGEnableVideo value (on at creation)
    bool scaled;               // SMPEGScaleXY chose the picture's size
    std::atomic<long> holder;  // thread id of the Java thread holding the lock, or 0
    int depth;                 // nesting of that thread's hold
    // What SMPEG draws on instead of display where SDL's own conversion for display
    // would crash (32-bit x86, see video/YuvConversion.h), or none.
    SDL_Surface* staging = nullptr;
};

long currentThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

}  // namespace

ZUVI_HANDLE_KIND(MpegPlayer, KIND_MPEG);

namespace {

// Gives up the calling thread's hold on the display lock for the lifetime of
// this object (while a control that may wait for SMPEG's threads runs).
class HoldSuspended {
public:
    explicit HoldSuspended(MpegPlayer* p) : p_(p) {
        if (p_->holder.load() == currentThreadId()) {
            depth_ = p_->depth;
            p_->depth = 0;
            p_->holder.store(0);
            SDL_mutexV(p_->lock);
        }
    }
    ~HoldSuspended() {
        if (depth_ > 0) {
            SDL_mutexP(p_->lock);
            p_->holder.store(currentThreadId());
            p_->depth = depth_;
        }
    }
    HoldSuspended(const HoldSuspended&) = delete;
    HoldSuspended& operator=(const HoldSuspended&) = delete;

private:
    MpegPlayer* p_;
    int depth_ = 0;
};

// The player, or none after printing the line for a missing player.
Ref<MpegPlayer> playerOrSay(jint handle, const char* line) {
    Ref<MpegPlayer> p = lookup<MpegPlayer>(handle);
    if (!p) trace("%s", line);
    return p;
}

// Drops the player's hold on its display surface (SMPEG must not be drawing).
void releaseDisplay(MpegPlayer* p) {
    if (p->display != nullptr && p->ownsDisplayRef) SDL_FreeSurface(p->display);
    freeYuvStaging(p->staging);
    p->staging = nullptr;
    p->display = nullptr;
    p->ownsDisplayRef = false;
}

// SDL is about to replace the display (everyDisplay false) or stop video
// (true). SMPEG clips every frame against SDL's current screen, which is
// missing while a mode changes: stop every player that draws. Players on the
// screen, and on any surface when video stops, also forget their display and
// play without picture until given a new one; the others play on when asked.
void detachPlayers(bool everyDisplay) {
    std::vector<jint> handles;
    registryForEach(
        KIND_MPEG, [](int32_t h, void*, void* ctx) { static_cast<std::vector<jint>*>(ctx)->push_back(h); },
        &handles);
    SDL_Surface* screen = SDL_GetVideoSurface();
    for (jint h : handles) {
        Ref<MpegPlayer> ref = lookup<MpegPlayer>(h);  // a delete meanwhile waits for this
        MpegPlayer* p = ref.get();
        if (p == nullptr || p->display == nullptr) continue;
        HoldSuspended suspended(p);
        SMPEG_stop(p->mpeg);
        if (!everyDisplay && p->display != screen) continue;
        SMPEG_enablevideo(p->mpeg, 0);
        releaseDisplay(p);
        p->displayLost = true;
    }
}

bool readable(const char* path) {
    FILE* f = fopen(path, "rb");
    if (f == nullptr) return false;
    fclose(f);
    return true;
}


}  // namespace

void playersOnVideoModeChange() { detachPlayers(false); }
void playersOnVideoQuit() { detachPlayers(true); }

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGNew(JNIEnv* env, jclass, jstring file, jint info,
                                                     jint audio) {
    trace("--JNI-- SDLMpeg:New Inside \n");
    auto record = lookup<SMPEG_Info>(info);
    if (!record) return 0;
    ScopedUtfChars name(env, file);
    if (name.c_str() == nullptr) return 0;
    trace("--JNI-- SDLMpeg:New Avant le lancement infoHandle: %d file: %s \n", info, name.c_str());
    // SMPEG passes the name of a file it cannot open to SDL_SetError as a
    // format, so a name holding '%' crashes it: answer for SMPEG then.
    if (strchr(name.c_str(), '%') != nullptr && !readable(name.c_str())) {
        trace("--JNI-- SDLMpeg:New Apres le lancement \n");
        trace("--JNI-- SDLMpeg:New fileName: %s Error: Couldn't open %s\n", name.c_str(), name.c_str());
        return 0;
    }
    SMPEG* mpeg = SMPEG_new(name.c_str(), record.get(), audio);
    trace("--JNI-- SDLMpeg:New Apres le lancement \n");
    if (mpeg == nullptr) return 0;
    // SMPEG reports a file that holds no MPEG stream with an empty text.
    if (const char* error = SMPEG_error(mpeg)) {
        trace("--JNI-- SDLMpeg:New fileName: %s Error: %s\n", name.c_str(), error);
        SMPEG_delete(mpeg);
        return 0;
    }
    MpegPlayer* p = new (std::nothrow) MpegPlayer{mpeg, SDL_CreateMutex(), nullptr, false, false,
                                                  true, false, {0}, 0};
    jint handle = 0;
    if (p != nullptr && p->lock != nullptr) handle = registryAdd(KIND_MPEG, p);
    if (handle == 0) {
        SMPEG_delete(mpeg);
        if (p != nullptr && p->lock != nullptr) SDL_DestroyMutex(p->lock);
        delete p;
        return 0;
    }
    return handle;
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_getSMPEGVersion(JNIEnv*, jclass) {
    SDL_version* v = static_cast<SDL_version*>(malloc(sizeof(SDL_version)));
    if (v == nullptr) return 0;
    // The interface the library is built on, not the run-time patch level.
    v->major = 0;
    v->minor = 4;
    v->patch = 0;
    jint handle = registryAdd(KIND_MPEG_VERSION, v, sizeof(SDL_version));
    if (handle == 0) free(v);
    return handle;
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGEnableAudio(JNIEnv*, jclass, jint player,
                                                              jint enable) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:enableAudio handle is null\n")) {
        HoldSuspended suspended(p.get());
        SMPEG_enableaudio(p->mpeg, enable);
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGEnableVideo(JNIEnv*, jclass, jint player,
                                                              jint enable) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:enableVideo handle is null\n")) {
        p->videoWanted = enable != 0;
        // Without its display SMPEG would draw on freed memory: the picture
        // comes back with the next SMPEGSetDisplay.
        if (enable != 0 && p->displayLost) return;
        HoldSuspended suspended(p.get());
        SMPEG_enablevideo(p->mpeg, enable);
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGSetVolume(JNIEnv*, jclass, jint player,
                                                            jint volume) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:SetVolume handle is null\n")) {
        SMPEG_setvolume(p->mpeg, volume);
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGLoop(JNIEnv*, jclass, jint player, jint repeat) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:Loops handle is null\n")) {
        SMPEG_loop(p->mpeg, repeat);
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGSeek(JNIEnv*, jclass, jint player, jint bytes) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:Seek handle is null\n")) {
        HoldSuspended suspended(p.get());
        SMPEG_seek(p->mpeg, bytes);
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGSkip(JNIEnv*, jclass, jint player, jint seconds) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:skip handle is null\n")) {
        HoldSuspended suspended(p.get());
        SMPEG_skip(p->mpeg, static_cast<float>(seconds));
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGPlay(JNIEnv*, jclass, jint player) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:play handle is null\n")) {
        HoldSuspended suspended(p.get());
        SMPEG_play(p->mpeg);
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGPause(JNIEnv*, jclass, jint player) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:pause handle is null\n")) {
        HoldSuspended suspended(p.get());
        SMPEG_pause(p->mpeg);
    }
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGStatus(JNIEnv*, jclass, jint player) {
    Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:Status handle is null\n");
    return p ? SMPEG_status(p->mpeg) : -2;
}

// ---- Beyond the player controls above: display, stop, rewind, info, delete.

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGSetDisplay(JNIEnv*, jclass, jint player,
                                                             jint surface) {
    VideoCall video;  // empty without video, or while it changes on another thread
    Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:setDisplay handle is null\n");
    if (!p) return -1;
    SurfaceRef s = lookupSurface(surface);
    if (!s) {
        trace("--JNI-- SDLMpeg:setDisplay surface is null\n");
        return -1;
    }
    // SMPEG converts frames through a YUV overlay, which needs video.
    if (!video) return -1;
    bool onScreen = s.get() == SDL_GetVideoSurface();
    // Pixels that the caller supplied die with the surface record; SMPEG
    // could outlive them.
    if (!onScreen && (s->flags & SDL_PREALLOC) != 0) return -1;
    if (s->w <= 0 || s->h <= 0 || s->format == nullptr) return -1;
    {
        HoldSuspended suspended(p.get());
        if (p->videoWanted) SMPEG_enablevideo(p->mpeg, 1);
        SDL_mutexP(p->lock);
        SDL_Surface* old = p->display;
        bool oldRef = p->ownsDisplayRef;
        SDL_Surface* oldStaging = p->staging;
        p->staging = makeYuvStaging(s.get());
        // A surface other than the display is kept alive for SMPEG even when
        // Java frees its record; SDL frees the display only when it says so.
        if (!onScreen) ++s->refcount;
        p->display = s.get();
        p->ownsDisplayRef = !onScreen;
        p->displayLost = false;
        // SMPEG keeps the picture's size from the first display it had; unless
        // Java chose a size, the picture fills each new display.
        if (!p->scaled) SMPEG_scaleXY(p->mpeg, s->w, s->h);
        if (p->staging != nullptr) {
            SMPEG_setdisplay(p->mpeg, p->staging, p->lock, yuvStagingFrameDone);
        } else {
            SMPEG_setdisplay(p->mpeg, s.get(), p->lock, nullptr);
        }
        SDL_mutexV(p->lock);
        if (old != nullptr && oldRef) SDL_FreeSurface(old);
        freeYuvStaging(oldStaging);
    }
    return 0;
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGLockDisplay(JNIEnv*, jclass, jint player) {
    Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:lockDisplay handle is null\n");
    if (!p) return -1;
    long self = currentThreadId();
    if (p->holder.load() == self) {
        ++p->depth;
        return 0;
    }
    if (SDL_mutexP(p->lock) != 0) return -1;
    p->holder.store(self);
    p->depth = 1;
    return 0;
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGUnlockDisplay(JNIEnv*, jclass, jint player) {
    Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:unlockDisplay handle is null\n");
    if (!p) return -1;
    if (p->holder.load() != currentThreadId()) return -1;  // not this thread's hold
    if (--p->depth == 0) {
        p->holder.store(0);
        SDL_mutexV(p->lock);
    }
    return 0;
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGScaleXY(JNIEnv*, jclass, jint player, jint width,
                                                          jint height) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:scaleXY handle is null\n")) {
        if (width <= 0 || height <= 0) return;
        HoldSuspended suspended(p.get());
        SDL_mutexP(p->lock);
        p->scaled = true;
        SMPEG_scaleXY(p->mpeg, width, height);
        SDL_mutexV(p->lock);
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGMove(JNIEnv*, jclass, jint player, jint x, jint y) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:move handle is null\n")) {
        HoldSuspended suspended(p.get());
        SDL_mutexP(p->lock);
        SMPEG_move(p->mpeg, x, y);
        SDL_mutexV(p->lock);
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGStop(JNIEnv*, jclass, jint player) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:stop handle is null\n")) {
        HoldSuspended suspended(p.get());
        SMPEG_stop(p->mpeg);
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGRewind(JNIEnv*, jclass, jint player) {
    if (Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:rewind handle is null\n")) {
        HoldSuspended suspended(p.get());
        SMPEG_rewind(p->mpeg);
    }
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGGetInfo(JNIEnv*, jclass, jint player, jint info) {
    Ref<MpegPlayer> p = playerOrSay(player, "--JNI-- SDLMpeg:getInfo handle is null\n");
    if (!p) return -1;
    auto record = lookup<SMPEG_Info>(info);
    if (!record) {
        trace("--JNI-- SDLMpeg:getInfo info is null\n");
        return -1;
    }
    SMPEG_getinfo(p->mpeg, record.get());
    return 0;
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGDelete(JNIEnv*, jclass, jint player) {
    MpegPlayer* p = static_cast<MpegPlayer*>(registryTake(player, KIND_MPEG));
    if (p == nullptr) {
        trace("--JNI-- SDLMpeg:delete handle is null\n");
        return;
    }
    if (p->holder.load() == currentThreadId()) {
        p->holder.store(0);
        p->depth = 0;
        SDL_mutexV(p->lock);
    }
    SMPEG_delete(p->mpeg);  // stops and joins the player's threads
    releaseDisplay(p);
    SDL_DestroyMutex(p->lock);
    delete p;
}

}  // extern "C"
