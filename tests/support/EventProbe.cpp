// Test-only natives that put events of any content on SDL's queue, so that
// the event mirrors can be checked bit for bit.
#include "zuvi_testing_EventProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Starting from zeros means that fields a push function does not set, such as which in a key
// event, read back as 0 and not as stack garbage.
SDL_Event blank() {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    return e;
}

}  // namespace

extern "C" {

// The type comes from the caller and is not checked against state, so contradictory pairs can be
// queued. Type, state and scancode keep their low 8 bits, unicode its low 16. The result is
// SDL_PushEvent's own: 0 when queued, -1 when it could not be.
JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushKey(JNIEnv*, jclass, jint type, jint state, jint scanCode,
                                                            jint sym, jint mod, jint unicode) {
    SDL_Event e = blank();
    e.key.type = static_cast<Uint8>(type);
    e.key.state = static_cast<Uint8>(state);
    e.key.keysym.scancode = static_cast<Uint8>(scanCode);
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    e.key.keysym.unicode = static_cast<Uint16>(unicode);
    return SDL_PushEvent(&e);
}

// SDL stores positions unsigned and movements signed, both in 16 bits: x = -1 comes back as 65535,
// while xrel = -1 stays -1.
JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushMotion(JNIEnv*, jclass, jint state, jint x, jint y, jint xrel,
                                                               jint yrel) {
    SDL_Event e = blank();
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.state = static_cast<Uint8>(state);
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    e.motion.xrel = static_cast<Sint16>(xrel);
    e.motion.yrel = static_cast<Sint16>(yrel);
    return SDL_PushEvent(&e);
}

// As with keys, type and state are independent; button and state keep 8 bits and the position is
// unsigned 16-bit.
JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushButton(JNIEnv*, jclass, jint type, jint button, jint state,
                                                               jint x, jint y) {
    SDL_Event e = blank();
    e.button.type = static_cast<Uint8>(type);
    e.button.button = static_cast<Uint8>(button);
    e.button.state = static_cast<Uint8>(state);
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return SDL_PushEvent(&e);
}

// The type is narrowed to 8 bits but not held to SDL's user range, so pollDescribe may report such
// an event under another name.
JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushUser(JNIEnv*, jclass, jint type, jint code, jlong data1,
                                                             jlong data2) {
    SDL_Event e = blank();
    e.user.type = static_cast<Uint8>(type);
    e.user.code = code;
    // Going through uintptr_t fits the Java long to the pointer size; with 32-bit pointers the
    // upper half is dropped. The values are only carried along and printed, never dereferenced as
    // user data.
    e.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(data1));
    e.user.data2 = reinterpret_cast<void*>(static_cast<uintptr_t>(data2));
    return SDL_PushEvent(&e);
}

// Gives SDL's own name for a key code, for comparison with names obtained elsewhere.
JNIEXPORT jstring JNICALL Java_zuvi_testing_EventProbe_sdlKeyName(JNIEnv* env, jclass, jint key) {
    return env->NewStringUTF(SDL_GetKeyName(static_cast<SDLKey>(key)));
}

// Only queues the event: SDL's application state, as sdlAppState reports it, does not change
// through this call.
JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushActive(JNIEnv*, jclass, jint gain, jint state) {
    SDL_Event e = blank();
    e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = static_cast<Uint8>(gain);
    e.active.state = static_cast<Uint8>(state);
    return SDL_PushEvent(&e);
}

// The sizes are full ints in SDL's structure, so negative or huge values arrive unchanged.
JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushResize(JNIEnv*, jclass, jint w, jint h) {
    SDL_Event e = blank();
    e.resize.type = SDL_VIDEORESIZE;
    e.resize.w = w;
    e.resize.h = h;
    return SDL_PushEvent(&e);
}

// One entry point for the joystick events. The index is the axis, ball, hat or button number
// depending on type, and arguments the chosen type has no field for are ignored.
JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_pushJoystick(JNIEnv*, jclass, jint type, jint which, jint index,
                                                                 jint value, jint xrel, jint yrel, jint state) {
    SDL_Event e = blank();
    // The type is the first byte of every member of the event union, so setting it here serves
    // whichever member is filled below.
    e.type = static_cast<Uint8>(type);
    switch (type) {
        case SDL_JOYAXISMOTION:
            e.jaxis.which = static_cast<Uint8>(which);
            e.jaxis.axis = static_cast<Uint8>(index);
            e.jaxis.value = static_cast<Sint16>(value);
            break;
        case SDL_JOYBALLMOTION:
            e.jball.which = static_cast<Uint8>(which);
            e.jball.ball = static_cast<Uint8>(index);
            e.jball.xrel = static_cast<Sint16>(xrel);
            e.jball.yrel = static_cast<Sint16>(yrel);
            break;
        case SDL_JOYHATMOTION:
            e.jhat.which = static_cast<Uint8>(which);
            e.jhat.hat = static_cast<Uint8>(index);
            e.jhat.value = static_cast<Uint8>(value);
            break;
        // Button presses and releases land here, and so does any type not named above.
        default:
            e.jbutton.which = static_cast<Uint8>(which);
            e.jbutton.button = static_cast<Uint8>(index);
            e.jbutton.state = static_cast<Uint8>(state);
            break;
    }
    return SDL_PushEvent(&e);
}

