// The font engine's fast path against the engine drawing through SDL: every
// shipped font, those fonts in every depth, targets of every depth and
// channel order, random strings with bytes that have no glyph, positions
// off every edge and clip rectangles, lines wholly inside the clip, at every
// level of the pixel kernels. Pixels and widths must be identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "SurfaceFixtures.h"
#include "sfont/GlyphFont.h"
#include "sfont/SFont.h"
#include "pixels/PixelKernels.h"

namespace {

// The order matters: the tests below take entry 4 as the plain 32-bit target and use the first
// seven entries for targets that have no palette, so the 8-bit one has to stay last.
const Format kTargets[] = {
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {8, 0, 0, 0, 0},  // palettised: drawn by SDL
};

// Returns null when the file cannot be loaded, which the callers check. ZUVI_SOURCE_DIR has to be
// defined by the build.
SDL_Surface* loadFont(const char* name) {
    std::string path = std::string(ZUVI_SOURCE_DIR) + "/assets/fonts/" + name;
    return SDL_LoadBMP(path.c_str());
}

// The image in another depth, made by SDL's own conversion.
SDL_Surface* inFormat(SDL_Surface* image, const Format& f) {
    // SDL_ConvertSurface wants a pixel format, and a surface of one pixel is a simple way to get
    // one filled in by SDL. It can go once the conversion is done.
    SDL_Surface* probe = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, f.bpp, f.r, f.g, f.b, f.a);
    SDL_Surface* c = SDL_ConvertSurface(image, probe->format, SDL_SWSURFACE);
    SDL_FreeSurface(probe);
    return c;
}

// Mostly printable text, with control bytes, the space, DEL and bytes past
// every glyph mixed in.
std::string randomText(std::mt19937& rng) {
    std::string s;
    // The length is 0 to 23, so empty strings are tried too.
    int n = static_cast<int>(rng() % 24);
    for (int i = 0; i < n; i++) {
        int kind = static_cast<int>(rng() % 10);
        // Seven bytes in ten are 32 to 126, the others 1 to 255. A byte of 0 must not occur: the
        // engine takes a C string and would stop there, while the fast path is given the length
        // and would go on.
        unsigned char c = kind < 7 ? static_cast<unsigned char>(32 + rng() % 95)
                                   : static_cast<unsigned char>(1 + rng() % 255);
        s.push_back(static_cast<char>(c));
    }
    return s;
}

// The engine takes char and the fast path unsigned char. The pointer is good only while the string
// lives unchanged.
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.c_str()); }

// A 32-bit strip of glyphs of the given widths, h rows, of random pixels a
// third of them the key, between marker runs of 1 to 4 columns (overhangs of
// both parities); the key at bottom-left.
SDL_Surface* syntheticStrip(std::mt19937& rng, const std::vector<int>& widths, int h) {
    auto runWidth = [](size_t k) { return 1 + static_cast<int>(k % 4); };
    int w = 0;
    for (size_t k = 0; k < widths.size(); k++) w += runWidth(k) + widths[k];
    w += runWidth(widths.size());
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (strip == nullptr) return nullptr;
    const Uint32 marker = SDL_MapRGB(strip->format, 255, 0, 255), key = SDL_MapRGB(strip->format, 1, 2, 3);
    auto* p = static_cast<Uint8*>(strip->pixels);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            Uint32 v = rng() % 3 == 0 ? key : (rng() & 0xFFFFFF);
            if (v == marker) v ^= 1;
            std::memcpy(p + y * strip->pitch + 4 * x, &v, 4);
        }
    }
    for (size_t k = 0, x = 0; k <= widths.size(); k++) {
        for (int i = 0; i < runWidth(k); i++, x++) std::memcpy(p + 4 * x, &marker, 4);
        if (k < widths.size()) x += static_cast<size_t>(widths[k]);
    }
    std::memcpy(p + (h - 1) * strip->pitch, &key, 4);
    return strip;
}

