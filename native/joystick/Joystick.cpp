// Natives of sdl.joystick.Joystick: SDL 1.2's joystick API. Each open makes
// a record and handle of its own (SDL counts opens of one device itself), so
// each handle closes exactly once. SDL indexes its axis, ball, hat and button
// arrays with only an upper-bound check, so indexes are checked here; and
// SDL_JoystickUpdate walks a list that exists only while the subsystem runs.
#include "sdl_joystick_Joystick.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "joystick/Joysticks.h"
#include "bridge/ExtErrors.h"
#include "bridge/Lookup.h"
#include "bridge/Registry.h"
#include "bridge/Subsystems.h"
#include "core/Lifecycle.h"

namespace {

struct JoyRecord {
    SDL_Joystick* joy;
};

}  // namespace

ZUVI_HANDLE_KIND(JoyRecord, KIND_JOYSTICK);

namespace {

bool joystickUp() { return subsystemUp(SDL_INIT_JOYSTICK); }

// A call into SDL's joystick code that no handle keeps safe (the device
// list, SDL_JoystickUpdate's walk of the open joysticks): inside a joystick
// use, so a stop or start of the joystick subsystem on another thread waits
// for it, and while one runs the call answers as without joysticks.
class JoystickCall {
public:
    JoystickCall() : ok_(use_ && joystickUp()) {}
    explicit operator bool() const { return ok_; }

private:
    SdlUse use_{kScopeJoystick};
    bool ok_;
};

void collect(int32_t handle, void*, void* ctx) { static_cast<std::vector<int32_t>*>(ctx)->push_back(handle); }

// The open joystick behind handle, pinned for the call: a close or SDL
// stopping waits for it.
struct Joy {
    Ref<JoyRecord> record;
    SDL_Joystick* get() const { return record ? record->joy : nullptr; }
    explicit operator bool() const { return static_cast<bool>(record); }
};

Joy joystick(JNIEnv* env, jint handle) {
    Joy j{lookup<JoyRecord>(handle)};
    if (!j) throwIllegalState(env, "joystick: closed or never opened");
    return j;
}

// One of SDL's questions about the joystick behind handle, or -1 (with the
// exception raised) when it is closed.
template <int (*Question)(SDL_Joystick*)>
jint ask(JNIEnv* env, jint handle) {
    Joy jr = joystick(env, handle);
    SDL_Joystick* j = jr.get();
    return j ? Question(j) : -1;
}

bool indexIn(JNIEnv* env, jint i, int count, const char* what) {
    if (i < 0 || i >= count) {
        char msg[96];
        snprintf(msg, sizeof msg, "joystick: %s %d outside 0 to %d", what, i, count - 1);
        throwIllegalArgument(env, msg);
        return false;
    }
    return true;
}

}  // namespace

// SDL closes every joystick when the subsystem stops: the handles die first,
// each once no call is using it.
void forgetJoysticks() {
    std::vector<int32_t> handles;
    registryForEach(HandleKindOf<JoyRecord>::kind, collect, &handles);
    for (int32_t h : handles) free(registryTake(h, HandleKindOf<JoyRecord>::kind));
}

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLNumJoysticks(JNIEnv*, jclass) {
    JoystickCall call;
    return call ? SDL_NumJoysticks() : 0;
}

