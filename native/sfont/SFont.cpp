// The font engine and the line input.
#include "sfont/SFont.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "video/SurfaceUtil.h"

FontInfo InternalFont;

namespace {

const char* const kContact = "the Zuvi maintainers on the project's issue tracker.\n";

// Start and end columns of run n.
inline int runStart(const FontInfo* f, int n) { return f->marker_edges[2 * n]; }
inline int runEnd(const FontInfo* f, int n) { return f->marker_edges[2 * n + 1]; }

// Glyph index of byte c, or -1 when the scan found no run k+1 for it (control
// bytes, the space and codes past the last glyph).
inline int glyphIndex(const FontInfo* f, unsigned char c) {
    if (c < 33) return -1;
    int k = c - 33;
    return k + 1 < f->runs ? k : -1;
}

// How far byte c moves the pen; 0 for a byte without a glyph.
inline int advance(const FontInfo* f, unsigned char c) {
    if (c == ' ') return f->runs >= 2 ? runStart(f, 1) - runEnd(f, 0) : 0;
    int k = glyphIndex(f, c);
    return k < 0 ? 0 : runStart(f, k + 1) - runEnd(f, k);
}

inline bool fitsRect(long v) { return v >= -32768 && v <= 32767; }

}  // namespace

extern "C" Uint32 GetPixel(SDL_Surface* surface, int x, int y) {
    if (surface == nullptr || surface->pixels == nullptr) return 0;
    if (x < 0) {
        printf("SFONT ERROR: x too small in GetPixel. Report this to %s", kContact);
        return 0;
    }
    if (x >= surface->w) {
        printf("SFONT ERROR: x too big in GetPixel. Report this to %s", kContact);
        return 0;
    }
    // Never read outside the pixel memory, whatever row a caller asks for.
    if (y < 0 || y >= surface->h) return 0;
    const SDL_PixelFormat* fmt = surface->format;
    int bpp = fmt->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) +
                     static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(x) * bpp;
    switch (bpp) {
        case 1:
        case 2:
        case 4:
            return readPixel(p, bpp);
        case 3: {
            // The engine's own reading of 24-bit pixels: each channel's byte by its
            // shift, mapped again. Masks are not checked by SDL: keep every index
            // inside the pixel.
            auto byteAt = [p](Uint8 shift) { return p[shift / 8 < 3 ? shift / 8 : 2]; };
            return SDL_MapRGB(surface->format, byteAt(fmt->Rshift), byteAt(fmt->Gshift), byteAt(fmt->Bshift));
        }
        default:
            return 0xFFFFFFFFu;
    }
}

extern "C" void InitFont2(FontInfo* font) {
    if (font->image == nullptr) {
        printf("The font has not been loaded!\n");
        fflush(stdout);
        exit(1);
    }
    SDL_Surface* image = font->image;
    bool locked = SDL_MUSTLOCK(image);
    if (locked) SDL_LockSurface(image);

    const Uint32 marker = SDL_MapRGB(image->format, 255, 0, 255);
    const int w = image->w;
    int i = 0;
    for (int x = 0; x < w && i < 2 * SFONT_MAX_RUNS; x++) {
        if (GetPixel(image, x, 0) != marker) continue;
        font->marker_edges[i++] = x;
        while (x < w - 1 && GetPixel(image, x, 0) == marker) x++;
        font->marker_edges[i++] = x;
    }
    font->runs = i / 2;

    Uint32 key = image->h > 0 ? GetPixel(image, 0, image->h - 1) : 0;
    if (locked) SDL_UnlockSurface(image);
    font->height = image->h;
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, key);
}

extern "C" void InitFont(SDL_Surface* image) {
    InternalFont.image = image;
    InitFont2(&InternalFont);
}

extern "C" void PutString2(SDL_Surface* target, FontInfo* font, int x, int y, const char* text) {
    if (target == nullptr || font == nullptr || font->image == nullptr || text == nullptr) return;
    long pen = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        int k = glyphIndex(font, *p);
        if (k >= 0) {
            int s0 = runStart(font, k), e0 = runEnd(font, k);
            int s1 = runStart(font, k + 1), e1 = runEnd(font, k + 1);
            // Cut toward zero, as the glyph's overhang halves are laid out.
            long dx = static_cast<long>(static_cast<double>(pen) - (e0 - s0) / 2.0);
            // A position SDL_Rect cannot hold would wrap round onto the target.
            if (fitsRect(dx) && fitsRect(y)) {
                SDL_Rect src, dst;
                src.x = static_cast<Sint16>((s0 + e0) / 2);
                src.y = 1;
                src.w = static_cast<Uint16>((s1 + e1) / 2 - (s0 + e0) / 2);
                src.h = static_cast<Uint16>(font->image->h - 1);
                dst.x = static_cast<Sint16>(dx);
                dst.y = static_cast<Sint16>(y);
                dst.w = src.w;
                dst.h = src.h;
                SDL_UpperBlit(font->image, &src, target, &dst);
            }
        }
        pen += advance(font, *p);
    }
}

extern "C" void PutString(SDL_Surface* target, int x, int y, const char* text) {
    PutString2(target, &InternalFont, x, y, text);
}

extern "C" int TextWidth2(FontInfo* font, const char* text) {
    if (font == nullptr || text == nullptr) return 0;
    int width = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        width += advance(font, *p);
    }
    return width;
}

extern "C" int TextWidth(const char* text) { return TextWidth2(&InternalFont, text); }

extern "C" void XCenteredString2(SDL_Surface* target, FontInfo* font, int y, const char* text) {
    if (target == nullptr) return;
    PutString2(target, font, target->w / 2 - TextWidth2(font, text) / 2, y, text);
}

