// Opaque blits between two software surfaces of the same pixel format, done
// with ordinary stores (the copy kernels of pixels/PixelKernels.h). SDL's own copy uses non-temporal stores, and the
// memory fence of the JVM's return from native code then waits for them to
// drain: about 300 ns on every 32 x 32 opaque blit called from Java. Inline:
// a sprite blit is a few stores, and a call per step costs as much.
#pragma once

#include <SDL.h>

#include <cstring>

#include "pixels/PixelKernels.h"

// True when copyBlit does the copy itself for these two surfaces.
inline bool copyBlitApplies(const SDL_Surface* src, const SDL_Surface* dst) {
    if (src == nullptr || dst == nullptr || src == dst) return false;
    if (src->pixels == nullptr || dst->pixels == nullptr) return false;
    if (src->locked || dst->locked) return false;  // SDL reports that error
    if (SDL_MUSTLOCK(src) || SDL_MUSTLOCK(dst)) return false;  // hardware or RLE
    if ((src->flags | dst->flags) & SDL_HWSURFACE) return false;
    if (src->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL)) return false;
    const SDL_PixelFormat* a = src->format;
    const SDL_PixelFormat* b = dst->format;
    if (a == nullptr || b == nullptr) return false;
    // Palettised pixels copy as indices only when the palettes agree: SDL's case.
    if (a->BytesPerPixel < 2 || a->palette != nullptr || b->palette != nullptr) return false;
    return a->BitsPerPixel == b->BitsPerPixel && a->BytesPerPixel == b->BytesPerPixel &&
           a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask;
}

// SDL_UpperBlit's clipping, step for step, including its 16-bit stores into
// the destination rectangle: the source rectangle cut to the source and the
// destination cut to clip. False (with dstrect's size 0) when nothing is left;
// else the source corner in *sx, *sy. Every blitter of the library's own uses it.
inline bool upperBlitClip(int srcW, int srcH, const SDL_Rect* srcrect, const SDL_Rect& clipRect, SDL_Rect* dstrect,
                          int* sx, int* sy) {
    int srcx = srcrect->x;
    int w = srcrect->w;
    if (srcx < 0) {
        w += srcx;
        dstrect->x = static_cast<Sint16>(dstrect->x - srcx);
        srcx = 0;
    }
    int maxw = srcW - srcx;
    if (maxw < w) w = maxw;

    int srcy = srcrect->y;
    int h = srcrect->h;
    if (srcy < 0) {
        h += srcy;
        dstrect->y = static_cast<Sint16>(dstrect->y - srcy);
        srcy = 0;
    }
    int maxh = srcH - srcy;
    if (maxh < h) h = maxh;

    const SDL_Rect* clip = &clipRect;
    int dx = clip->x - dstrect->x;
    if (dx > 0) {
        w -= dx;
        dstrect->x = static_cast<Sint16>(dstrect->x + dx);
        srcx += dx;
    }
    dx = dstrect->x + w - clip->x - clip->w;
    if (dx > 0) w -= dx;

    int dy = clip->y - dstrect->y;
    if (dy > 0) {
        h -= dy;
        dstrect->y = static_cast<Sint16>(dstrect->y + dy);
        srcy += dy;
    }
    dy = dstrect->y + h - clip->y - clip->h;
    if (dy > 0) h -= dy;

    if (w <= 0 || h <= 0) {
        dstrect->w = dstrect->h = 0;
        return false;
    }
    dstrect->w = static_cast<Uint16>(w);
    dstrect->h = static_cast<Uint16>(h);
    *sx = srcx;
    *sy = srcy;
    return true;
}

// Exactly SDL_UpperBlit(src, srcrect, dst, dstrect): same clipping, same
// rectangle written back, same pixels, same result. Blits that are not a
// plain same-format copy between unlocked software surfaces go to SDL.
inline int copyBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    if (srcrect == nullptr || dstrect == nullptr || !copyBlitApplies(src, dst)) {
        return SDL_UpperBlit(src, srcrect, dst, dstrect);
    }
    int srcx, srcy;
    if (!upperBlitClip(src->w, src->h, srcrect, dst->clip_rect, dstrect, &srcx, &srcy)) return 0;
    const int w = dstrect->w;
    const int h = dstrect->h;

    const int bpp = src->format->BytesPerPixel;
    const size_t rowBytes = static_cast<size_t>(w) * bpp;
    const Uint8* from = static_cast<const Uint8*>(src->pixels) + static_cast<size_t>(srcy) * src->pitch +
                        static_cast<size_t>(srcx) * bpp;
    Uint8* to = static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(dstrect->y) * dst->pitch +
                static_cast<size_t>(dstrect->x) * bpp;
    if (bpp == 4 && w <= 4) {
        // Particles and small sprites: a pixel a store, no call into memcpy.
        for (int row = 0; row < h; row++) {
            for (int x = 0; x < w; x++) std::memcpy(to + 4 * x, from + 4 * x, 4);
            from += src->pitch;
            to += dst->pitch;
        }
        return 0;
    }
    pixelKernels().copy(from, src->pitch, to, dst->pitch, static_cast<int>(rowBytes), h);
    return 0;
}
