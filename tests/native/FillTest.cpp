// fillRect against SDL_FillRect itself over many random fills: palettised
// 8-bit surfaces and 16, 24 and 32-bit ones in both channel orders, colours
// with bits past the pixel, clip rectangles, rectangles past every edge and
// at negative positions, odd sizes, the whole surface; and the kernels of
// every level over every row length at every start address.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "KernelLevels.h"
#include "SurfaceFixtures.h"
#include "pixels/Fill.h"
#include "pixels/PixelKernels.h"

namespace {

const Format kFormats[] = {
    {8, 0, 0, 0, 0},
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {16, 0x001F, 0x07E0, 0xF800, 0},
    {15, 0x7C00, 0x03E0, 0x001F, 0},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
};
constexpr int kFormatCount = sizeof kFormats / sizeof kFormats[0];

int coord(std::mt19937& rng, int size) { return std::uniform_int_distribution<int>(-size - 3, size + 3)(rng); }
int extent(std::mt19937& rng, int size) { return std::uniform_int_distribution<int>(0, 2 * size + 6)(rng); }

}  // namespace

class FillKernels : public EachKernelLevel {};

INSTANTIATE_TEST_SUITE_P(Level, FillKernels, ::testing::Values(0, 1, 2, 3, 4));

TEST_P(FillKernels, MatchesSdlOverRandomFormatsColoursRectanglesAndClips) {
    std::mt19937 rng(20261231 + GetParam());
    int filledByUs = 0;
    for (int iter = 0; iter < 6000; iter++) {
        const Format& f = kFormats[iter % kFormatCount];
        // Mostly small surfaces, some with rows longer than three vectors of every level.
        const int maxW = iter % 5 == 0 ? 400 : 70;
        SDL_Surface* dst = randomSurface(rng, f, std::uniform_int_distribution<int>(1, maxW)(rng),
                                 std::uniform_int_distribution<int>(1, 40)(rng));
        ASSERT_NE(dst, nullptr);
        if (iter % 3 != 0) {
            SDL_Rect clip = {static_cast<Sint16>(coord(rng, dst->w)), static_cast<Sint16>(coord(rng, dst->h)),
                             static_cast<Uint16>(extent(rng, dst->w)), static_cast<Uint16>(extent(rng, dst->h))};
            SDL_SetClipRect(dst, &clip);
        }
        SDL_Surface* ref = cloneSurface(dst);
        Uint32 color = static_cast<Uint32>(rng());
        switch (rng() % 6) {
            case 0: color = 0; break;
            case 1: color &= 0xFF; break;  // 0 in every byte but the first
            default: break;
        }
        SDL_Rect r = {static_cast<Sint16>(coord(rng, dst->w)), static_cast<Sint16>(coord(rng, dst->h)),
                      static_cast<Uint16>(extent(rng, dst->w)), static_cast<Uint16>(extent(rng, dst->h))};
        switch (rng() % 8) {
            case 0: r = {0, 0, static_cast<Uint16>(dst->w), static_cast<Uint16>(dst->h)}; break;
            case 1: r.x = static_cast<Sint16>(-32768 + rng() % 8); r.w = 65535; break;  // past both edges
            default: break;
        }
        const bool whole = rng() % 10 == 0;
        SDL_Rect mine = r;
        EXPECT_TRUE(fillApplies(dst));
        const int got = fillRect(dst, whole ? nullptr : &mine, color);
        // SDL's fill of the whole of an empty clip rectangle may write past
        // the surface (the next test): it must fill nothing.
        const bool empty = dst->clip_rect.w == 0 || dst->clip_rect.h == 0;
        const int expected = whole && empty ? 0 : SDL_FillRect(ref, whole ? nullptr : &r, color);
        ASSERT_EQ(got, expected) << "case " << iter;
        ASSERT_EQ(mine.x, r.x) << "case " << iter;
        ASSERT_EQ(mine.y, r.y) << "case " << iter;
        ASSERT_EQ(mine.w, r.w) << "case " << iter;
        ASSERT_EQ(mine.h, r.h) << "case " << iter;
        ASSERT_TRUE(samePixels(dst, ref)) << "case " << iter << " bpp " << f.bpp << " colour " << std::hex << color
                                          << std::dec << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        if (whole || (r.w > 0 && r.h > 0)) filledByUs++;
        SDL_FreeSurface(dst);
        SDL_FreeSurface(ref);
    }
    EXPECT_GT(filledByUs, 2500) << filledByUs;
}

