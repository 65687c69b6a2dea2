// sdl.mpeg.SDLMpeg: SMPEG players. A player handle (KIND_MPEG) names a
// PlayerRecord (mpeg/Players.h) around the SMPEG object, so that a
// deleted player's handle is answered like 0, and so that the player can own
// the lock that guards the surface it draws on.
//
// The display lock: SMPEG's video thread takes the player's SDL mutex around
// every frame it writes into the display surface; Java takes the same mutex
// through SMPEGLockDisplay / SMPEGUnlockDisplay to read or blit that surface
// between frames. Java's hold is counted per thread (it nests, and only the
// holder may release it, also after another thread deleted the player). A
// control that may wait for SMPEG's threads (stop, seek, delete, ...) lets go
// of the caller's hold while it runs and takes it back before it returns, so
// holding the lock never deadlocks the player.
//
// Every call into a player's SMPEG object runs under the player's control
// lock (PlayerControl, mpeg/Players.h; the controls take it through
// ControlledPlayer below): SMPEG crashes when two threads control one player
// at once. The display lock natives never take it.
#include "sdl_mpeg_SDLMpeg.h"

#include <SDL.h>
#include <smpeg.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "bridge/ExtErrors.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Trace.h"
#include "mpeg/MpegKinds.h"
#include "mpeg/Players.h"

namespace {

// The player, pinned, or none after printing the line for a missing player.
PlayerRef playerOrSay(jint handle, const char* line) {
    PlayerRef p = lookup<PlayerRecord>(handle);
    if (!p) trace("%s", line);
    return p;
}

// One control of the traced face: the player, pinned and under its control
// lock (PlayerControl) for the lifetime of this object, or none after printing
// the line for a missing player.
class ControlledPlayer {
public:
    ControlledPlayer(jint handle, const char* missingLine) : ref_(playerOrSay(handle, missingLine)) {
        if (ref_) control_.emplace(ref_.get());
    }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    PlayerRecord* operator->() const { return ref_.get(); }
    PlayerRecord* get() const { return ref_.get(); }

private:
    PlayerRef ref_;                          // given back after the control lock
    std::optional<PlayerControl> control_;
};

}  // namespace