extern "C" void XCenteredString(SDL_Surface* target, int y, const char* text) {
    XCenteredString2(target, &InternalFont, y, text);
}

// ---- Line input ------------------------------------------------------------

namespace {

struct InputView {
    SDL_Surface* target;
    FontInfo* font;
    SDL_Surface* strip;
    SDL_Rect area;
    int x, y;
    char* text;
};

void redraw(InputView& v) {
    if (v.strip != nullptr) SDL_UpperBlit(v.strip, nullptr, v.target, &v.area);
    PutString2(v.target, v.font, v.x, v.y, v.text);
    SDL_UpdateRects(v.target, 1, &v.area);
}

}  // namespace

extern "C" void SFont_InternalInputSized(SDL_Surface* target, FontInfo* font, int x, int y, int width,
                                         char* text, size_t capacity) {
    SFont_InternalInputStoppable(target, font, x, y, width, text, capacity, nullptr, nullptr);
}

namespace {

// One typed key applied to the line: backspace removes a byte, a printable
// character is added while there is room; a line grown past width loses its
// last byte again. False when the key was not taken (the buffer is full).
bool applyKey(int key, char* text, size_t& len, size_t capacity, FontInfo* font, int width) {
    bool edited = true;
    if (key == 8) {
        if (len > 0) text[--len] = '\0';
    } else if (len + 1 < capacity) {
        text[len++] = static_cast<char>(key);
        text[len] = '\0';
    } else {
        edited = false;
    }
    if (edited && TextWidth2(font, text) > width && len > 0) text[--len] = '\0';
    return edited;
}

// SDL_WaitEvent's own loop, asking between polls whether to stop: 1 with an
// event in *event, 0 when stopped, -1 when SDL's queue is not running.
template <class Stop>
int waitForEvent(SDL_Event* event, const Stop& stopped) {
    for (;;) {
        SDL_PumpEvents();
        int got = SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_ALLEVENTS);
        if (got != 0) return got;
        if (stopped()) return 0;
        SDL_Delay(10);
    }
}

// The cursor's blink: every 500 ms it is drawn after the text or taken away.
struct Blink {
    Uint32 deadline = SDL_GetTicks();
    int phase = 0;

    void tick(InputView& v) {
        if (SDL_GetTicks() <= deadline) return;
        phase = 1 - phase;
        deadline = SDL_GetTicks() + 500;
        if (phase == 1) {
            PutString2(v.target, v.font, v.x + TextWidth2(v.font, v.text), v.y, "|");
            SDL_UpdateRects(v.target, 1, &v.area);
        } else {
            redraw(v);
        }
    }
};

}  // namespace

extern "C" void SFont_InternalInputStoppable(SDL_Surface* target, FontInfo* font, int x, int y, int width,
                                             char* text, size_t capacity, int (*stop)(void*), void* context) {
    auto stopped = [stop, context]() { return stop != nullptr && stop(context) != 0; };
    if (target == nullptr || font == nullptr || text == nullptr) return;
    size_t len = strlen(text);
    if (capacity < len + 1) capacity = len + 1;
    // Without video there is no event to wait for: the input would never end.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;

    const int height = font->image != nullptr ? font->height : 0;
    const SDL_PixelFormat* fmt = target->format;
    InputView v{target, font, nullptr, {}, x, y, text};
    v.strip = SDL_CreateRGBSurface(target->flags, target->w, height, fmt->BitsPerPixel, fmt->Rmask,
                                   fmt->Gmask, fmt->Bmask, 0);
    v.area.x = 0;
    v.area.y = static_cast<Sint16>(y);
    v.area.w = static_cast<Uint16>(target->w);
    v.area.h = static_cast<Uint16>(font->image != nullptr ? font->image->h : 0);

    if (v.strip != nullptr) SDL_UpperBlit(target, &v.area, v.strip, nullptr);
    PutString2(target, font, x, y, text);
    SDL_UpdateRects(target, 1, &v.area);

    int unicodeBefore = SDL_EnableUNICODE(1);
    Blink blink;
    int last = -1;
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_NOEVENT;

    while (last != 13 && !stopped()) {
        // The event that the wait took after an accepted key is examined in
        // the next pass, not polled over: a key pressed before the last one
        // was released would be lost.
        bool waited = false;
        if (event.type == SDL_KEYDOWN) {
            last = event.key.keysym.unicode;
            if (last == 8 || (last >= 32 && last <= 127)) {
                applyKey(last, text, len, capacity, font, width);
                redraw(v);
                if (waitForEvent(&event, stopped) <= 0) break;
                waited = true;
            }
        }
        blink.tick(v);
        SDL_Delay(1);
        SDL_Event next;
        if (!waited && SDL_PollEvent(&next)) event = next;
    }

    if (v.strip != nullptr) SDL_FreeSurface(v.strip);
    SDL_EnableUNICODE(unicodeBefore);
}

extern "C" void SFont_InternalInput(SDL_Surface* target, FontInfo* font, int x, int y, int width, char* text) {
    SFont_InternalInputSized(target, font, x, y, width, text, SFONT_INPUT_CAPACITY);
}

extern "C" void SFont_Input2(SDL_Surface* target, FontInfo* font, int x, int y, int width, char* text) {
    SFont_InternalInput(target, font, x, y, width, text);
}

extern "C" void SFont_Input(SDL_Surface* target, int x, int y, int width, char* text) {
    SFont_Input2(target, &InternalFont, x, y, width, text);
}
