#include "pixels/Fill.h"

#include "pixels/PixelKernels.h"

bool fillApplies(const SDL_Surface* dst) {
#if SDL_BYTEORDER != SDL_LIL_ENDIAN
    (void)dst;
    return false;  // the kernels lay pixels out least significant byte first
#else
    if (dst == nullptr || dst->pixels == nullptr || dst->format == nullptr) return false;
    if (dst->locked || dst->offset != 0) return false;
    // SDL locks these around its fill: through the video driver, or by
    // decoding and encoding the RLE surface again.
    if (dst->flags & (SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_RLEACCEL)) return false;
    const SDL_PixelFormat* f = dst->format;
    if (f->BitsPerPixel < 8) return false;
    switch (f->BytesPerPixel) {
        case 1:
            return f->palette != nullptr;
        case 2:
        case 3:
        case 4:
            return f->palette == nullptr;
        default:
            return false;
    }
#endif
}

void fillBlock(void* to, int pitch, int w, int h, int bpp, Uint32 pixel) {
    if (w <= 0 || h <= 0 || bpp < 1 || bpp > 4) return;
    Uint32 pattern;
    int period = 4;
    switch (bpp) {
        case 1:
            pattern = (pixel & 0xFF) * 0x01010101u;
            break;
        case 2:
            pattern = (pixel & 0xFFFF) * 0x00010001u;
            break;
        case 3:
            pattern = pixel & 0xFFFFFF;
            period = 3;
            break;
        default:
            pattern = pixel;
            break;
    }
    pixelKernels().fill(static_cast<Uint8*>(to), pitch, w * bpp, h, period, pattern);
}

int fillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color) {
    // SDL fills the whole of an empty clip rectangle too: on a surface of 16
    // bits whose clip rectangle has no width and starts at an odd column it
    // writes a pixel there and then counts the row's length down from -1,
    // past the end of the pixels. Nothing is to be filled.
    if (dstrect == nullptr && dst != nullptr && dst->format != nullptr && dst->format->BitsPerPixel >= 8 &&
        (dst->clip_rect.w == 0 || dst->clip_rect.h == 0))
        return 0;
    if (!fillApplies(dst)) return SDL_FillRect(dst, dstrect, color);
    SDL_Rect area;
    if (dstrect != nullptr) {
        // SDL_IntersectRect(dstrect, &clip_rect, dstrect): written back
        // even when nothing is left.
        const SDL_Rect& clip = dst->clip_rect;
        int x0 = dstrect->x, x1 = x0 + dstrect->w;
        const int cx0 = clip.x, cx1 = cx0 + clip.w;
        if (cx0 > x0) x0 = cx0;
        if (cx1 < x1) x1 = cx1;
        int y0 = dstrect->y, y1 = y0 + dstrect->h;
        const int cy0 = clip.y, cy1 = cy0 + clip.h;
        if (cy0 > y0) y0 = cy0;
        if (cy1 < y1) y1 = cy1;
        dstrect->x = static_cast<Sint16>(x0);
        dstrect->w = static_cast<Uint16>(x1 - x0 > 0 ? x1 - x0 : 0);
        dstrect->y = static_cast<Sint16>(y0);
        dstrect->h = static_cast<Uint16>(y1 - y0 > 0 ? y1 - y0 : 0);
        if (dstrect->w == 0 || dstrect->h == 0) return 0;
        area = *dstrect;
    } else {
        area = dst->clip_rect;
    }
    const int bpp = dst->format->BytesPerPixel;
    // SDL fills a palettised surface with the colour's low byte, and any
    // surface with zero bytes for the colour 0: both are what the cut gives.
    Uint8* row = static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(area.y) * dst->pitch +
                 static_cast<size_t>(area.x) * bpp;
    fillBlock(row, dst->pitch, area.w, area.h, bpp, color);
    return 0;
}
