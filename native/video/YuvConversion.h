// Software YUV overlays that never enter SDL's 32-bit x86 MMX conversion.
//
// SDL 1.2's i386 build converts planar overlays (YV12, IYUV) whose width is a
// multiple of 16 to 32-bit RGB888 and 16-bit RGB565 targets with MMX inline
// assembly that crashes (it loads a pointer from the wrong stack slot), in any
// program, 1:1 and stretched alike. Its C conversion, used for every other
// target format, works. Where SDL would take the MMX path, the overlay is made
// for a private staging surface with the red and blue masks swapped (SDL then
// converts in C) and each display copies the drawn rectangle to the real
// target with SDL_BlitSurface. Elsewhere these calls are SDL's own.
#pragma once

#include <SDL.h>

// True when SDL would convert an overlay of this width and format for target
// through its broken MMX code (only ever true in a 32-bit x86 build).
bool yuvNeedsStaging(const SDL_Surface* target, int width, Uint32 format);

// SDL_CreateYUVOverlay for target; a software overlay that yuvNeedsStaging
// names (or any software overlay, with forceStaging) converts through a
// staging surface. nullptr as SDL gives it.
SDL_Overlay* createYuvOverlay(int width, int height, Uint32 format, SDL_Surface* target,
                              bool forceStaging = false);

// SDL_DisplayYUVOverlay, through the staging surface when the overlay has one.
int displayYuvOverlay(SDL_Overlay* overlay, SDL_Rect* dst);

// SDL_FreeYUVOverlay and the staging surface.
void freeYuvOverlay(SDL_Overlay* overlay);

// Whether overlay converts through a staging surface.
bool yuvOverlayIsStaged(SDL_Overlay* overlay);

// For code that hands a surface to another library that converts YUV into it (SMPEG):
// a staging surface to give that library instead of target, registered so that
// yuvStagingFrameDone copies what was drawn to target; nullptr when target needs
// none (or on failure: the caller then keeps target, as SDL would). Free it with
// freeYuvStaging once nothing draws on it.
SDL_Surface* makeYuvStaging(SDL_Surface* target);

// SMPEG's display callback for a staging surface: copies the rectangle drawn (cut to
// the screen, as SDL cuts it) to the target and updates it on the screen.
void yuvStagingFrameDone(SDL_Surface* staging, int x, int y, unsigned int w, unsigned int h);

void freeYuvStaging(SDL_Surface* staging);
