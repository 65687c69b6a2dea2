// The surfaces of the tests that hold a pixel path to SDL's own: a format
// written as its depth and masks, surfaces of random bytes, copies, and the
// byte comparison. Each test keeps its own table of formats (what its path
// takes) and its own ranges of rectangles.
#pragma once

#include <SDL.h>

#include <cstring>
#include <random>

struct Format {
    int bpp;
    Uint32 r, g, b, a;
};

// What randomSurface does beyond SDL_CreateRGBSurface (bits to combine).
enum SurfaceOption : unsigned {
    // SDL turns per-pixel alpha on for a format with an alpha mask; a plain
    // or colour-keyed copy wants it off.
    kAlphaOff = 1u,
    // A palettised surface keeps SDL's palette instead of random colours.
    kSdlPalette = 2u,
};

// A software surface of format f, w x h, as SDL makes it (or with per-pixel
// alpha off); nullptr when SDL cannot make it.
inline SDL_Surface* blankSurface(const Format& f, int w, int h, unsigned options = 0) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.bpp, f.r, f.g, f.b, f.a);
    if (s != nullptr && (options & kAlphaOff) != 0) SDL_SetAlpha(s, 0, 255);
    return s;
}

// Random bytes from rng in every byte of every row, the padding included.
inline void randomPixels(std::mt19937& rng, SDL_Surface* s) {
    auto* p = static_cast<Uint8*>(s->pixels);
    for (int i = 0; i < s->pitch * s->h; i++) p[i] = static_cast<Uint8>(rng());
}

// blankSurface with random bytes; a palettised one gets 256 random colours
// first (unless kSdlPalette), as many as its palette holds.
inline SDL_Surface* randomSurface(std::mt19937& rng, const Format& f, int w, int h, unsigned options = 0) {
    SDL_Surface* s = blankSurface(f, w, h, options);
    if (s == nullptr) return nullptr;
    if (s->format->palette != nullptr && (options & kSdlPalette) == 0) {
        SDL_Color colors[256];
        for (SDL_Color& c : colors) c = {static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), 0};
        SDL_SetColors(s, colors, 0, 256);
    }
    randomPixels(rng, s);
    return s;
}

// A new surface of s's format with s's palette, per-pixel alpha setting,
// bytes and clip rectangle.
inline SDL_Surface* cloneSurface(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    SDL_Surface* c = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                          f->Bmask, f->Amask);
    if (c == nullptr) return nullptr;
    if (f->palette) SDL_SetColors(c, f->palette->colors, 0, f->palette->ncolors);
    SDL_SetAlpha(c, s->flags & SDL_SRCALPHA, f->alpha);
    std::memcpy(c->pixels, s->pixels, static_cast<size_t>(s->pitch) * s->h);
    SDL_SetClipRect(c, &s->clip_rect);
    return c;
}

// The same bytes in every row, the padding included.
inline bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    return a->pitch == b->pitch && a->h == b->h &&
           std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h) == 0;
}