// Runs the random cases for one font image; returns how many drew something
// through the fast path.
int compareOnRandomCases(SDL_Surface* image, std::mt19937& rng, int cases, const char* what) {
    FontInfo info;
    std::memset(&info, 0, sizeof info);
    info.image = image;
    InitFont2(&info);
    GlyphFont fast(info);
    int drawn = 0;
    for (int i = 0; i < cases; i++) {
        const Format& f = kTargets[i % (sizeof kTargets / sizeof kTargets[0])];
        // Every fourth line fits its target (a frame with a clip rectangle
        // around the line, or none): the draws a game makes most.
        const bool inside = i % 4 == 3;
        std::string text = randomText(rng);
        const int width = TextWidth2(&info, text.c_str());
        int w = 1 + static_cast<int>(rng() % 200), h = 1 + static_cast<int>(rng() % 60);
        if (inside) {
            w = std::max(0, width) + 40 + static_cast<int>(rng() % 100);
            h = info.height + static_cast<int>(rng() % 30);
        }
        SDL_Surface* target = randomSurface(rng, f, w, h, kSdlPalette);
        if (inside) {
            if (rng() % 2) {
                SDL_Rect clip = {static_cast<Sint16>(rng() % 8), static_cast<Sint16>(rng() % 3),
                                 static_cast<Uint16>(w - 16 + static_cast<int>(rng() % 8)),
                                 static_cast<Uint16>(h - 3 + static_cast<int>(rng() % 3))};
                SDL_SetClipRect(target, &clip);
            }
        } else if (rng() % 3 == 0) {
            SDL_Rect clip = {static_cast<Sint16>(static_cast<int>(rng() % (w + 20)) - 10),
                             static_cast<Sint16>(static_cast<int>(rng() % (h + 20)) - 10),
                             static_cast<Uint16>(rng() % (w + 10)), static_cast<Uint16>(rng() % (h + 10))};
            SDL_SetClipRect(target, &clip);
        }
        SDL_Surface* ref = cloneSurface(target);
        SDL_Surface* before = cloneSurface(target);
        int x = static_cast<int>(rng() % (w + 2 * 80)) - 80;
        int y = static_cast<int>(rng() % (h + 2 * info.height)) - info.height;
        if (i % 4 == 1) x = static_cast<int>(rng() % 16) - 8;  // pens where half an overhang cuts to 0
        if (i % 50 == 0) x = (rng() % 2 ? 1 : -1) * (32760 + static_cast<int>(rng() % 20));  // past SDL_Rect
        if (inside) {
            x = static_cast<int>(rng() % 24);  // from pens that cut half an overhang to 0 to well inside
            y = static_cast<int>(rng() % 4) - 1;
        }
        if (i % 5 == 0) {
            XCenteredString2(ref, &info, y, text.c_str());
            fast.drawCentred(target, y, bytes(text), text.size());
        } else {
            PutString2(ref, &info, x, y, text.c_str());
            fast.draw(target, x, y, bytes(text), text.size());
        }
        EXPECT_EQ(fast.textWidth(bytes(text), text.size()), TextWidth2(&info, text.c_str())) << what;
        if (!samePixels(target, ref)) {
            ADD_FAILURE() << what << " case " << i << " target bpp " << f.bpp << " at " << x << "," << y
                          << " text \"" << text << "\"";
            SDL_FreeSurface(target);
            SDL_FreeSurface(ref);
            SDL_FreeSurface(before);
            return drawn;
        }
        if (f.bpp != 8 && !samePixels(target, before)) drawn++;
        SDL_FreeSurface(target);
        SDL_FreeSurface(ref);
        SDL_FreeSurface(before);
    }
    return drawn;
}

}  // namespace

// Each test runs at every level of the pixel kernels this processor has.
class GlyphFontAtLevel : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() >= pixelKernelLevels()) GTEST_SKIP() << "this build has no kernel level " << GetParam();
        if (pixelKernelsUse(GetParam()) != GetParam())
            GTEST_SKIP() << "this processor lacks kernel level " << pixelKernelLevel(GetParam()).name;
    }
    void TearDown() override { pixelKernelsUse(99); }
};