JNIEXPORT jstring JNICALL Java_sdl_joystick_Joystick_SDLJoystickName(JNIEnv* env, jclass, jint index) {
    JoystickCall call;
    if (!call || index < 0 || index >= SDL_NumJoysticks()) return nullptr;
    const char* name = SDL_JoystickName(index);
    return name ? newStringFromBytes(env, name) : nullptr;
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickOpened(JNIEnv*, jclass, jint index) {
    JoystickCall call;
    if (!call || index < 0 || index >= SDL_NumJoysticks()) return 0;
    return SDL_JoystickOpened(index);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickOpen(JNIEnv* env, jclass, jint index) {
    char what[64];
    snprintf(what, sizeof what, "cannot open joystick %d", index);
    JoystickCall call;
    if (!call) {
        throwSdlException(env, what, "the joystick subsystem is not initialised (SDL_INIT_JOYSTICK)");
        return 0;
    }
    int n = SDL_NumJoysticks();
    if (index < 0 || index >= n) {
        char why[64];
        snprintf(why, sizeof why, "no such joystick (%d present)", n);
        throwSdlException(env, what, why);
        return 0;
    }
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (j == nullptr) {
        throwSdlFailure(env, what);
        return 0;
    }
    JoyRecord* r = static_cast<JoyRecord*>(malloc(sizeof(JoyRecord)));
    jint h = r ? registryAdd(HandleKindOf<JoyRecord>::kind, r, sizeof(JoyRecord)) : 0;
    if (h == 0) {
        free(r);
        SDL_JoystickClose(j);
        throwSdlException(env, what, "out of memory or handles");
        return 0;
    }
    r->joy = j;
    return h;
}

JNIEXPORT void JNICALL Java_sdl_joystick_Joystick_freeJoystick(JNIEnv*, jclass, jint handle) {
    // Waits for calls still using it, so SDL never sees the joystick again once closed.
    JoyRecord* r = static_cast<JoyRecord*>(registryTake(handle, HandleKindOf<JoyRecord>::kind));
    if (r == nullptr) return;  // closed already, or never a joystick: nothing to do
    JoystickCall call;
    if (call) SDL_JoystickClose(r->joy);
    free(r);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickIndex(JNIEnv* env, jclass, jint handle) {
    return ask<SDL_JoystickIndex>(env, handle);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickNumAxes(JNIEnv* env, jclass, jint handle) {
    return ask<SDL_JoystickNumAxes>(env, handle);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickNumBalls(JNIEnv* env, jclass, jint handle) {
    return ask<SDL_JoystickNumBalls>(env, handle);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickNumHats(JNIEnv* env, jclass, jint handle) {
    return ask<SDL_JoystickNumHats>(env, handle);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickNumButtons(JNIEnv* env, jclass, jint handle) {
    return ask<SDL_JoystickNumButtons>(env, handle);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickGetAxis(JNIEnv* env, jclass, jint handle, jint axis) {
    Joy jr = joystick(env, handle);
    SDL_Joystick* j = jr.get();
    if (j == nullptr || !indexIn(env, axis, SDL_JoystickNumAxes(j), "axis")) return 0;
    return SDL_JoystickGetAxis(j, axis);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickGetHat(JNIEnv* env, jclass, jint handle, jint hat) {
    Joy jr = joystick(env, handle);
    SDL_Joystick* j = jr.get();
    if (j == nullptr || !indexIn(env, hat, SDL_JoystickNumHats(j), "hat")) return 0;
    return SDL_JoystickGetHat(j, hat);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickGetButton(JNIEnv* env, jclass, jint handle,
                                                                       jint button) {
    Joy jr = joystick(env, handle);
    SDL_Joystick* j = jr.get();
    if (j == nullptr || !indexIn(env, button, SDL_JoystickNumButtons(j), "button")) return 0;
    return SDL_JoystickGetButton(j, button);
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickGetBall(JNIEnv* env, jclass, jint handle, jint ball,
                                                                     jintArray motion) {
    Joy jr = joystick(env, handle);
    SDL_Joystick* j = jr.get();
    if (j == nullptr) return -1;
    if (motion == nullptr || env->GetArrayLength(motion) != 2) {
        throwIllegalArgument(env, "joystick: the ball motion array must hold 2 ints");
        return -1;
    }
    if (!indexIn(env, ball, SDL_JoystickNumBalls(j), "ball")) return -1;
    int d[2] = {0, 0};
    int r = SDL_JoystickGetBall(j, ball, &d[0], &d[1]);
    jint out[2] = {d[0], d[1]};
    env->SetIntArrayRegion(motion, 0, 2, out);
    return r;
}

JNIEXPORT void JNICALL Java_sdl_joystick_Joystick_SDLJoystickUpdate(JNIEnv*, jclass) {
    JoystickCall call;
    if (call) SDL_JoystickUpdate();
}

JNIEXPORT jint JNICALL Java_sdl_joystick_Joystick_SDLJoystickEventState(JNIEnv* env, jclass, jint state) {
    if (state != SDL_QUERY && state != SDL_IGNORE && state != SDL_ENABLE) {
        throwIllegalArgument(env, "joystick: event state must be -1 (query), 0 (ignore) or 1 (enable)");
        return -1;
    }
    return SDL_JoystickEventState(state);
}

}  // extern "C"
