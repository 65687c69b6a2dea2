// Natives of sdl.ext.gfx.FrameRate: SDL_gfx's frame-rate manager. Each
// manager has a lock of its own, so two threads sharing one never tear its
// counters (the delay holds it while it sleeps, at most one frame).
#include "sdl_ext_gfx_FrameRate.h"

#include <SDL.h>
#include <SDL_framerate.h>

#include <mutex>
#include <new>

#include "bridge/ExtErrors.h"
#include "bridge/Lookup.h"

namespace {

// One manager with its mutex; the natives that set, read or delay take the mutex first.
struct FrameRateRecord {
    FPSmanager manager;
    std::mutex lock;
};

}  // namespace

ZUVI_HANDLE_KIND(FrameRateRecord, KIND_FRAMERATE);

namespace {

// Template argument of retire below; pairs with the new in newFrameRate.
void destroyRecord(FrameRateRecord* r) { delete r; }

// Leaves a Java exception pending when the handle is dead, so callers must test the result and
// return at once.
Ref<FrameRateRecord> manager(JNIEnv* env, jint handle) {
    Ref<FrameRateRecord> r = lookup<FrameRateRecord>(handle);
    if (!r) throwIllegalState(env, "frame rate: closed or never made");
    return r;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_FrameRate_newFrameRate(JNIEnv* env, jclass) {
    // The nothrow form gives null on failure, so no C++ exception crosses into the JVM.
    FrameRateRecord* r = new (std::nothrow) FrameRateRecord();
    if (r == nullptr) {
        throwSdlException(env, "cannot make a frame-rate manager", "out of memory");
        return 0;
    }
    SDL_initFramerate(&r->manager);
    jint h = registryAdd(KIND_FRAMERATE, r, sizeof(FrameRateRecord));
    // The registry did not take the record, so it is still ours to delete; h is 0 and is returned
    // as such.
    if (h == 0) {
        delete r;
        throwSdlException(env, "cannot make a frame-rate manager", "no handle left");
    }
    return h;
}

JNIEXPORT void JNICALL Java_sdl_ext_gfx_FrameRate_freeFrameRate(JNIEnv*, jclass, jint handle) {
    retire<FrameRateRecord, destroyRecord>(handle);
}

JNIEXPORT void JNICALL Java_sdl_ext_gfx_FrameRate_frameRateSet(JNIEnv* env, jclass, jint handle, jint rate) {
    // Tested before the handle, so a bad rate is reported even for a closed manager.
    if (rate < FPS_LOWER_LIMIT || rate > FPS_UPPER_LIMIT) {
        throwIllegalArgument(env, "frame rate: rate outside 1 to 200 frames a second");
        return;
    }
    Ref<FrameRateRecord> r = manager(env, handle);
    if (!r) return;
    // Declared after r, so the mutex is unlocked before the reference is dropped; the other way
    // round, the record could be gone before its mutex is released.
    std::lock_guard<std::mutex> lock(r->lock);
    SDL_setFramerate(&r->manager, static_cast<Uint32>(rate));
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_FrameRate_frameRateGet(JNIEnv* env, jclass, jint handle) {
    Ref<FrameRateRecord> r = manager(env, handle);
    if (!r) return -1;
    std::lock_guard<std::mutex> lock(r->lock);
    return SDL_getFramerate(&r->manager);
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_FrameRate_frameRateCount(JNIEnv* env, jclass, jint handle) {
    Ref<FrameRateRecord> r = manager(env, handle);
    if (!r) return -1;
    std::lock_guard<std::mutex> lock(r->lock);
    return SDL_getFramecount(&r->manager);
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_FrameRate_frameRateDelay(JNIEnv* env, jclass, jint handle) {
    Ref<FrameRateRecord> r = manager(env, handle);
    if (!r) return -1;
    // Held through the sleep: a set or get from another thread waits until this delay returns.
    std::lock_guard<std::mutex> lock(r->lock);
    return static_cast<jint>(SDL_framerateDelay(&r->manager));
}

}  // extern "C"