INSTANTIATE_TEST_SUITE_P(Level, GlyphFontAtLevel, ::testing::Values(0, 1, 2, 3, 4));

TEST_P(GlyphFontAtLevel, DrawsAndMeasuresLikeTheEngineForEveryShippedFontInEveryDepth) {
    std::mt19937 rng(1225 + GetParam());
    const Format kDepths[] = {
        {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
        {16, 0xF800, 0x07E0, 0x001F, 0},
        {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    };
    for (const char* name : {"sans24.bmp", "serif18.bmp", "mono14.bmp"}) {
        SDL_Surface* image = loadFont(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->format->BitsPerPixel, 24) << name << " is loaded as it is shipped";
        EXPECT_GT(compareOnRandomCases(image, rng, 700, name), 120) << name;
        for (const Format& d : kDepths) {
            SDL_Surface* other = inFormat(image, d);
            ASSERT_NE(other, nullptr);
            if (d.a) SDL_SetAlpha(other, 0, 255);  // a keyed strip, not an alpha one
            std::string what = std::string(name) + " in " + std::to_string(d.bpp) + " bits";
            EXPECT_GT(compareOnRandomCases(other, rng, 300, what.c_str()), 45) << what;
            SDL_FreeSurface(other);
        }
        SDL_FreeSurface(image);
    }
    // Glyphs of every width to 20 between runs of every parity: the shipped
    // fonts' runs are all even.
    std::vector<int> widths;
    for (int k = 0; k < 95; k++) widths.push_back(1 + static_cast<int>(rng() % 20));
    SDL_Surface* strip = syntheticStrip(rng, widths, 20);
    ASSERT_NE(strip, nullptr);
    EXPECT_GT(compareOnRandomCases(strip, rng, 700, "random strip"), 120);
    SDL_FreeSurface(strip);
}

TEST_P(GlyphFontAtLevel, DrawsThroughSdlWhatItCannotCopyAndStillMatches) {
    // A locked target (SDL draws nothing), the strip onto itself, a strip
    // given alpha after the font was read, a palettised strip.
    std::mt19937 rng(5);
    SDL_Surface* image = loadFont("mono14.bmp");
    ASSERT_NE(image, nullptr);
    FontInfo info;
    std::memset(&info, 0, sizeof info);
    info.image = image;
    InitFont2(&info);
    GlyphFont fast(info);
    const Format rgb = kTargets[4];
    const std::string text = "Hello, world!";

    SDL_Surface* t = randomSurface(rng, rgb, 120, 30, kSdlPalette);
    SDL_Surface* r = cloneSurface(t);
    SDL_LockSurface(t);
    SDL_LockSurface(r);
    fast.draw(t, 3, 3, bytes(text), text.size());
    PutString2(r, &info, 3, 3, text.c_str());
    SDL_UnlockSurface(t);
    SDL_UnlockSurface(r);
    EXPECT_TRUE(samePixels(t, r)) << "locked target";
    EXPECT_EQ(fast.copies(), 0) << "nothing was copied for a locked target";

    SDL_Surface* before = cloneSurface(image);
    fast.draw(image, 0, 5, bytes(text), text.size());
    FontInfo onCopy = info;
    onCopy.image = before;
    SDL_SetColorKey(before, SDL_SRCCOLORKEY, image->format->colorkey);
    PutString2(before, &onCopy, 0, 5, text.c_str());
    EXPECT_TRUE(samePixels(image, before)) << "the strip onto itself";
    SDL_FreeSurface(before);

    fast.draw(t, 3, 3, bytes(text), text.size());
    PutString2(r, &info, 3, 3, text.c_str());
    EXPECT_TRUE(samePixels(t, r)) << "plain draw";
    EXPECT_EQ(fast.copies(), 1);

    SDL_SetAlpha(image, SDL_SRCALPHA, 128);
    fast.draw(t, 1, 9, bytes(text), text.size());
    PutString2(r, &info, 1, 9, text.c_str());
    EXPECT_TRUE(samePixels(t, r)) << "strip with surface alpha";
    SDL_FreeSurface(t);
    SDL_FreeSurface(r);
    SDL_FreeSurface(image);

    // A palettised strip on a 16-bit target.
    SDL_Surface* pal = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 6, 8, 0, 0, 0, 0);
    SDL_Color colors[256];
    for (int i = 0; i < 256; i++) colors[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 7), 0};
    colors[9] = {255, 0, 255, 0};
    SDL_SetColors(pal, colors, 0, 256);
    auto* p = static_cast<Uint8*>(pal->pixels);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 40; x++) p[y * pal->pitch + x] = static_cast<Uint8>(rng() % 5 == 0 ? 3 : rng());
    for (int x : {0, 7, 8, 9, 15, 22, 23, 30, 39}) p[x] = 9;  // run 0 is one column: glyph 0 starts at column 0
    p[5 * pal->pitch] = 3;  // the key: bottom-left
    FontInfo pi;
    std::memset(&pi, 0, sizeof pi);
    pi.image = pal;
    InitFont2(&pi);
    ASSERT_GE(pi.runs, 3);
    GlyphFont pf(pi);
    for (int i = 0; i < 200; i++) {
        SDL_Surface* t16 = randomSurface(rng, kTargets[i % 7], 50, 10, kSdlPalette);
        SDL_Surface* r16 = cloneSurface(t16);
        std::string s = randomText(rng);
        int x = static_cast<int>(rng() % 30) - 10, y = static_cast<int>(rng() % 14) - 4;
        pf.draw(t16, x, y, bytes(s), s.size());
        PutString2(r16, &pi, x, y, s.c_str());
        ASSERT_TRUE(samePixels(t16, r16)) << "palettised strip, case " << i;
        SDL_FreeSurface(t16);
        SDL_FreeSurface(r16);
    }
    SDL_FreeSurface(pal);
}

