// zuvi-mkfont: renders the printable ASCII characters of a TrueType font into
// a bitmap font image: a marker row of magenta runs between the glyphs of
// "!" to "~", the glyphs below it, and the transparent key colour in the
// bottom-left corner.
//
//   zuvi-mkfont FONT.ttf SIZE OUT.bmp [--color RRGGBB] [--key RRGGBB]
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kFirst = 33, kLast = 126, kGlyphs = kLast - kFirst + 1;

int usage() {
    fprintf(stderr,
            "usage: zuvi-mkfont FONT.ttf SIZE OUT.bmp [--color RRGGBB] [--key RRGGBB]\n"
            "  SIZE   point size, 4 to 400\n"
            "  --color  colour of the glyphs (default FFFFFF)\n"
            "  --key    transparent background colour (default 000000)\n");
    return 2;
}

bool parseColor(const char* s, SDL_Color* c) {
    if (strlen(s) != 6 || strspn(s, "0123456789abcdefABCDEF") != 6) return false;
    unsigned long v = strtoul(s, nullptr, 16);
    c->r = static_cast<Uint8>(v >> 16);
    c->g = static_cast<Uint8>(v >> 8);
    c->b = static_cast<Uint8>(v);
    c->unused = 0;
    return true;
}

bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct Glyph {
    int minx, maxx, advance;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const char* ttf = argv[1];
    char* end = nullptr;
    long size = strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || size < 4 || size > 400) {
        fprintf(stderr, "zuvi-mkfont: SIZE must be a whole number from 4 to 400, not \"%s\"\n", argv[2]);
        return 2;
    }
    const char* out = argv[3];
    SDL_Color color = {255, 255, 255, 0}, key = {0, 0, 0, 0};
    for (int i = 4; i < argc; i++) {
        SDL_Color* target = nullptr;
        if (strcmp(argv[i], "--color") == 0) target = &color;
        else if (strcmp(argv[i], "--key") == 0) target = &key;
        if (target == nullptr || i + 1 >= argc) return usage();
        if (!parseColor(argv[++i], target)) {
            fprintf(stderr, "zuvi-mkfont: %s takes a colour as RRGGBB, not \"%s\"\n", argv[i - 1], argv[i]);
            return 2;
        }
    }
    const SDL_Color magenta = {255, 0, 255, 0};
    if (sameColor(key, magenta)) {
        fprintf(stderr, "zuvi-mkfont: the key colour cannot be magenta, the marker colour\n");
        return 2;
    }
    if (sameColor(key, color)) {
        fprintf(stderr, "zuvi-mkfont: the glyph colour must differ from the key colour\n");
        return 2;
    }

    if (TTF_Init() < 0) {
        fprintf(stderr, "zuvi-mkfont: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(ttf, static_cast<int>(size));
    if (font == nullptr) {
        fprintf(stderr, "zuvi-mkfont: cannot open %s: %s\n", ttf, TTF_GetError());
        TTF_Quit();
        return 1;
    }
    // Pen advances are what the image stores; kerning pairs cannot be kept.
    TTF_SetFontKerning(font, 0);

    std::vector<Glyph> glyphs(kGlyphs);
    for (int k = 0; k < kGlyphs; k++) {
        Glyph& g = glyphs[k];
        int miny, maxy;
        if (TTF_GlyphMetrics(font, static_cast<Uint16>(kFirst + k), &g.minx, &g.maxx, &miny, &maxy,
                             &g.advance) != 0) {
            fprintf(stderr, "zuvi-mkfont: %s has no glyph for '%c'\n", ttf, kFirst + k);
            TTF_CloseFont(font);
            TTF_Quit();
            return 1;
        }
    }

    // Run n separates glyph n-1 and glyph n. Its left half holds what glyph
    // n-1 draws past its advance, its right half what glyph n draws left of
    // its origin; even widths put each glyph's origin exactly on the pen.
    std::vector<int> start(kGlyphs + 1), finish(kGlyphs + 1);
    int x = 0;
    for (int n = 0; n <= kGlyphs; n++) {
        int half = 1;
        if (n > 0) half = std::max(half, glyphs[n - 1].maxx - glyphs[n - 1].advance);
        if (n < kGlyphs) half = std::max(half, -glyphs[n].minx);
        start[n] = x;
        finish[n] = x + 2 * half;
        x = finish[n];
        if (n < kGlyphs) x += glyphs[n].advance;
    }
    const int width = x + 1;  // one key column, so the last run ends before the edge
    const int height = 1 + TTF_FontHeight(font);

    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x0000ff, 0x00ff00,
                                              0xff0000, 0);
    if (image == nullptr) {
        fprintf(stderr, "zuvi-mkfont: no image %dx%d: %s\n", width, height, SDL_GetError());
        TTF_CloseFont(font);
        TTF_Quit();
        return 1;
    }
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, key.r, key.g, key.b));
    const Uint32 marker = SDL_MapRGB(image->format, 255, 0, 255);
    for (int n = 0; n <= kGlyphs; n++) {
        SDL_Rect run = {static_cast<Sint16>(start[n]), 0, static_cast<Uint16>(finish[n] - start[n]), 1};
        SDL_FillRect(image, &run, marker);
    }

    const int ascent = TTF_FontAscent(font);
    int status = 0;
    for (int k = 0; k < kGlyphs && status == 0; k++) {
        SDL_Surface* g = TTF_RenderGlyph_Shaded(font, static_cast<Uint16>(kFirst + k), color, key);
        if (g == nullptr) {
            fprintf(stderr, "zuvi-mkfont: cannot render '%c': %s\n", kFirst + k, TTF_GetError());
            status = 1;
            break;
        }
        int minx, maxx, miny, maxy, adv;
        TTF_GlyphMetrics(font, static_cast<Uint16>(kFirst + k), &minx, &maxx, &miny, &maxy, &adv);
        // The glyph may paint only between the middles of its two runs,
        // and never on the marker row.
        int left = (start[k] + finish[k]) / 2, right = (start[k + 1] + finish[k + 1]) / 2;
        SDL_Rect clip = {static_cast<Sint16>(left), 1, static_cast<Uint16>(right - left),
                         static_cast<Uint16>(height - 1)};
        SDL_SetClipRect(image, &clip);
        SDL_Rect at = {static_cast<Sint16>(finish[k] + minx), static_cast<Sint16>(1 + ascent - maxy), 0, 0};
        SDL_BlitSurface(g, nullptr, image, &at);
        SDL_FreeSurface(g);
    }
    SDL_SetClipRect(image, nullptr);

    if (status == 0 && SDL_SaveBMP(image, out) != 0) {
        fprintf(stderr, "zuvi-mkfont: cannot write %s: %s\n", out, SDL_GetError());
        status = 1;
    }
    SDL_FreeSurface(image);
    TTF_CloseFont(font);
    TTF_Quit();
    return status;
}
