// Helpers shared by the surface units: rectangle packing, the size of a
// surface's pixel memory, raw pixel values, and the locks of surfaces and
// palettes. No JNI in here: the font engine's programs use it too.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <mutex>

// x and y keep their low 16 bits as signed values, width and height as
// unsigned ones: an x of 65540 becomes 4, a width of -1 becomes 65535.
inline SDL_Rect packRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    SDL_Rect r;
    r.x = static_cast<Sint16>(static_cast<uint16_t>(x));
    r.y = static_cast<Sint16>(static_cast<uint16_t>(y));
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

// Bytes of pixel memory SDL may touch: pitch * h, or 0 without pixels.
inline size_t surfaceBytes(const SDL_Surface* s) {
    if (s == nullptr || s->pixels == nullptr || s->h <= 0) return 0;
    return static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
}

// The raw value of the pixel of 1 to 4 bytes at p, as SDL reads and writes it:
// in the machine's byte order, so that it is the value SDL_MapRGB gives and a
// colour key compares with (24-bit pixels included, whose bytes SDL puts in the
// machine's order too).
inline Uint32 readPixel(const Uint8* p, int bytes) {
    switch (bytes) {
        case 1:
            return *p;
        case 2: {
            Uint16 v;
            memcpy(&v, p, 2);
            return v;
        }
        case 3:
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
            return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
#else
            return Uint32(p[2]) | Uint32(p[1]) << 8 | Uint32(p[0]) << 16;
#endif
        default: {
            Uint32 v;
            memcpy(&v, p, 4);
            return v;
        }
    }
}

// Writes value as the pixel of 1 to 4 bytes at p, as readPixel reads it (the
// bits above the pixel's size are dropped).
inline void writePixel(Uint8* p, int bytes, Uint32 v) {
    switch (bytes) {
        case 1:
            *p = static_cast<Uint8>(v);
            break;
        case 2: {
            Uint16 w = static_cast<Uint16>(v);
            memcpy(p, &w, 2);
            break;
        }
        case 3:
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
            p[0] = Uint8(v);
            p[1] = Uint8(v >> 8);
            p[2] = Uint8(v >> 16);
#else
            p[2] = Uint8(v);
            p[1] = Uint8(v >> 8);
            p[0] = Uint8(v >> 16);
#endif
            break;
        default:
            memcpy(p, &v, 4);
    }
}

// Locks only surfaces that SDL says need it (hardware, RLE-encoded) for the
// lifetime of the object; locked is false when SDL refused the lock.
struct SurfaceLock {
    SDL_Surface* s;
    bool locked = false;
    explicit SurfaceLock(SDL_Surface* surface) : s(surface) {
        if (SDL_MUSTLOCK(s)) locked = SDL_LockSurface(s) == 0;
        else locked = true;
    }
    ~SurfaceLock() {
        if (locked && SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
};

// SDL_GetRGB(A) of a palettised format indexes the palette with the pixel
// value unchecked: true only for values inside the palette (and for every
// value of formats without palette).
inline bool pixelInPalette(const SDL_PixelFormat* f, Uint32 pixel) {
    return f->palette == nullptr || (f->palette->ncolors > 0 && pixel < static_cast<Uint32>(f->palette->ncolors));
}

// SDL_ConvertSurface (and SDL_DisplayFormat through it) keeps a colour key
// by reading the key as a colour of the source (SDL_GetRGB), unless the
// flags leave the key out and the target has alpha: a palettised surface's
// key outside its palette indexes past the palette's end (SIGSEGV seen).
// False when the conversion would read such a key; SDL's error then says why.
inline bool keyReadableForConversion(const SDL_Surface* s, const SDL_PixelFormat* target, Uint32 flags) {
    const SDL_PixelFormat* f = s->format;
    if (!(s->flags & SDL_SRCCOLORKEY) || f == nullptr) return true;
    const bool keyKept = (flags & SDL_SRCCOLORKEY) != 0 || target == nullptr || target->Amask == 0;
    if (!keyKept || pixelInPalette(f, f->colorkey)) return true;
    SDL_SetError("the colour key %u is outside the surface's palette of %d colours", f->colorkey,
                 f->palette->ncolors);
    return false;
}

// Held while the library changes a surface's palette (the fixed SDLSetColor
// and the face's setPalette): SDL's palette update is not safe to run twice
// at once on one surface.
inline std::mutex& paletteLock() {
    static std::mutex m;
    return m;
}

// True when the surface's pixels lie in whole bytes, BytesPerPixel (1 to 4)
// of them a pixel and at least w of those a row: the layout every loop that
// walks pixels by byte address assumes (SDL_gfx, the PNG writer, the font
// engine). Depths 1 and 4 pack several pixels into a byte and depth 0 has no
// bytes at all (pitch 0): SDL refuses to fill or blit most of them, while a
// byte walk over one reads or writes past its rows, or never advances.
inline bool pixelsInWholeBytes(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s != nullptr ? s->format : nullptr;
    return f != nullptr && f->BitsPerPixel >= 8 && f->BytesPerPixel >= 1 && f->BytesPerPixel <= 4 &&
           s->pitch >= static_cast<long long>(s->w) * f->BytesPerPixel;
}
