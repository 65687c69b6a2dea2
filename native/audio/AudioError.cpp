/*
 * Keeps each thread's latest failure text in a fixed buffer, cut at 511 characters.
 */
#include "audio/AudioError.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>

namespace {
thread_local char tReason[512];
}

void audioError(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(tReason, sizeof tReason, fmt, ap);
    va_end(ap);
    // Passed through "%s" so that a percent sign in the reason is not read as a format.
    SDL_SetError("%s", tReason);
}

void audioErrorFromSdl() { snprintf(tReason, sizeof tReason, "%s", SDL_GetError()); }

const char* audioLastError() { return tReason; }