TEST_P(FillKernels, KernelWritesEveryRowLengthAtEveryAddressAndNothingBeside) {
    // Row lengths around every vector width and its multiples, rows starting
    // at every offset from a 64-byte boundary, bytes before and after the
    // row left alone.
    std::mt19937 rng(7);
    alignas(64) static Uint8 buf[64 + 800 + 64];
    std::vector<Uint8> want(sizeof buf);
    for (int bpp = 1; bpp <= 4; bpp++) {
        const Uint32 pixel = static_cast<Uint32>(rng()) | 0x80808080u;
        for (int w = 1; w * bpp <= 640; w += w < 80 ? 1 : 13) {
            for (int start = 0; start < 64; start += (w < 80 ? 1 : 7)) {
                for (size_t i = 0; i < sizeof buf; i++) buf[i] = want[i] = static_cast<Uint8>(rng());
                for (int i = 0; i < w * bpp; i++) want[64 + start + i] = static_cast<Uint8>(pixel >> (8 * (i % bpp)));
                fillBlock(buf + 64 + start, 0, w, 1, bpp, pixel);
                ASSERT_EQ(0, std::memcmp(buf, want.data(), sizeof buf))
                    << pixelKernelLevel(GetParam()).name << " bpp " << bpp << " width " << w << " start " << start;
            }
        }
    }
}

TEST(Fill, TheWholeOfAnEmptyClipRectangleIsNothingToFill) {
    // SDL_FillRect(s, NULL, c) on a 16-bit surface whose clip rectangle has
    // no width and starts at an odd column writes one pixel outside the clip
    // and then fills "-1" pixels: it crashes. Locked (left to SDL otherwise)
    // or not, nothing is written and the result is 0.
    std::mt19937 rng(31);
    for (const Format& f : kFormats) {
        for (bool locked : {false, true}) {
            SDL_Surface* s = randomSurface(rng, f, 20, 8);
            SDL_Rect clip = {3, 2, 0, 5};
            SDL_SetClipRect(s, &clip);
            ASSERT_EQ(s->clip_rect.w, 0);
            SDL_Surface* before = cloneSurface(s);
            if (locked) SDL_LockSurface(s);
            EXPECT_EQ(fillRect(s, nullptr, 0x12345678), 0) << f.bpp;
            if (locked) SDL_UnlockSurface(s);
            EXPECT_TRUE(samePixels(s, before)) << f.bpp;
            SDL_FreeSurface(s);
            SDL_FreeSurface(before);
        }
    }
}

TEST(Fill, LeavesOtherSurfacesToSdlWithTheSameResult) {
    std::mt19937 rng(12);
    struct Case {
        const char* what;
        Format format;
        void (*prepare)(SDL_Surface*);
    };
    const Case cases[] = {
        {"locked", kFormats[7], [](SDL_Surface* s) { SDL_LockSurface(s); }},
        {"RLE", kFormats[7],
         [](SDL_Surface* s) {
             // SDL encodes the surface on its first blit.
             SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
             SDL_Surface* t = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 40, 32, 0xFF0000, 0xFF00, 0xFF, 0);
             SDL_UpperBlit(s, nullptr, t, nullptr);
             SDL_FreeSurface(t);
         }},
        {"4 bits", {4, 0, 0, 0, 0}, [](SDL_Surface*) {}},
        {"1 bit", {1, 0, 0, 0, 0}, [](SDL_Surface*) {}},
    };
    for (const Case& c : cases) {
        SDL_Surface* a = randomSurface(rng, c.format, 33, 9);
        SDL_Surface* b = cloneSurface(a);
        ASSERT_NE(a, nullptr) << c.what;
        c.prepare(a);
        c.prepare(b);
        EXPECT_FALSE(fillApplies(a)) << c.what;
        SDL_Rect r1 = {3, 2, 20, 5}, r2 = r1;
        EXPECT_EQ(fillRect(a, &r1, 0x12345678), SDL_FillRect(b, &r2, 0x12345678)) << c.what;
        EXPECT_EQ(r1.w, r2.w) << c.what;
        if (a->locked) SDL_UnlockSurface(a);
        if (b->locked) SDL_UnlockSurface(b);
        if (a->pixels != nullptr) {
            EXPECT_TRUE(samePixels(a, b)) << c.what;
        }
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
    EXPECT_FALSE(fillApplies(nullptr));
}
