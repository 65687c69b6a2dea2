// libFuzzer target: random font images (pixel formats, sizes, marker rows)
// scanned, then random strings drawn and measured onto random targets.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "sfont/SFont.h"

namespace {

// Cursor over the fuzz input. Past the end it yields zeros, so callers never check the length and
// short inputs still run to completion.
struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t byte() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
};

// Sizes start at 1, so no surface is empty. One byte picks each dimension, so with maxW 300 the
// width stops at 1 + 255 = 256.
SDL_Surface* makeSurface(Reader& r, int maxW, int maxH) {
    static const int depths[] = {8, 16, 24, 32};
    int bpp = depths[r.byte() % 4];
    int w = 1 + r.byte() % maxW;
    int h = 1 + r.byte() % maxH;
    Uint32 rm = 0, gm = 0, bm = 0;
    if (bpp == 16) { rm = 0xF800; gm = 0x07E0; bm = 0x001F; }
    if (bpp >= 24) {
        bool bgr = r.byte() & 1;
        rm = bgr ? 0x0000FF : 0xFF0000; gm = 0x00FF00; bm = bgr ? 0xFF0000 : 0x0000FF;
    }
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, rm, gm, bm, 0);
    if (s == nullptr) return nullptr;
    if (bpp == 8) {
        SDL_Color colors[256];
        // Braced initialisers evaluate left to right, so the bytes are consumed in a fixed order.
        for (int i = 0; i < 256; i++) colors[i] = {r.byte(), r.byte(), r.byte(), 0};
        SDL_SetColors(s, colors, 0, 256);
    }
    // At 8 bits this is the index of the closest palette entry, not necessarily true magenta.
    Uint32 magenta = SDL_MapRGB(s->format, 255, 0, 255);
    Uint8* px = static_cast<Uint8*>(s->pixels);
    int bytes = s->format->BytesPerPixel;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            // Once the input runs out, row 0 gets only gaps, since 0 % 3 is 0.
            Uint32 v = 0;
            // Row 0 is mostly markers and gaps, the rest random pixels.
            if (y == 0) v = (r.byte() % 3 != 0) ? magenta : 0;
            else for (int b = 0; b < bytes; b++) v = (v << 8) | r.byte();
            memcpy(px + y * s->pitch + x * bytes, &v, bytes);
        }
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader r{data, size};
    SDL_Surface* image = makeSurface(r, 300, 24);
    SDL_Surface* target = makeSurface(r, 80, 40);
    if (image == nullptr || target == nullptr) {
        if (image) SDL_FreeSurface(image);
        if (target) SDL_FreeSurface(target);
        return 0;
    }
    FontInfo font;
    memset(&font, 0, sizeof font);
    font.image = image;
    InitFont2(&font);
    std::string text;
    // At most 47 characters; zero bytes are dropped because they would end the C string early.
    size_t len = r.byte() % 48;
    for (size_t i = 0; i < len; i++) {
        char c = static_cast<char>(r.byte());
        if (c != 0) text.push_back(c);
    }
    // x spans -256 to 254 and y -128 to 127, so drawing can start beyond any edge of the target,
    // which is at most 80 by 40.
    int x = static_cast<int8_t>(r.byte()) * 2;
    int y = static_cast<int8_t>(r.byte());
    PutString2(target, &font, x, y, text.c_str());
    int w = TextWidth2(&font, text.c_str());
    (void)w;
    XCenteredString2(target, &font, y, text.c_str());
    SDL_FreeSurface(target);
    SDL_FreeSurface(image);
    return 0;
}