// Polls the next event in C and describes its fields as SDL's structures
// name them, or returns "none".
JNIEXPORT jstring JNICALL Java_zuvi_testing_EventProbe_pollDescribe(JNIEnv* env, jclass) {
    SDL_Event e;
    // Polling also pumps pending system events and removes the returned one from the queue, so a
    // test may meet events it did not push itself.
    if (SDL_PollEvent(&e) != 1) return env->NewStringUTF("none");
    // Large enough for the longest description below; snprintf would cut off a longer one instead
    // of overrunning the buffer.
    char s[256];
    switch (e.type) {
        case SDL_ACTIVEEVENT:
            snprintf(s, sizeof s, "active gain=%d state=%d", e.active.gain, e.active.state);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            // Pushed codes may lie outside SDL's enums: read their bits, not enum values.
            int sym, mod;
            memcpy(&sym, &e.key.keysym.sym, sizeof sym);
            memcpy(&mod, &e.key.keysym.mod, sizeof mod);
            snprintf(s, sizeof s, "key type=%d which=%d state=%d sym=%d mod=%d unicode=%d scancode=%d", e.type,
                     e.key.which, e.key.state, sym, mod, e.key.keysym.unicode, e.key.keysym.scancode);
        }
            break;
        case SDL_MOUSEMOTION:
            // The small integer fields are promoted to int when passed, so %d prints unsigned
            // 16-bit positions as 0 to 65535 and movements with their sign.
            snprintf(s, sizeof s, "motion which=%d state=%d x=%d y=%d xrel=%d yrel=%d", e.motion.which,
                     e.motion.state, e.motion.x, e.motion.y, e.motion.xrel, e.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            snprintf(s, sizeof s, "button type=%d which=%d button=%d state=%d x=%d y=%d", e.type, e.button.which,
                     e.button.button, e.button.state, e.button.x, e.button.y);
            break;
        case SDL_JOYAXISMOTION:
            snprintf(s, sizeof s, "jaxis which=%d axis=%d value=%d", e.jaxis.which, e.jaxis.axis, e.jaxis.value);
            break;
        case SDL_JOYBALLMOTION:
            snprintf(s, sizeof s, "jball which=%d ball=%d xrel=%d yrel=%d", e.jball.which, e.jball.ball,
                     e.jball.xrel, e.jball.yrel);
            break;
        case SDL_JOYHATMOTION:
            snprintf(s, sizeof s, "jhat which=%d hat=%d value=%d", e.jhat.which, e.jhat.hat, e.jhat.value);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            snprintf(s, sizeof s, "jbutton type=%d which=%d button=%d state=%d", e.type, e.jbutton.which,
                     e.jbutton.button, e.jbutton.state);
            break;
        case SDL_VIDEORESIZE:
            snprintf(s, sizeof s, "resize w=%d h=%d", e.resize.w, e.resize.h);
            break;
        // The message is a pointer, so it is tested before use. The other branch reads X11 event
        // data and therefore needs SDL's X11 build; the window id is cast to match %lu.
        case SDL_SYSWMEVENT:
            if (e.syswm.msg == nullptr) {
                snprintf(s, sizeof s, "syswm msg=null");
            } else {
                snprintf(s, sizeof s, "syswm subsystem=%d xtype=%d window=%lu", static_cast<int>(e.syswm.msg->subsystem),
                         e.syswm.msg->event.xevent.type, static_cast<unsigned long>(e.syswm.msg->event.xevent.xany.window));
            }
            break;
        default:
            // User events occupy the range from SDL_USEREVENT up to but not including
            // SDL_NUMEVENTS. Types without a case of their own, such as SDL_QUIT and
            // SDL_VIDEOEXPOSE, give just their number.
            if (e.type >= SDL_USEREVENT && e.type < SDL_NUMEVENTS) {
                snprintf(s, sizeof s, "user type=%d code=%d data1=%p data2=%p", e.type, e.user.code, e.user.data1,
                         e.user.data2);
            } else {
                snprintf(s, sizeof s, "type=%d", e.type);
            }
            break;
    }
    return env->NewStringUTF(s);
}

// Returns SDL's bit mask of mouse focus, input focus and active state, unconverted.
JNIEXPORT jint JNICALL Java_zuvi_testing_EventProbe_sdlAppState(JNIEnv*, jclass) {
    return SDL_GetAppState();
}

}  // extern "C"
