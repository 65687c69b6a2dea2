#include "event/EventRecords.h"

#include <SDL_syswm.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "event/EventMemory.h"
#include "bridge/Registry.h"

namespace {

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
//
// The plain fields of each type are one table, read by decodeEvent and
// written by encodeEvent, so the two are symmetric by construction. A
// field's width and signedness come from its SDL type: 1 and 2-byte fields
// are zero- or sign-extended into the slot and cut back to their width on
// the way in; 4-byte fields (ints, and the key enums, which Java may fill
// with values outside SDL's enums) travel as their bits. The window-system
// message and the user-event data are not plain fields (see below).

struct Field {
    uint8_t slot;
    uint8_t offset;
    uint8_t size;
    bool isSigned;
};

template <typename T>
constexpr Field field(int slot, size_t offset) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4, "event fields are 1, 2 or 4 bytes");
    return Field{static_cast<uint8_t>(slot), static_cast<uint8_t>(offset), static_cast<uint8_t>(sizeof(T)),
                 std::is_signed<T>::value};
}

#define ZUVI_FIELD(slot, member) \
    field<decltype(std::declval<SDL_Event&>().member)>(slot, offsetof(SDL_Event, member))

constexpr Field kActive[] = {ZUVI_FIELD(1, active.gain), ZUVI_FIELD(2, active.state)};
constexpr Field kKey[] = {ZUVI_FIELD(1, key.which), ZUVI_FIELD(2, key.state), ZUVI_FIELD(3, key.keysym.sym),
                          ZUVI_FIELD(4, key.keysym.mod), ZUVI_FIELD(5, key.keysym.unicode),
                          ZUVI_FIELD(6, key.keysym.scancode)};
constexpr Field kMotion[] = {ZUVI_FIELD(1, motion.which), ZUVI_FIELD(2, motion.state), ZUVI_FIELD(3, motion.x),
                             ZUVI_FIELD(4, motion.y), ZUVI_FIELD(5, motion.xrel), ZUVI_FIELD(6, motion.yrel)};
constexpr Field kButton[] = {ZUVI_FIELD(1, button.which), ZUVI_FIELD(2, button.state), ZUVI_FIELD(3, button.x),
                             ZUVI_FIELD(4, button.y), ZUVI_FIELD(7, button.button)};
constexpr Field kJoyAxis[] = {ZUVI_FIELD(1, jaxis.which), ZUVI_FIELD(3, jaxis.axis), ZUVI_FIELD(4, jaxis.value)};
constexpr Field kJoyBall[] = {ZUVI_FIELD(1, jball.which), ZUVI_FIELD(3, jball.ball), ZUVI_FIELD(5, jball.xrel),
                              ZUVI_FIELD(6, jball.yrel)};
constexpr Field kJoyHat[] = {ZUVI_FIELD(1, jhat.which), ZUVI_FIELD(3, jhat.hat), ZUVI_FIELD(4, jhat.value)};
constexpr Field kJoyButton[] = {ZUVI_FIELD(1, jbutton.which), ZUVI_FIELD(2, jbutton.state),
                                ZUVI_FIELD(3, jbutton.button)};
constexpr Field kResize[] = {ZUVI_FIELD(1, resize.w), ZUVI_FIELD(2, resize.h)};
constexpr Field kUser[] = {ZUVI_FIELD(1, user.code)};

#undef ZUVI_FIELD

struct Fields {
    const Field* begin;
    const Field* end;
};

template <size_t N>
constexpr Fields of(const Field (&f)[N]) {
    return Fields{f, f + N};
}

Fields fieldsOf(Uint8 type) {
    switch (type) {
        case SDL_ACTIVEEVENT: return of(kActive);
        case SDL_KEYDOWN: case SDL_KEYUP: return of(kKey);
        case SDL_MOUSEMOTION: return of(kMotion);
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return of(kButton);
        case SDL_JOYAXISMOTION: return of(kJoyAxis);
        case SDL_JOYBALLMOTION: return of(kJoyBall);
        case SDL_JOYHATMOTION: return of(kJoyHat);
        case SDL_JOYBUTTONDOWN: case SDL_JOYBUTTONUP: return of(kJoyButton);
        case SDL_VIDEORESIZE: return of(kResize);
        default:
            if (type >= SDL_USEREVENT && type < SDL_NUMEVENTS) return of(kUser);
            return Fields{nullptr, nullptr};
    }
}

jint readField(const SDL_Event& e, const Field& f) {
    const char* p = reinterpret_cast<const char*>(&e) + f.offset;
    switch (f.size) {
        case 1: {
            Uint8 v;
            memcpy(&v, p, 1);
            return f.isSigned ? static_cast<jint>(static_cast<Sint8>(v)) : static_cast<jint>(v);
        }
        case 2: {
            Uint16 v;
            memcpy(&v, p, 2);
            return f.isSigned ? static_cast<jint>(static_cast<Sint16>(v)) : static_cast<jint>(v);
        }
        default: {
            jint v;
            memcpy(&v, p, 4);
            return v;
        }
    }
}

void writeField(SDL_Event* e, const Field& f, jint value) {
    char* p = reinterpret_cast<char*>(e) + f.offset;
    switch (f.size) {
        case 1: {
            const Uint8 v = static_cast<Uint8>(value);
            memcpy(p, &v, 1);
            break;
        }
        case 2: {
            const Uint16 v = static_cast<Uint16>(value);
            memcpy(p, &v, 2);
            break;
        }
        default:
            memcpy(p, &value, 4);
            break;
    }
}

bool isUserType(Uint8 type) { return type >= SDL_USEREVENT && type < SDL_NUMEVENTS; }

void* dataOf(jint handle) {
    // Only a token travels (SDL keeps it in the event): no pin outlives the call.
    return userDataToken(handle);
}

}  // namespace

void decodeEvent(const SDL_Event& e, jint* rec) {
    memset(rec, 0, sizeof(jint) * RECORD_INTS);
    rec[0] = e.type;
    const Fields fs = fieldsOf(e.type);
    for (const Field* f = fs.begin; f != fs.end; ++f) rec[f->slot] = readField(e, *f);
    if (e.type == SDL_SYSWMEVENT && e.syswm.msg != nullptr) {
        // SDL keeps a copy of each queued message in a ring of its own, read here as the event
        // leaves the queue.
        rec[1] = static_cast<jint>(e.syswm.msg->subsystem);
        rec[2] = e.syswm.msg->event.xevent.type;
        rec[3] = static_cast<jint>(e.syswm.msg->event.xevent.xany.window);
    } else if (isUserType(e.type)) {
        rec[2] = userDataHandle(e.user.data1);
        rec[3] = userDataHandle(e.user.data2);
    }
}

void encodeEvent(const jint* rec, SDL_Event* e, SDL_SysWMmsg* message) {
    memset(e, 0, sizeof *e);
    const Uint8 type = static_cast<Uint8>(rec[0]);
    e->type = type;
    const Fields fs = fieldsOf(type);
    for (const Field* f = fs.begin; f != fs.end; ++f) writeField(e, *f, rec[f->slot]);
    if (type == SDL_SYSWMEVENT) {
        memset(message, 0, sizeof *message);
        SDL_VERSION(&message->version);
        message->subsystem = SDL_SYSWM_X11;
        message->event.xevent.type = rec[2];
        message->event.xevent.xany.window = static_cast<Window>(static_cast<Uint32>(rec[3]));
        e->syswm.msg = message;
    } else if (isUserType(type)) {
        e->user.data1 = dataOf(rec[2]);
        e->user.data2 = dataOf(rec[3]);
    }
}
