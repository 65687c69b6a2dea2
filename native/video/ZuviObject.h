// The record behind every surface handle.
#pragma once

#include <SDL.h>
#include <jni.h>

struct ZuviSurface {
    SDL_Surface* surface;       // none when SDL gave no surface, or SDL freed the display
    Uint8* pixel_buffer;        // malloc'd pixels that SDL uses, when made from Java bytes
    SDL_Color* color_buffer;    // copy of the last SDLSetColor table
};

// A new record around surface (possibly none) and pixel_buffer (possibly
// none); prints "Out of memory.\n" and returns none when malloc fails.
ZuviSurface* createSurface(SDL_Surface* surface, Uint8* pixel_buffer);

// createSurface plus a registry handle for it. On failure frees what it was
// given (record, surface, pixel buffer) and returns 0.
jint newSurfaceHandle(SDL_Surface* surface, Uint8* pixel_buffer);

// The live record behind handle, or nullptr (0, stale, or another kind).
ZuviSurface* lookupSurfaceRecord(jint handle);

// The SDL surface behind handle, or nullptr when the handle names no live
// record or the record has no surface: callers treat both like handle 0.
SDL_Surface* lookupSurface(jint handle);
