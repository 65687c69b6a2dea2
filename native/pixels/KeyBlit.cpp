#include "pixels/KeyBlit.h"

#include "pixels/CopyBlit.h"
#include "pixels/PixelKernels.h"

#include <cstdint>
#include <cstring>

int keyBlitUseKernel(int level) { return pixelKernelsUse(level); }

namespace {

// SDL's blitters assemble channels through 8-bit values: a format whose
// channels are wider is left to SDL.
bool channelsFit(const SDL_PixelFormat* f) {
    return f->Rloss <= 8 && f->Gloss <= 8 && f->Bloss <= 8 && f->Aloss <= 8 &&
           __builtin_popcount(f->Rmask) <= 8 && __builtin_popcount(f->Gmask) <= 8 &&
           __builtin_popcount(f->Bmask) <= 8 && __builtin_popcount(f->Amask) <= 8;
}

}  // namespace

void keyCopyRect(const void* from, int fromPitch, void* to, int toPitch, int w, int h, int bpp, Uint32 key,
                 Uint32 cmpMask, Uint32 writeMask) {
    if (w <= 0 || h <= 0) return;
    const Uint8* s = static_cast<const Uint8*>(from);
    Uint8* d = static_cast<Uint8*>(to);
    switch (bpp) {
        case 4:
            pixelKernels().key32(s, fromPitch, d, toPitch, w, h, key, cmpMask, writeMask);
            break;
        case 2:
            pixelKernels().key16(s, fromPitch, d, toPitch, w, h, key, cmpMask, writeMask);
            break;
        case 3:
            keyRect24C(s, fromPitch, d, toPitch, w, h, key, cmpMask, writeMask);
            break;
        default:
            break;
    }
}

bool keyBlitApplies(const SDL_Surface* src, const SDL_Surface* dst) {
    if (src == nullptr || dst == nullptr || src == dst) return false;
    if (src->pixels == nullptr || dst->pixels == nullptr) return false;
    if (src->locked || dst->locked) return false;  // SDL reports that error
    if (src->offset != 0 || dst->offset != 0) return false;
    if ((src->flags | dst->flags) & (SDL_HWSURFACE | SDL_ASYNCBLIT)) return false;
    if (dst->flags & SDL_RLEACCEL) return false;  // SDL decodes the target around the blit
    const Uint32 f = src->flags;
    if (!(f & SDL_SRCCOLORKEY)) return false;
    const SDL_PixelFormat* a = src->format;
    const SDL_PixelFormat* b = dst->format;
    if (a == nullptr || b == nullptr) return false;
    // SDL's own test for an alpha blit.
    if ((f & SDL_SRCALPHA) && (a->alpha != SDL_ALPHA_OPAQUE || a->Amask)) return false;
    // SDL encodes a source allowed RLE on its first blit and then frees its
    // pixels (they come back only while it is locked): SDL blits those.
    if (f & (SDL_RLEACCELOK | SDL_RLEACCEL)) return false;
    if (a->palette != nullptr || b->palette != nullptr) return false;
    if (a->BytesPerPixel < 2 || a->BytesPerPixel > 4) return false;
    if (a->BitsPerPixel != b->BitsPerPixel || a->BytesPerPixel != b->BytesPerPixel || a->Rmask != b->Rmask ||
        a->Gmask != b->Gmask || a->Bmask != b->Bmask || a->Amask != b->Amask)
        return false;
    if (a->BytesPerPixel == 3 && a->Amask != 0) return false;
    return channelsFit(a);
}

int keyBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    if (srcrect == nullptr || dstrect == nullptr || !keyBlitApplies(src, dst)) {
        return SDL_UpperBlit(src, srcrect, dst, dstrect);
    }
    int sx, sy;
    if (!upperBlitClip(src->w, src->h, srcrect, dst->clip_rect, dstrect, &sx, &sy)) return 0;

    const SDL_PixelFormat* f = src->format;
    const int bpp = f->BytesPerPixel;
    Uint32 key, cmp, write;
    if (bpp == 2) {
        // The 16-bit key loop copies whole pixels.
        cmp = ~f->Amask;
        key = f->colorkey & cmp;
        write = ~0u;
    } else {
        // The general key loop takes each pixel apart into its channels and
        // puts it together again: bits outside the masks come out 0.
        cmp = ~f->Amask;
        key = f->colorkey & cmp;
        write = f->Rmask | f->Gmask | f->Bmask | f->Amask;
    }
    const Uint8* from = static_cast<const Uint8*>(src->pixels) + static_cast<size_t>(sy) * src->pitch +
                        static_cast<size_t>(sx) * bpp;
    Uint8* to = static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(dstrect->y) * dst->pitch +
                static_cast<size_t>(dstrect->x) * bpp;
    keyCopyRect(from, src->pitch, to, dst->pitch, dstrect->w, dstrect->h, bpp, key, cmp, write);
    return 0;
}
