// The one blit every native of the library goes through (single blits and
// batches alike): the library's own fast paths where they apply, SDL's
// SDL_UpperBlit otherwise. Same clipping, same rectangle written back, same
// pixels and result as SDL_UpperBlit(src, srcrect, dst, dstrect).
#pragma once

#include <SDL.h>

#include "pixels/CopyBlit.h"
#include "pixels/KeyBlit.h"

inline int surfaceBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    // Colour-keyed sprites through the library's keyed copy, opaque ones
    // through its plain copy; both are SDL_UpperBlit to the pixel. The keyed
    // copy needs a key: a sprite without one goes straight to the plain copy.
    if (src != nullptr && (src->flags & SDL_SRCCOLORKEY) && keyBlitApplies(src, dst))
        return keyBlit(src, srcrect, dst, dstrect);
    return copyBlit(src, srcrect, dst, dstrect);
}
