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

// The SDL_PixelFormat behind a pixel-format handle, or nullptr.
SDL_PixelFormat* lookupPixelFormat(jint handle);

// The pixel-format handle of the surface behind surfaceHandle (the same handle
// on every call), or 0 when the handle names no surface. A surface's format
// handle dies with its record; the display's format handle dies when SDL
// releases or replaces the display (SDLQuit, SDLQuitSubSystem of video, a new
// SDLSetVideoMode), not when one of the display's records is freed. Handles
// registered with the format handle as owner (its palette) die with it.
jint formatHandleOf(jint surfaceHandle);

// Makes every record that wraps the display surface forget it (their surface
// becomes none) and revokes the display's format handles. Runs before SDL
// frees or replaces the display; a no-op without video.
void forgetDisplay();

// Frees a record taken from the registry: SDL surface, pixel buffer, colours.
void destroySurfaceRecord(ZuviSurface* z);