extern "C" {

static jint SMPEGNewBody(JNIEnv* env, jstring file, jint info, jint audio) {
    traceText("--JNI-- SDLMpeg:New Inside \n");
    auto record = lookup<SMPEG_Info>(info);
    if (!record) return 0;
    ScopedUtfChars name(env, file);
    if (name.c_str() == nullptr) return 0;
    trace("--JNI-- SDLMpeg:New Avant le lancement infoHandle: %d file: %s \n", info, name.c_str());
    PlayerRefusal why;
    jint handle = newPlayer(name.c_str(), record.get(), audio, &why);
    traceText("--JNI-- SDLMpeg:New Apres le lancement \n");
    if (handle == 0 && why.traced)
        trace("--JNI-- SDLMpeg:New fileName: %s Error: %s\n", name.c_str(), why.trace.c_str());
    return handle;
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGNew(JNIEnv* env, jclass, jstring file, jint info, jint audio) {
    return javaBoundary(env, "MPEG open", static_cast<jint>(0), [&] { return SMPEGNewBody(env, file, info, audio); });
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
    ControlledPlayer p(player, "--JNI-- SDLMpeg:enableAudio handle is null\n");
    if (!p) return;
    SMPEG_enableaudio(p->mpeg, enable);
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGEnableVideo(JNIEnv*, jclass, jint player,
                                                              jint enable) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:enableVideo handle is null\n");
    if (!p) return;
    p->videoWanted = enable != 0;
    // Without its display SMPEG would draw on freed memory: the picture
    // comes back with the next SMPEGSetDisplay.
    if (enable != 0 && p->displayLost) return;
    SMPEG_enablevideo(p->mpeg, enable);
    if (enable != 0 && p->display != nullptr) {
        // SMPEG ignores a size or a place given while its video is off.
        lockDisplay(p.get());
        if (p->scaled) SMPEG_scaleXY(p->mpeg, p->pictureW, p->pictureH);
        SMPEG_move(p->mpeg, p->pictureX, p->pictureY);
        unlockDisplay(p.get());
    }
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGSetVolume(JNIEnv*, jclass, jint player,
                                                            jint volume) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:SetVolume handle is null\n");
    if (!p) return;
    SMPEG_setvolume(p->mpeg, volume);
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGLoop(JNIEnv*, jclass, jint player, jint repeat) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:Loops handle is null\n");
    if (!p) return;
    p->looping = repeat != 0;
    SMPEG_loop(p->mpeg, repeat);
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGSeek(JNIEnv*, jclass, jint player, jint bytes) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:Seek handle is null\n");
    if (!p) return;
    PlayerStart start(p.get());
    // A player that is not playing draws the frame it seeks to, and with no display
    // SMPEG has nowhere to draw (SIGSEGV in its RenderFrame): video is off across the
    // seek then, as it decodes nothing without a display anyway.
    // (A player whose display was lost has its video off already, and keeps it off.)
    const bool nowhereToDraw = p->display == nullptr && p->staging == nullptr && p->videoWanted &&
                               !p->displayLost && SMPEG_status(p->mpeg) != SMPEG_PLAYING;
    if (nowhereToDraw) SMPEG_enablevideo(p->mpeg, 0);
    SMPEG_seek(p->mpeg, bytes);
    if (nowhereToDraw) SMPEG_enablevideo(p->mpeg, 1);
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGSkip(JNIEnv*, jclass, jint player, jint seconds) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:skip handle is null\n");
    if (!p) return;
    PlayerStart start(p.get());
    SMPEG_skip(p->mpeg, static_cast<float>(seconds));
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGPlay(JNIEnv*, jclass, jint player) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:play handle is null\n");
    if (!p) return;
    PlayerStart start(p.get());
    SMPEG_play(p->mpeg);
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGPause(JNIEnv*, jclass, jint player) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:pause handle is null\n");
    if (!p) return;
    PlayerStart start(p.get());
    SMPEG_pause(p->mpeg);
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGStatus(JNIEnv*, jclass, jint player) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:Status handle is null\n");
    if (!p) return -2;
    // With its loop on, SMPEG's status starts the player again: a control.
    PlayerStart start(p.get());
    return SMPEG_status(p->mpeg);
}

// ---- Beyond the player controls above: display, stop, rewind, info, delete.

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGSetDisplay(JNIEnv*, jclass, jint player,
                                                             jint surface) {
    PlayerRef p = playerOrSay(player, "--JNI-- SDLMpeg:setDisplay handle is null\n");
    if (!p) return -1;
    DisplayResult r = setPlayerDisplay(p.get(), surface);
    if (r == DisplayResult::NoSurface) traceText("--JNI-- SDLMpeg:setDisplay surface is null\n");
    return r == DisplayResult::Ok ? 0 : -1;
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGLockDisplay(JNIEnv*, jclass, jint player) {
    PlayerRef p = playerOrSay(player, "--JNI-- SDLMpeg:lockDisplay handle is null\n");
    return p ? lockPlayerDisplay(p.get(), player) : -1;
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGUnlockDisplay(JNIEnv*, jclass, jint player) {
    bool live = false;
    if (unlockPlayerDisplay(player, &live) == 0) return 0;
    if (!live) traceText("--JNI-- SDLMpeg:unlockDisplay handle is null\n");
    return -1;
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGScaleXY(JNIEnv*, jclass, jint player, jint width,
                                                          jint height) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:scaleXY handle is null\n");
    if (!p || width <= 0 || height <= 0) return;
    lockDisplay(p.get());
    // Refused when the picture would reach outside a display other than the screen.
    if (pictureFits(p.get(), p->pictureX, p->pictureY, width, height)) {
        p->scaled = true;
        p->pictureW = width;
        p->pictureH = height;
        SMPEG_scaleXY(p->mpeg, width, height);
    }
    unlockDisplay(p.get());
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGMove(JNIEnv*, jclass, jint player, jint x, jint y) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:move handle is null\n");
    if (!p) return;
    lockDisplay(p.get());
    // Refused when the picture would reach outside a display other than the screen.
    const SDL_Surface* d = p->display;
    int w = p->scaled ? p->pictureW : (d != nullptr ? d->w : 0);
    int h = p->scaled ? p->pictureH : (d != nullptr ? d->h : 0);
    if (pictureFits(p.get(), x, y, w, h)) {
        p->pictureX = x;
        p->pictureY = y;
        SMPEG_move(p->mpeg, x, y);
    }
    unlockDisplay(p.get());
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGStop(JNIEnv*, jclass, jint player) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:stop handle is null\n");
    if (!p) return;
    SMPEG_stop(p->mpeg);
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGRewind(JNIEnv*, jclass, jint player) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:rewind handle is null\n");
    if (!p) return;
    PlayerStart start(p.get());
    SMPEG_rewind(p->mpeg);
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGGetInfo(JNIEnv*, jclass, jint player, jint info) {
    ControlledPlayer p(player, "--JNI-- SDLMpeg:getInfo handle is null\n");
    if (!p) return -1;
    auto record = lookup<SMPEG_Info>(info);
    if (!record) {
        traceText("--JNI-- SDLMpeg:getInfo info is null\n");
        return -1;
    }
    SMPEG_getinfo(p->mpeg, record.get());
    return 0;
}

JNIEXPORT void JNICALL Java_sdl_mpeg_SDLMpeg_SMPEGDelete(JNIEnv*, jclass, jint player) {
    if (!deletePlayer(player)) traceText("--JNI-- SDLMpeg:delete handle is null\n");
}

}  // extern "C"
