// Rectangle fills of software surfaces with vector stores, instead of SDL's
// scalar loop of 4-byte stores (about 100 us a 640 x 480 clear).
#pragma once

#include <SDL.h>

// Exactly SDL_FillRect(dst, dstrect, color): the rectangle cut to the clip
// rectangle and written back (a null one means the clip rectangle), the
// colour cut to the pixel's size as SDL cuts it, the same bytes written and
// the same result. Surfaces that are not an unlocked software surface of 8
// bits with a palette or 16, 24 or 32 bits without one (locked, hardware or
// RLE surfaces, fewer bits) go to SDL.
int fillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color);

// True when fillRect does the fill itself on this surface.
bool fillApplies(const SDL_Surface* dst);

// The fill of a w x h block of bpp-byte pixels (1 to 4) with a pixel value,
// cut to the pixel's size; pitch in bytes.
void fillBlock(void* to, int pitch, int w, int h, int bpp, Uint32 pixel);
