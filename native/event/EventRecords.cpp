#include "event/EventRecords.h"

#include <SDL_syswm.h>

#include <cstring>

#include "event/EventMemory.h"
#include "bridge/Registry.h"

namespace {

// Key codes and modifiers pushed from Java may lie outside SDL's enums; they
// travel as the field's bits, never as an enum value C++ would not allow.
template <typename E>
jint enumBits(const E* field) {
    static_assert(sizeof(E) == sizeof(jint), "SDL's key enums are 32 bits");
    jint v;
    memcpy(&v, field, sizeof v);
    return v;
}

template <typename E>
void setEnumBits(E* field, jint v) {
    static_assert(sizeof(E) == sizeof(jint), "SDL's key enums are 32 bits");
    memcpy(field, &v, sizeof v);
}

}  // namespace

// Slot use by type (slot 0 is always the type):
//
//   type            1        2        3        4        5        6        7
//   ACTIVEEVENT     gain     state
//   KEYDOWN/UP      which    state    sym      mod      unicode  scancode
//   MOUSEMOTION     which    state    x        y        xrel     yrel
//   MOUSEBUTTON*    which    state    x        y                          button
//   JOYAXISMOTION   which             axis     value
//   JOYBALLMOTION   which             ball              xrel     yrel
//   JOYHATMOTION    which             hat      value
//   JOYBUTTON*      which    state    button
//   SYSWMEVENT      subsystem  X event type  X window
//   VIDEORESIZE     w        h
//   USEREVENT..31   code     data1    data2
//
// Slots a type does not use are 0. Shared meanings share a slot, so that the
// Java accessors read one slot each without looking at the type.

void decodeEvent(const SDL_Event& e, jint* rec) {
    memset(rec, 0, sizeof(jint) * RECORD_INTS);
    rec[0] = e.type;
    switch (e.type) {
        case SDL_ACTIVEEVENT:
            rec[1] = e.active.gain;
            rec[2] = e.active.state;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            rec[1] = e.key.which;
            rec[2] = e.key.state;
            rec[3] = enumBits(&e.key.keysym.sym);
            rec[4] = enumBits(&e.key.keysym.mod);
            rec[5] = e.key.keysym.unicode;
            rec[6] = e.key.keysym.scancode;
            break;
        case SDL_MOUSEMOTION:
            rec[1] = e.motion.which;
            rec[2] = e.motion.state;
            rec[3] = e.motion.x;
            rec[4] = e.motion.y;
            rec[5] = e.motion.xrel;
            rec[6] = e.motion.yrel;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            rec[1] = e.button.which;
            rec[2] = e.button.state;
            rec[3] = e.button.x;
            rec[4] = e.button.y;
            rec[7] = e.button.button;
            break;
        case SDL_JOYAXISMOTION:
            rec[1] = e.jaxis.which;
            rec[3] = e.jaxis.axis;
            rec[4] = e.jaxis.value;
            break;
        case SDL_JOYBALLMOTION:
            rec[1] = e.jball.which;
            rec[3] = e.jball.ball;
            rec[5] = e.jball.xrel;
            rec[6] = e.jball.yrel;
            break;
        case SDL_JOYHATMOTION:
            rec[1] = e.jhat.which;
            rec[3] = e.jhat.hat;
            rec[4] = e.jhat.value;
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            rec[1] = e.jbutton.which;
            rec[2] = e.jbutton.state;
            rec[3] = e.jbutton.button;
            break;
        case SDL_VIDEORESIZE:
            rec[1] = e.resize.w;
            rec[2] = e.resize.h;
            break;
        case SDL_SYSWMEVENT:
            // SDL keeps a copy of each queued message in a ring of its own,
            // read here as the event leaves the queue.
            if (e.syswm.msg != nullptr) {
                rec[1] = static_cast<jint>(e.syswm.msg->subsystem);
                rec[2] = e.syswm.msg->event.xevent.type;
                rec[3] = static_cast<jint>(e.syswm.msg->event.xevent.xany.window);
            }
            break;
        default:
            if (e.type >= SDL_USEREVENT && e.type < SDL_NUMEVENTS) {
                rec[1] = e.user.code;
                rec[2] = userDataHandle(e.user.data1);
                rec[3] = userDataHandle(e.user.data2);
            }
            break;
    }
}