TEST_P(GlyphFontAtLevel, GlyphsWiderThanSixtyFourColumnsDrawLikeTheEngine) {
    // Glyphs 1, 63, 64, 65, 130 and 200 columns wide: the ink is kept in
    // masks of 64 columns, and a glyph cut by the clip starts in any of them.
    std::mt19937 rng(64 + GetParam());
    SDL_Surface* strip = syntheticStrip(rng, {1, 63, 64, 65, 130, 200}, 12);
    ASSERT_NE(strip, nullptr);
    FontInfo info;
    std::memset(&info, 0, sizeof info);
    info.image = strip;
    InitFont2(&info);
    ASSERT_EQ(info.runs, 7);
    GlyphFont fast(info);
    const Format& f = kTargets[4];
    for (int i = 0; i < 600; i++) {
        SDL_Surface* t = randomSurface(rng, f, 300 + static_cast<int>(rng() % 300), 20, kSdlPalette);
        if (i % 2) {
            SDL_Rect clip = {static_cast<Sint16>(rng() % 250), static_cast<Sint16>(rng() % 8),
                             static_cast<Uint16>(rng() % 300), static_cast<Uint16>(rng() % 20)};
            SDL_SetClipRect(t, &clip);
        }
        SDL_Surface* r = cloneSurface(t);
        std::string s;
        for (int k = static_cast<int>(rng() % 6); k >= 0; k--) s.push_back(static_cast<char>('!' + rng() % 7));
        const int x = static_cast<int>(rng() % 500) - 200, y = static_cast<int>(rng() % 16) - 6;
        fast.draw(t, x, y, bytes(s), s.size());
        PutString2(r, &info, x, y, s.c_str());
        ASSERT_TRUE(samePixels(t, r)) << "case " << i << " at " << x << "," << y << " text \"" << s << "\"";
        SDL_FreeSurface(t);
        SDL_FreeSurface(r);
    }
    EXPECT_EQ(fast.copies(), 1) << "the strip was drawn by the library's own path";
    SDL_FreeSurface(strip);
}
