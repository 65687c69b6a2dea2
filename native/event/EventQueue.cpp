// Extension natives of the event face (sdl.event.EventQueue): batches of
// events in the fixed record layout, pushes of any event type, a bounded
// wait, a type mask applied inside SDL, and quiet polls and reads of event
// buffers. None of them prints anything.
#include "sdl_event_EventQueue.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <new>

#include "event/EventMemory.h"
#include "event/EventRecords.h"
#include "bridge/Exchange.h"
#include "bridge/Lookup.h"
#include "core/Lifecycle.h"

namespace {

// SDL's queue holds at most 127 events; one chunk takes them all.
constexpr int kChunk = 128;

std::atomic<Uint32> typeMask{~0u};

int SDLCALL maskFilter(const SDL_Event* event) {
    return (typeMask.load(std::memory_order_relaxed) >> (event->type & 31)) & 1u;
}

// Records arrays must hold count whole records; raises and returns false
// otherwise.
bool checkRecords(JNIEnv* env, jintArray records, jint count, const char* op) {
    char msg[160];
    if (records == nullptr) {
        snprintf(msg, sizeof msg, "%s: the record array is null", op);
    } else if (count < 0 || count > env->GetArrayLength(records) / RECORD_INTS) {
        snprintf(msg, sizeof msg, "%s: %d records do not fit an array of %d ints (%d per record)", op,
                 static_cast<int>(count), static_cast<int>(env->GetArrayLength(records)), RECORD_INTS);
    } else {
        return true;
    }
    throwRuntimeException(env, msg);
    return false;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_event_EventQueue_drainRecords(JNIEnv* env, jclass, jintArray records, jint max) {
    if (!checkRecords(env, records, max, "drain")) return 0;
    if (max == 0) return 0;
    SDL_Event events[kChunk];
    jint out[kChunk * RECORD_INTS];
    jint done = 0;
    bool pumped = false;
    while (done < max) {
        int want = max - done < kChunk ? max - done : kChunk;
        int got;
        {
            // SDL's queue only between SDL's starts and stops on other threads.
            SdlUse use;
            if (!use) break;  // video starting or stopping on another thread: nothing to take
            if (!pumped) SDL_PumpEvents();
            pumped = true;
            got = SDL_PeepEvents(events, want, SDL_GETEVENT, SDL_ALLEVENTS);
        }
        if (got <= 0) break;  // -1: no queue (video is not running)
        for (int i = 0; i < got; i++) decodeEvent(events[i], out + i * RECORD_INTS);
        env->SetIntArrayRegion(records, done * RECORD_INTS, got * RECORD_INTS, out);
        done += got;
        if (got < want) break;
    }
    return done;
}

JNIEXPORT jint JNICALL Java_sdl_event_EventQueue_pushRecords(JNIEnv* env, jclass, jintArray records, jint count) {
    if (!checkRecords(env, records, count, "push")) return 0;
    // The array is read once, into memory of our own, and only that copy is checked and
    // encoded: another Java thread may change the array meanwhile, and a type read twice
    // could pass the check and then be another type when encoded. One chunk fits the stack.
    jint small[kChunk * RECORD_INTS];
    std::unique_ptr<jint[]> big;
    jint* recs = small;
    if (count > kChunk) {
        // count * RECORD_INTS is at most the array's length: no overflow.
        big.reset(new (std::nothrow) jint[static_cast<size_t>(count) * RECORD_INTS]);
        if (!big) {
            char msg[96];
            snprintf(msg, sizeof msg, "push: no memory to copy %d records", static_cast<int>(count));
            throwRuntimeException(env, msg);
            return 0;
        }
        recs = big.get();
    }
    env->GetIntArrayRegion(records, 0, count * RECORD_INTS, recs);
    // Every type is checked before anything is pushed: a refused batch loses nothing.
    for (jint i = 0; i < count; i++) {
        jint type = recs[i * RECORD_INTS];
        if (!pushableType(type)) {
            char msg[128];
            snprintf(msg, sizeof msg, "push: record %d has type %d, not an event type from 1 to 31",
                     static_cast<int>(i), static_cast<int>(type));
            throwRuntimeException(env, msg);
            return 0;
        }
    }
    SDL_Event events[kChunk];
    SDL_SysWMmsg message;
    jint pushed = 0;
    SdlUse use;
    if (!use) return -1;  // video starting or stopping on another thread: as without a queue
    for (jint done = 0; done < count; done += kChunk) {
        jint n = count - done < kChunk ? count - done : kChunk;
        const jint* chunk = recs + done * RECORD_INTS;
        // Runs of events go in under one lock of SDL's queue; SDL adds them in order until it is
        // full. A window-system event goes alone, with the one message SDL copies.
        jint start = 0;
        for (jint i = 0; i <= n; i++) {
            bool wm = i < n && chunk[i * RECORD_INTS] == SDL_SYSWMEVENT;
            if (i == n || wm) {
                jint run = i - start;
                if (run > 0) {
                    int r = SDL_PeepEvents(events + start, run, SDL_ADDEVENT, 0);
                    if (r < 0) return pushed == 0 ? -1 : pushed;
                    pushed += r;
                    if (r < run) return pushed;
                }
                start = i + 1;
                if (wm) {
                    encodeEvent(chunk + i * RECORD_INTS, &events[i], &message);
                    int r = SDL_PeepEvents(&events[i], 1, SDL_ADDEVENT, 0);
                    if (r < 0) return pushed == 0 ? -1 : pushed;
                    if (r == 0) return pushed;
                    pushed++;
                }
            } else {
                encodeEvent(chunk + i * RECORD_INTS, &events[i], nullptr);
            }
        }
    }
    return pushed;
}

JNIEXPORT jint JNICALL Java_sdl_event_EventQueue_pushEvent(JNIEnv* env, jclass, jint type, jint s1, jint s2, jint s3,
                                                           jint s4, jint s5, jint s6, jint s7) {
    // One event as arguments: no array to look at, the cheapest way in for a single push.
    if (!pushableType(type)) {
        char msg[96];
        snprintf(msg, sizeof msg, "push: type %d is not an event type from 1 to 31", static_cast<int>(type));
        throwRuntimeException(env, msg);
        return 0;
    }
    const jint rec[RECORD_INTS] = {type, s1, s2, s3, s4, s5, s6, s7};
    SDL_Event event;
    SDL_SysWMmsg message;
    encodeEvent(rec, &event, &message);
    SdlUse use;
    if (!use) return -1;  // video starting or stopping on another thread: as without a queue
    return SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0);
}

JNIEXPORT jint JNICALL Java_sdl_event_EventQueue_waitSlice(JNIEnv*, jclass, jint ms) {
    // At most 10 ms in here, as one step of SDL_WaitEvent's own loop: the
    // caller loops, so no call ever blocks for long.
    SDL_Event peek;
    for (int round = 0; round < 2; round++) {
        int r = 0;
        {
            SdlUse use;  // while video changes on another thread: nothing yet, the caller waits on
            if (use) {
                SDL_PumpEvents();
                r = SDL_PeepEvents(&peek, 1, SDL_PEEKEVENT, SDL_ALLEVENTS);
            }
        }
        if (r != 0) return r < 0 ? -1 : 1;
        if (round == 0 && ms > 0) SDL_Delay(ms < 10 ? static_cast<Uint32>(ms) : 10u);
        if (ms <= 0) break;
    }
    return 0;
}

JNIEXPORT jint JNICALL Java_sdl_event_EventQueue_pollBuffer(JNIEnv*, jclass, jint handle) {
    auto event = pollTarget(handle);
    if (!event) return 0;
    pollOnce(event.get());
    return handle;
}

JNIEXPORT jint JNICALL Java_sdl_event_EventQueue_readBuffer(JNIEnv* env, jclass, jint handle, jintArray record) {
    if (!checkRecords(env, record, 1, "readBuffer")) return 0;
    auto event = lookup<SDL_Event>(handle);
    if (!event) return 0;
    jint rec[RECORD_INTS];
    decodeEvent(*event, rec);
    env->SetIntArrayRegion(record, 0, RECORD_INTS, rec);
    return rec[0];
}

JNIEXPORT jint JNICALL Java_sdl_event_EventQueue_typeMask(JNIEnv*, jclass) {
    // SDL drops its filter whenever its event loop starts again (a new SDL_Init).
    return SDL_GetEventFilter() == maskFilter ? static_cast<jint>(typeMask.load()) : -1;
}

JNIEXPORT jint JNICALL Java_sdl_event_EventQueue_setTypeMask(JNIEnv*, jclass, jint mask) {
    jint before = Java_sdl_event_EventQueue_typeMask(nullptr, nullptr);
    typeMask.store(static_cast<Uint32>(mask));
    // SDL_SetEventFilter empties SDL's queue (it polls the pending events
    // away), so the filter is installed once, for the first mask that keeps
    // a type out, and stays: later masks, "all types" included, only change
    // the bits it tests.
    if (static_cast<Uint32>(mask) != ~0u && SDL_GetEventFilter() != maskFilter) {
        SdlUse use;
        if (use) SDL_SetEventFilter(maskFilter);
    }
    return before;
}

}  // extern "C"
