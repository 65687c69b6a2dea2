#include "video/SpanBlit.h"

#include <cstring>
#include <new>
#include <vector>

#include "bridge/Spin.h"
#include "pixels/Blit.h"
#include "pixels/CopyBlit.h"
#include "pixels/KeyBlit.h"
#include "pixels/PixelKernels.h"

struct SpanTable {
    uint32_t writes;  // the record's write generation it was made at
    // What it was made for: any change of these makes it stale.
    int w, h, bpp;
    Uint32 key, flags, rmask, gmask, bmask, amask;
    // The pixels as SDL encoded them (w * bpp bytes a row, no padding), the
    // box around the opaque ones and whether the box holds any key pixel.
    std::vector<Uint8> pixels;
    int top, bottom, left, right;  // bottom, right exclusive; top == bottom: none
    bool holes;
};

namespace {

std::atomic<long> gBuilt{0};
thread_local long tBlits = 0;

constexpr Uint32 kTableFlags = SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCELOK;

Uint32 readRaw(const Uint8* p, int bpp) {
    switch (bpp) {
        case 2: {
            Uint16 v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 3:
            return static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 | static_cast<Uint32>(p[2]) << 16;
        default: {
            Uint32 v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

// The cases whose SDL blit is SDL_RLEBlit copying the runs as they are:
// a colour key with no alpha blending (SDL's blit index 1), one format on
// both sides (SDL's identity map), software surfaces, neither locked.
bool tableApplies(const ZuviSurface* z, const SDL_Surface* src, const SDL_Surface* dst) {
    if (src == nullptr || dst == nullptr || src == dst) return false;
    if (z->display || z->drawnElsewhere.load(std::memory_order_relaxed)) return false;
    if (src->refcount != 1) return false;  // a movie player draws into it
    if (src->locked || dst->locked) return false;  // SDL reports that error
    if (src->offset != 0 || dst->offset != 0 || dst->pixels == nullptr) return false;
    if ((src->flags | dst->flags) & (SDL_HWSURFACE | SDL_ASYNCBLIT)) return false;
    if (dst->flags & SDL_RLEACCEL) return false;  // SDL decodes the target around the blit
    const Uint32 f = src->flags;
    if ((f & (SDL_SRCCOLORKEY | SDL_RLEACCELOK)) != (SDL_SRCCOLORKEY | SDL_RLEACCELOK)) return false;
    const SDL_PixelFormat* a = src->format;
    const SDL_PixelFormat* b = dst->format;
    if (a == nullptr || b == nullptr) return false;
    if ((f & SDL_SRCALPHA) && (a->alpha != SDL_ALPHA_OPAQUE || a->Amask)) return false;
    if (a->palette != nullptr || b->palette != nullptr) return false;
    if (a->BytesPerPixel < 2 || a->BytesPerPixel > 4) return false;
    if (a->BytesPerPixel == 3 && a->Amask != 0) return false;
    return a->BitsPerPixel == b->BitsPerPixel && a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask &&
           a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask;
}

bool tableFresh(const SpanTable* t, const ZuviSurface* z, const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return t != nullptr && t->writes == z->writes.load(std::memory_order_acquire) && t->w == s->w &&
           t->h == s->h && t->bpp == f->BytesPerPixel && t->key == f->colorkey &&
           t->flags == (s->flags & kTableFlags) && t->rmask == f->Rmask && t->gmask == f->Gmask &&
           t->bmask == f->Bmask && t->amask == f->Amask;
}

// A table of s's pixels as they are now (s->pixels must be there), or none
// when memory is short. A pixel is clear where SDL's encoder skips it:
// (pixel & ~Amask) == (key & ~Amask).
SpanTable* makeTable(const ZuviSurface* z, const SDL_Surface* s, uint32_t writes) {
    SpanTable* t = new (std::nothrow) SpanTable;
    if (t == nullptr) return nullptr;
    const SDL_PixelFormat* f = s->format;
    t->writes = writes;
    t->w = s->w;
    t->h = s->h;
    t->bpp = f->BytesPerPixel;
    t->key = f->colorkey;
    t->flags = s->flags & kTableFlags;
    t->rmask = f->Rmask;
    t->gmask = f->Gmask;
    t->bmask = f->Bmask;
    t->amask = f->Amask;
    const size_t row = static_cast<size_t>(s->w) * t->bpp;
    try {
        t->pixels.resize(row * static_cast<size_t>(s->h));
    } catch (const std::bad_alloc&) {
        delete t;
        return nullptr;
    }
    const Uint32 cmp = ~f->Amask;
    const Uint32 key = f->colorkey & cmp;
    int top = s->h, bottom = 0, left = s->w, right = 0;
    for (int y = 0; y < s->h; y++) {
        const Uint8* from = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        std::memcpy(t->pixels.data() + row * y, from, row);
        for (int x = 0; x < s->w; x++) {
            if ((readRaw(from + x * t->bpp, t->bpp) & cmp) == key) continue;
            if (y < top) top = y;
            bottom = y + 1;
            if (x < left) left = x;
            if (x + 1 > right) right = x + 1;
        }
    }
    if (bottom == 0) top = bottom = left = right = 0;
    t->top = top;
    t->bottom = bottom;
    t->left = left;
    t->right = right;
    t->holes = false;
    for (int y = top; y < bottom && !t->holes; y++) {
        const Uint8* p = t->pixels.data() + row * y;
        for (int x = left; x < right; x++) {
            if ((readRaw(p + x * t->bpp, t->bpp) & cmp) == key) {
                t->holes = true;
                break;
            }
        }
    }
    (void)z;
    gBuilt.fetch_add(1, std::memory_order_relaxed);
    return t;
}

void replaceTable(ZuviSurface* z, SpanTable* t) {
    delete z->spans.exchange(t, std::memory_order_acq_rel);
}

// A fresh table for z, whose surface SDL has encoded: its pixels come back
// while it is locked (SDL decodes them) and go again at the unlock (SDL
// encodes them again, as they were). None when that fails.
SpanTable* tableOfEncoded(ZuviSurface* z, SDL_Surface* s) {
    const uint32_t writes = z->writes.load(std::memory_order_acquire);
    if (SDL_LockSurface(s) != 0) return nullptr;
    SpanTable* t = s->pixels != nullptr ? makeTable(z, s, writes) : nullptr;
    SDL_UnlockSurface(s);
    return t;
}

// Clipped copy from the table: SDL_RLEBlit's pixels.
void blitFromTable(const SpanTable* t, int sx, int sy, SDL_Surface* dst, const SDL_Rect& d) {
    // The part of the box inside the source rectangle, and where it lands.
    const int x0 = sx > t->left ? sx : t->left;
    const int x1 = sx + d.w < t->right ? sx + d.w : t->right;
    const int y0 = sy > t->top ? sy : t->top;
    const int y1 = sy + d.h < t->bottom ? sy + d.h : t->bottom;
    if (x0 >= x1 || y0 >= y1) return;
    const int bpp = t->bpp;
    const int pitch = t->w * bpp;
    const Uint8* from = t->pixels.data() + static_cast<size_t>(y0) * pitch + static_cast<size_t>(x0) * bpp;
    Uint8* to = static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(d.y + (y0 - sy)) * dst->pitch +
                static_cast<size_t>(d.x + (x0 - sx)) * bpp;
    const int w = x1 - x0, h = y1 - y0;
    if (!t->holes) {
        pixelKernels().copy(from, pitch, to, dst->pitch, w * bpp, h);
        return;
    }
    // SDL compares the whole pixel but its alpha bits, and copies it whole.
    const Uint32 cmp = ~t->amask;
    keyCopyRect(from, pitch, to, dst->pitch, w, h, bpp, t->key & cmp, cmp, ~0u);
}

}  // namespace

SpanGuard::SpanGuard(ZuviSurface* z) : z_(z) {
    if (z_ == nullptr) return;
    if (!z_->spanLock.exchange(true, std::memory_order_acquire)) return;
    SpinWait wait("a surface's span lock");
    while (z_->spanLock.load(std::memory_order_relaxed) || z_->spanLock.exchange(true, std::memory_order_acquire))
        wait.pause();
}

SpanGuard::~SpanGuard() {
    if (z_ != nullptr) z_->spanLock.store(false, std::memory_order_release);
}

int spanBlit(ZuviSurface* z, SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    SpanGuard guard(z);
    if (z == nullptr || srcrect == nullptr || dstrect == nullptr || !tableApplies(z, src, dst))
        return surfaceBlit(src, srcrect, dst, dstrect);
    SpanTable* t = z->spans.load(std::memory_order_relaxed);
    if (!(src->flags & SDL_RLEACCEL)) {
        // SDL encodes the surface on this blit and then frees its pixels:
        // the table is made from them first, and SDL does this one blit, so
        // that the surface is left as SDL leaves it.
        if (src->pixels != nullptr && !tableFresh(t, z, src))
            replaceTable(z, makeTable(z, src, z->writes.load(std::memory_order_acquire)));
        return SDL_UpperBlit(src, srcrect, dst, dstrect);
    }
    if (!tableFresh(t, z, src)) {
        t = tableOfEncoded(z, src);
        replaceTable(z, t);
        if (t == nullptr || !tableFresh(t, z, src) || !(src->flags & SDL_RLEACCEL))
            return SDL_UpperBlit(src, srcrect, dst, dstrect);
    }
    int sx, sy;
    if (!upperBlitClip(src->w, src->h, srcrect, dst->clip_rect, dstrect, &sx, &sy)) return 0;
    blitFromTable(t, sx, sy, dst, *dstrect);
    tBlits++;
    return 0;
}

void dropSpanTable(ZuviSurface* z) {
    if (z != nullptr) replaceTable(z, nullptr);
}

long spanTablesBuilt() { return gBuilt.load(std::memory_order_relaxed); }
long spanBlitsDone() { return tBlits; }
