// sdl.mpeg.MpegNatives: the players of mpeg/Players.h for the Java face, made
// and given a display without trace output, with the reason of a refusal.
#include "sdl_mpeg_MpegNatives.h"

#include <string>

#include "bridge/ExtErrors.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "mpeg/MpegKinds.h"
#include "mpeg/Players.h"

namespace {

// Why the calling thread's last open gave no player.
thread_local std::string lastRefusal;

}  // namespace

extern "C" {

static jint SMPEGOpenQuietlyBody(JNIEnv* env, jstring file, jint info, jint audio) {
    lastRefusal.clear();
    auto record = lookup<SMPEG_Info>(info);
    if (!record) {
        lastRefusal = "no info record";
        return 0;
    }
    ScopedUtfChars name(env, file);
    if (name.c_str() == nullptr) {
        lastRefusal = "no file name";
        return 0;
    }
    PlayerRefusal why;
    jint handle = newPlayer(name.c_str(), record.get(), audio, &why);
    if (handle == 0) lastRefusal = why.reason;
    return handle;
}

JNIEXPORT jint JNICALL Java_sdl_mpeg_MpegNatives_SMPEGOpenQuietly(JNIEnv* env, jclass, jstring file, jint info, jint audio) {
    return javaBoundary(env, "MPEG open", static_cast<jint>(0), [&] { return SMPEGOpenQuietlyBody(env, file, info, audio); });
}

JNIEXPORT jstring JNICALL Java_sdl_mpeg_MpegNatives_SMPEGLastRefusal(JNIEnv* env, jclass) {
    // The reason may hold the file's name as the UTF-8 bytes C was given: decoded as UTF-8, which
    // NewStringUTF (modified UTF-8) would garble for characters outside the BMP.
    return newStringFromBytes(env, lastRefusal.c_str());
}

JNIEXPORT jstring JNICALL Java_sdl_mpeg_MpegNatives_SMPEGShowOn(JNIEnv* env, jclass, jint player,
                                                               jint surface) {
    const char* why = nullptr;
    // The pin keeps the record valid while setPlayerDisplay waits for locks, even if another
    // thread deletes the player meanwhile.
    PlayerRef p = lookup<PlayerRecord>(player);
    if (!p) {
        why = "the player is closed";
    } else {
        // Ok returns null at once; every other result sets why, so the string made below never
        // comes from null.
        switch (setPlayerDisplay(p.get(), surface)) {
            case DisplayResult::Ok: return nullptr;
            case DisplayResult::NoSurface: why = "the surface is closed"; break;
            // Also the answer while another thread is changing the video mode.
            case DisplayResult::NoVideo: why = "video is not running"; break;
            case DisplayResult::CallerPixels:
                why = "the surface draws on pixel memory given by the program, which could be freed before the player";
                break;
            case DisplayResult::BadSurface: why = "the surface has no pixels"; break;
            case DisplayResult::NoScreen: why = "no video mode is set yet"; break;
            case DisplayResult::NoMemory: why = "out of memory for the picture"; break;
        }
    }
    return env->NewStringUTF(why);
}

}  // extern "C"
