// The one blit every native of the library goes through (single blits and
// batches alike): the library's own fast paths where they apply, SDL's
// SDL_UpperBlit otherwise. Same clipping, same rectangle written back, same
// pixels and result as SDL_UpperBlit(src, srcrect, dst, dstrect).
#pragma once

#include <SDL.h>

#include <atomic>

#include "video/CopyBlit.h"
#include "video/KeyBlit.h"
#include "video/SpanBlit.h"
#include "video/ZuviObject.h"

// The blit of two surfaces without a record's span table.
inline int plainSurfaceBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    // Colour-keyed sprites through the library's keyed copy, opaque ones
    // through its plain copy; both are SDL_UpperBlit to the pixel. The keyed
    // copy needs a key: a sprite without one goes straight to the plain copy.
    if (src != nullptr && (src->flags & SDL_SRCCOLORKEY) && keyBlitApplies(src, dst))
        return keyBlit(src, srcrect, dst, dstrect);
    return copyBlit(src, srcrect, dst, dstrect);
}

// srcRecord: the record of src (or none). A source the program asked RLE
// for blits through its span table (video/SpanBlit.h).
inline int surfaceBlit(ZuviSurface* srcRecord, SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst,
                       SDL_Rect* dstrect) {
    if (srcRecord != nullptr && srcRecord->rle.load(std::memory_order_acquire))
        return spanBlit(srcRecord, src, srcrect, dst, dstrect);
    return plainSurfaceBlit(src, srcrect, dst, dstrect);
}