namespace {

void* dataOf(jint handle) {
    // Only a token travels (SDL keeps it in the event): no pin outlives the call.
    return userDataToken(handle);
}

}  // namespace

void encodeEvent(const jint* rec, SDL_Event* e, SDL_SysWMmsg* message) {
    memset(e, 0, sizeof *e);
    const Uint8 type = static_cast<Uint8>(rec[0]);
    e->type = type;
    switch (type) {
        case SDL_ACTIVEEVENT:
            e->active.gain = static_cast<Uint8>(rec[1]);
            e->active.state = static_cast<Uint8>(rec[2]);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e->key.which = static_cast<Uint8>(rec[1]);
            e->key.state = static_cast<Uint8>(rec[2]);
            setEnumBits(&e->key.keysym.sym, rec[3]);
            setEnumBits(&e->key.keysym.mod, rec[4]);
            e->key.keysym.unicode = static_cast<Uint16>(rec[5]);
            e->key.keysym.scancode = static_cast<Uint8>(rec[6]);
            break;
        case SDL_MOUSEMOTION:
            e->motion.which = static_cast<Uint8>(rec[1]);
            e->motion.state = static_cast<Uint8>(rec[2]);
            e->motion.x = static_cast<Uint16>(rec[3]);
            e->motion.y = static_cast<Uint16>(rec[4]);
            e->motion.xrel = static_cast<Sint16>(rec[5]);
            e->motion.yrel = static_cast<Sint16>(rec[6]);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e->button.which = static_cast<Uint8>(rec[1]);
            e->button.state = static_cast<Uint8>(rec[2]);
            e->button.x = static_cast<Uint16>(rec[3]);
            e->button.y = static_cast<Uint16>(rec[4]);
            e->button.button = static_cast<Uint8>(rec[7]);
            break;
        case SDL_JOYAXISMOTION:
            e->jaxis.which = static_cast<Uint8>(rec[1]);
            e->jaxis.axis = static_cast<Uint8>(rec[3]);
            e->jaxis.value = static_cast<Sint16>(rec[4]);
            break;
        case SDL_JOYBALLMOTION:
            e->jball.which = static_cast<Uint8>(rec[1]);
            e->jball.ball = static_cast<Uint8>(rec[3]);
            e->jball.xrel = static_cast<Sint16>(rec[5]);
            e->jball.yrel = static_cast<Sint16>(rec[6]);
            break;
        case SDL_JOYHATMOTION:
            e->jhat.which = static_cast<Uint8>(rec[1]);
            e->jhat.hat = static_cast<Uint8>(rec[3]);
            e->jhat.value = static_cast<Uint8>(rec[4]);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            e->jbutton.which = static_cast<Uint8>(rec[1]);
            e->jbutton.state = static_cast<Uint8>(rec[2]);
            e->jbutton.button = static_cast<Uint8>(rec[3]);
            break;
        case SDL_VIDEORESIZE:
            e->resize.w = rec[1];
            e->resize.h = rec[2];
            break;
        case SDL_SYSWMEVENT:
            memset(message, 0, sizeof *message);
            SDL_VERSION(&message->version);
            message->subsystem = SDL_SYSWM_X11;
            message->event.xevent.type = rec[2];
            message->event.xevent.xany.window = static_cast<Window>(static_cast<Uint32>(rec[3]));
            e->syswm.msg = message;
            break;
        default:
            if (type >= SDL_USEREVENT && type < SDL_NUMEVENTS) {
                e->user.code = rec[1];
                e->user.data1 = dataOf(rec[2]);
                e->user.data2 = dataOf(rec[3]);
            }
            break;
    }
}
