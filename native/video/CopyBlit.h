// Opaque blits between two software surfaces of the same pixel format, done
// with ordinary stores. SDL's own copy uses non-temporal stores, and the
// memory fence of the JVM's return from native code then waits for them to
// drain: about 300 ns on every 32 x 32 opaque blit called from Java.
#pragma once

#include <SDL.h>

// Exactly SDL_UpperBlit(src, srcrect, dst, dstrect): same clipping, same
// rectangle written back, same pixels, same result. Blits that are not a
// plain same-format copy between unlocked software surfaces go to SDL.
int copyBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);

// SDL_UpperBlit's clipping, step for step, including its 16-bit stores into
// the destination rectangle: the source rectangle cut to the source and the
// destination cut to clip. False (with dstrect's size 0) when nothing is left;
// else the source corner in *sx, *sy. Every blitter of the library's own uses it.
bool upperBlitClip(int srcW, int srcH, const SDL_Rect* srcrect, const SDL_Rect& clip, SDL_Rect* dstrect, int* sx,
                   int* sy);

// True when copyBlit does the copy itself for these two surfaces.
bool copyBlitApplies(const SDL_Surface* src, const SDL_Surface* dst);
