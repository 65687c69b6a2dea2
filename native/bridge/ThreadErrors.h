// SDL's error text, one for each thread.
//
// SDL 1.2 keeps one error text for every thread it did not start itself (all
// of the VM's threads), and SDL_GetError formats it into one static buffer:
// a failure on one thread could carry another thread's reason. The library
// defines SDL_SetError, SDL_GetError and SDL_ClearError itself, with SDL's own
// record and formatting rules, the text kept per thread. SDL and its companion
// libraries call these three through their PLT, so when the library is the
// one that brought SDL into the process (the VM loads it), every error SDL
// sets lands in the calling thread's record. Where SDL was in the process
// first (a preloaded library linked to SDL), the library's and SDL's calls
// bind to SDL's own functions and nothing changes; a check at load time
// catches a mixed binding and then forwards to SDL's own. ThreadErrors.cpp.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace threaderrors {

// SDL 1.2's error record: the format (at most 127 bytes), then at most five
// arguments as SDL's parse reads them; a string argument keeps 127 bytes.
constexpr size_t kMaxText = 128;
constexpr int kMaxArgs = 5;
constexpr size_t kMessageSize = 1024;

struct Record {
    bool set = false;
    char key[kMaxText] = {};
    int argc = 0;
    union Arg {
        void* ptr;
        int i;
        double f;
        char buf[kMaxText];
    } args[kMaxArgs] = {};
};

// Fills r as SDL_SetError does for fmt and its arguments.
void record(Record& r, const char* fmt, va_list ap);

// Writes r's text as SDL_GetError does into out (kMessageSize bytes), never
// past its end: "" for a cleared record. Where SDL would read past its record
// (a format ending in '%', more conversions than arguments) or past its buffer
// (a text over 1023 bytes), this stops or cuts instead.
void format(const Record& r, char* out);

// Whether SDL's own calls reach the per-thread record (see above).
bool perThread();

}  // namespace threaderrors
