// Blits from RLE sources of the library's own. SDL encodes a surface allowed
// SDL_RLEACCEL on its first blit, frees its pixels and from then on decodes
// its runs for every blit. The library keeps, beside SDL's encoding, a table
// of the surface's opaque pixels (a copy of them and the box around them),
// made once from the pixels before SDL frees them, and blits from it with
// the copy kernels of pixels/PixelKernels.h. A table belongs to the surface
// record and is stale once the record's write generation has moved (see
// noteSurfaceWrite) or the key, flags or format it was made for changed.
#pragma once

#include <SDL.h>

#include <atomic>

#include "pixels/Blit.h"
#include "video/ZuviObject.h"

// Exactly SDL_UpperBlit(src, srcrect, dst, dstrect) for the surface of
// record z (src is z's surface): same clipping, rectangle written back,
// pixels, result and flags left on the source. Runs under z's span lock, so
// that blits of one source on several threads and changes of its key or
// alpha (SpanGuard) take turns. Blits the table cannot do (per-surface or
// per-pixel alpha, palettes, two formats, hardware, locked or RLE targets, a
// surface onto itself, a surface drawn into by an overlay or a movie) go the
// usual way (surfaceBlit: keyBlit, copyBlit, SDL), still under the lock.
int spanBlit(ZuviSurface* z, SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);

// The blit of natives that hold the source's record: a source the program
// asked RLE for goes through spanBlit, any other through surfaceBlit
// (pixels/Blit.h).
inline int recordBlit(ZuviSurface* srcRecord, SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst,
                      SDL_Rect* dstrect) {
    if (srcRecord != nullptr && srcRecord->rle.load(std::memory_order_acquire))
        return spanBlit(srcRecord, src, srcrect, dst, dstrect);
    return surfaceBlit(src, srcrect, dst, dstrect);
}

// Holds a record's span lock (none: nothing). Natives that change a
// surface's key or alpha (SDL decodes and frees its runs there) hold it
// around the SDL call; asking for SDL_RLEACCEL marks the record first.
class SpanGuard {
public:
    explicit SpanGuard(ZuviSurface* z);
    ~SpanGuard();
    SpanGuard(const SpanGuard&) = delete;
    SpanGuard& operator=(const SpanGuard&) = delete;

private:
    ZuviSurface* z_;
};

// A conversion of the surface of ref (SDL takes the source's key off and
// puts it back around its copy, decoding its runs): convert(surface) under
// the record's span lock, which is let go before the copy gets a handle.
template <typename Convert>
SDL_Surface* convertGuarded(const SurfaceRef& ref, Convert convert) {
    SpanGuard guard(ref.record());
    return convert(ref.get());
}

// A key or alpha change through the library: marks the record when flags
// ask for SDL_RLEACCEL (before the change, under the guard).
inline void noteRleAsked(ZuviSurface* z, Uint32 flags) {
    if (z != nullptr && (flags & SDL_RLEACCEL)) z->rle.store(true, std::memory_order_release);
}

// Frees the table of a record that nobody uses any more (its destroy).
void dropSpanTable(ZuviSurface* z);

// Tests: tables made so far in this process, and blits done from one by
// the calling thread.
long spanTablesBuilt();
long spanBlitsDone();
