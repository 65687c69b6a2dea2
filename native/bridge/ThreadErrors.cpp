#include "bridge/ThreadErrors.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

namespace threaderrors {

namespace {

void copyText(char* to, const char* from) {
    size_t n = strnlen(from, kMaxText - 1);
    memcpy(to, from, n);
    to[n] = '\0';
}

bool isWidth(char c) { return c == '.' || (c >= '0' && c <= '9'); }

}  // namespace

void record(Record& r, const char* fmt, va_list ap) {
    r.set = true;
    copyText(r.key, fmt);
    r.argc = 0;
    // SDL reads the arguments over the whole format, not only the part it keeps.
    while (*fmt != '\0') {
        if (*fmt++ != '%') continue;
        while (isWidth(*fmt)) ++fmt;
        switch (*fmt++) {
            case '\0':
                --fmt;
                break;
            case 'c': case 'i': case 'd': case 'u': case 'o': case 'x': case 'X':
                r.args[r.argc++].i = va_arg(ap, int);
                break;
            case 'f':
                r.args[r.argc++].f = va_arg(ap, double);
                break;
            case 'p':
                r.args[r.argc++].ptr = va_arg(ap, void*);
                break;
            case 's': {
                const char* s = va_arg(ap, const char*);
                copyText(r.args[r.argc++].buf, s != nullptr ? s : "(null)");
                break;
            }
            default:
                break;
        }
        if (r.argc >= kMaxArgs) break;
    }
}

void format(const Record& r, char* out) {
    out[0] = '\0';
    if (!r.set) return;
    char* msg = out;
    size_t room = kMessageSize - 1;  // bytes left before the terminating zero
    const char* fmt = r.key;
    int argi = 0;
    while (*fmt != '\0' && room > 0) {
        if (*fmt != '%') {
            *msg++ = *fmt++;
            --room;
            continue;
        }
        char spec[32];
        char* spot = spec;
        *spot++ = *fmt++;
        while (isWidth(*fmt) && spot < spec + sizeof spec - 2) *spot++ = *fmt++;
        if (*fmt == '\0') break;  // SDL reads on past the end of its format here
        char conversion = *fmt++;
        *spot++ = conversion;
        *spot = '\0';
        if (conversion == '%') {
            *msg++ = '%';
            --room;
            continue;
        }
        if (!strchr("ciduoxXfps", conversion)) continue;
        if (argi >= r.argc) {  // SDL reads a stale or missing argument here
            ++argi;
            continue;
        }
        const Record::Arg& a = r.args[argi++];
        int len;
        switch (conversion) {
            case 'f': len = snprintf(msg, room + 1, spec, a.f); break;
            case 'p': len = snprintf(msg, room + 1, spec, a.ptr); break;
            case 's': len = snprintf(msg, room + 1, spec, a.buf); break;
            default: len = snprintf(msg, room + 1, spec, a.i); break;
        }
        if (len < 0) len = 0;
        if (static_cast<size_t>(len) > room) {  // cut: SDL would write past its buffer
            msg += room;
            room = 0;
            break;
        }
        msg += len;
        room -= static_cast<size_t>(len);
    }
    *msg = '\0';
}

namespace {

// The record and message live on the heap: the library's TLS block is
// allocated in the static TLS area when the VM loads it (the registry reads
// its pointer with the initial-exec model), which has room for a pointer, not
// for the two kilobytes of a record and its message per thread.
struct State {
    Record record;
    char message[kMessageSize] = {};
};

__thread State* tState = nullptr;
// For a thread whose state cannot be allocated: shared, as SDL's own is.
State gShared;
pthread_key_t gStateKey;
bool gStateKeyMade = false;

State& state() {
    if (tState == nullptr) {
        State* s = new (std::nothrow) State;
        if (s == nullptr) return gShared;
        // Freed when the thread ends; a thread that sets an error while it ends
        // (from another key's destructor) gets a new one, freed in the next round.
        if (gStateKeyMade && pthread_setspecific(gStateKey, s) != 0) {
            delete s;
            return gShared;
        }
        tState = s;
    }
    return *tState;
}

void clearStatePointer(void* p) {
    tState = nullptr;
    delete static_cast<State*>(p);
}

// SDL's own three functions, used only when SDL does not call the library's.
using SetFn = void (*)(const char*, ...);
using GetFn = char* (*)();
using ClearFn = void (*)();
std::atomic<SetFn> sdlSet{nullptr};
GetFn sdlGet = nullptr;
ClearFn sdlClear = nullptr;

// SDL_Error is SDL's own function; it sets its text through SDL_SetError.
// When that text reached this thread's record, SDL calls the library's three.
__attribute__((constructor)) void checkBinding() {
    gStateKeyMade = pthread_key_create(&gStateKey, clearStatePointer) == 0;
    Record& mine = state().record;
    Record before = mine;
    SDL_Error(SDL_EFREAD);
    char text[kMessageSize];
    format(mine, text);
    bool ours = mine.set && strcmp(text, "Error reading from datastream") == 0;
    mine = before;
    if (ours) return;
    void* sdl = dlopen("libSDL-1.2.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (sdl == nullptr) return;
    sdlGet = reinterpret_cast<GetFn>(dlsym(sdl, "SDL_GetError"));
    sdlClear = reinterpret_cast<ClearFn>(dlsym(sdl, "SDL_ClearError"));
    SetFn set = reinterpret_cast<SetFn>(dlsym(sdl, "SDL_SetError"));
    if (sdlGet != nullptr && sdlClear != nullptr && set != nullptr && set != &SDL_SetError) {
        sdlSet.store(set, std::memory_order_release);
    }
}

}  // namespace

bool perThread() { return sdlSet.load(std::memory_order_acquire) == nullptr; }

}  // namespace threaderrors

using namespace threaderrors;

extern "C" {

void SDL_SetError(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    SetFn forward = sdlSet.load(std::memory_order_acquire);
    if (forward == nullptr) {
        record(state().record, fmt, ap);
    } else {
        // SDL's own record keeps 127 bytes of each string argument: the text
        // goes over in five pieces.
        Record r;
        record(r, fmt, ap);
        char text[kMessageSize];
        format(r, text);
        char parts[kMaxArgs][kMaxText] = {};
        size_t at = 0, n = strlen(text);
        for (auto& part : parts) {
            size_t take = n - at < kMaxText - 1 ? n - at : kMaxText - 1;
            memcpy(part, text + at, take);
            at += take;
        }
        forward("%s%s%s%s%s", parts[0], parts[1], parts[2], parts[3], parts[4]);
    }
    va_end(ap);
}

char* SDL_GetError(void) {
    if (!perThread()) return sdlGet();
    State& s = state();
    format(s.record, s.message);
    return s.message;
}

void SDL_ClearError(void) {
    if (!perThread()) {
        sdlClear();
        return;
    }
    state().record.set = false;
}

}  // extern "C"
