// Colour-keyed blits between two software surfaces of the same pixel format,
// done with vector compares and masked stores instead of SDL's per-pixel key
// loop (about 2 ns a pixel) or its RLE decoder.
#pragma once

#include <SDL.h>
#include <stddef.h>

// Exactly SDL_UpperBlit(src, srcrect, dst, dstrect): same clipping, same
// rectangle written back, same pixels, same result, same flags left on the
// source. Blits that are not a colour-keyed copy between two unlocked
// software surfaces of one 16, 24 or 32-bit format (per-surface or per-pixel
// alpha, palettes, locked or hardware surfaces, format conversion, a surface
// onto itself, RLE sources, whose pixels SDL frees once it has encoded them)
// go to SDL.
int keyBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);

// True when keyBlit does the copy itself for these two surfaces.
bool keyBlitApplies(const SDL_Surface* src, const SDL_Surface* dst);


// The keyed copy of a w x h block of bpp-byte pixels (2, 3 or 4): every
// pixel p with (p & cmpMask) != key is stored as p & writeMask, the others
// leave the target as it was. Pitches are in bytes.
void keyCopyRect(const void* from, int fromPitch, void* to, int toPitch, int w, int h, int bpp, Uint32 key,
                 Uint32 cmpMask, Uint32 writeMask);

// Chooses the kernels of a level of PixelKernels.h's table (on x86: 0 plain
// C, 1 SSE2, 2 AVX2, 3 AVX-512; the best this processor has is chosen at
// start), the fill's too. Gives the level in use, which may be lower than
// asked. For tests, which check every level.
int keyBlitUseKernel(int level);
