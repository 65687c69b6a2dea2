// Natives of sdl.core.Main: starting and stopping SDL, random numbers,
// errors, ticks and delays.
#include "sdl_core_Main.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "bridge/Exchange.h"
#include "core/Shutdown.h"

namespace {

// A Java string from bytes that should be UTF-8 but may not be (SDL's error
// text quotes file names as given): each invalid byte becomes U+FFFD, so the
// VM never sees malformed modified UTF-8.
jstring newStringFromBytes(JNIEnv* env, const char* text) {
    std::vector<jchar> out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p) {
        unsigned c = *p;
        int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        unsigned cp = more == 0 ? c : more == 1 ? (c & 0x1F) : more == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = more >= 0;
        for (int i = 1; ok && i <= more; i++) {
            if ((p[i] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i] & 0x3F);
        }
        static const unsigned minimum[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minimum[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            p++;
            continue;
        }
        if (cp >= 0x10000) {
            out.push_back(static_cast<jchar>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(cp));
        }
        p += more + 1;
    }
    static const jchar none = 0;
    return env->NewString(out.empty() ? &none : out.data(), static_cast<jsize>(out.size()));
}

}  // namespace

extern "C" {

// Starts and stops run one at a time (SDL 1.2 keeps no lock of its own),
// never beside a call into the subsystems they start or stop.
JNIEXPORT jint JNICALL Java_sdl_core_Main_SDLInit(JNIEnv*, jclass, jint flags) {
    SubsystemChange change(static_cast<Uint32>(flags));
    return SDL_Init(static_cast<Uint32>(flags));
}

JNIEXPORT jint JNICALL Java_sdl_core_Main_SDLInitSubSystem(JNIEnv*, jclass, jint flags) {
    SubsystemChange change(static_cast<Uint32>(flags));
    return SDL_InitSubSystem(static_cast<Uint32>(flags));
}

JNIEXPORT void JNICALL Java_sdl_core_Main_SDLQuitSubSystem(JNIEnv*, jclass, jint flags) {
    // Stopping audio from inside the audio callback would tear the device down
    // under its own thread, which SDL then waits for: refused, as SDLCloseAudio is.
    if (quitRefused(static_cast<Uint32>(flags))) return;
    SubsystemChange change(static_cast<Uint32>(flags));
    prepareQuit(static_cast<Uint32>(flags));
    SDL_QuitSubSystem(static_cast<Uint32>(flags));
}

JNIEXPORT jint JNICALL Java_sdl_core_Main_SDLWasInit(JNIEnv*, jclass, jint flags) {
    return static_cast<jint>(SDL_WasInit(static_cast<Uint32>(flags)));
}

JNIEXPORT void JNICALL Java_sdl_core_Main_SDLQuit(JNIEnv*, jclass) {
    if (quitRefused(SDL_INIT_EVERYTHING)) return;  // see SDLQuitSubSystem
    SubsystemChange change(SDL_INIT_EVERYTHING);
    prepareQuit(SDL_INIT_EVERYTHING);
    SDL_Quit();
}

JNIEXPORT jint JNICALL Java_sdl_core_Main_Rand(JNIEnv*, jclass) {
    return rand();
}

JNIEXPORT void JNICALL Java_sdl_core_Main_SRand(JNIEnv*, jclass, jint seed) {
    srand(static_cast<unsigned>(seed));
}

JNIEXPORT jstring JNICALL Java_sdl_core_Main_SDLGetError(JNIEnv* env, jclass) {
    return newStringFromBytes(env, SDL_GetError());
}

JNIEXPORT jint JNICALL Java_sdl_core_Main_SDLGetTicks(JNIEnv*, jclass) {
    return static_cast<jint>(SDL_GetTicks());
}

JNIEXPORT void JNICALL Java_sdl_core_Main_SDLDelay(JNIEnv* env, jclass, jint milliseconds) {
    // SDL takes an unsigned count: -1 would wait 49 days.
    if (milliseconds < 0) {
        throwRuntimeException(env, "SDLDelay: the delay must not be negative");
        return;
    }
    SDL_Delay(static_cast<Uint32>(milliseconds));
}

}  // extern "C"
