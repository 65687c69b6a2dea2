// copyBlit against SDL_UpperBlit itself, over many random cases: formats,
// surface sizes, clip rectangles, source rectangles and positions, including
// ones that reach past every edge.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "KernelLevels.h"
#include "SurfaceFixtures.h"
#include "pixels/CopyBlit.h"
#include "pixels/PixelKernels.h"

namespace {

// Masks run red, green, blue, alpha: 16-bit with six bits of green and then with one bit of alpha,
// 24-bit in both byte orders, 32-bit without and with alpha. The last test picks rows 4 and 6 by
// position, so new rows belong at the end.
const Format kFormats[] = {
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
};

// Starts before the near edge or past the far one as well as inside: a size of 70 gives -20 to 72,
// a size of 1 gives -3 to 3.
int coord(std::mt19937& rng, int size) {
    return std::uniform_int_distribution<int>(-size / 4 - 3, size + 2)(rng);
}

// Zero is included, for empty rectangles, and no value is negative, so the callers' casts to
// Uint16 keep it.
int extent(std::mt19937& rng, int size) {
    return std::uniform_int_distribution<int>(0, size + 6)(rng);
}

}  // namespace

class CopyKernels : public EachKernelLevel {};

INSTANTIATE_TEST_SUITE_P(Level, CopyKernels, ::testing::Values(0, 1, 2, 3, 4));

TEST_P(CopyKernels, KernelCopiesEveryRowLengthAtEveryAddressAndNothingBeside) {
    std::mt19937 rng(9);
    // 64 spare bytes lie on each side of the row. The furthest row ends at 64 + 35 + 394 = 493 of
    // 528, so an overrun lands inside the array and is seen.
    alignas(64) static Uint8 from[64 + 400 + 64], to[64 + 400 + 64];
    std::vector<Uint8> want(sizeof to);
    // Lengths go one by one to 100, then in sevens up to 394; the start offsets thin out to every
    // fifth at the same point.
    for (int n = 1; n <= 400; n += n < 100 ? 1 : 7) {
        for (int start = 0; start < 40; start += n < 100 ? 1 : 5) {
            for (size_t i = 0; i < sizeof to; i++) {
                from[i] = static_cast<Uint8>(rng());
                to[i] = want[i] = static_cast<Uint8>(rng());
            }
            // Flipping the low two bits puts source and destination at different alignments: start
            // 0 reads from offset 3, start 1 from offset 2. The result stays below 40, as start
            // does.
            std::memcpy(want.data() + 64 + start, from + 64 + (start ^ 3), static_cast<size_t>(n));
            pixelKernels().copy(from + 64 + (start ^ 3), 0, to + 64 + start, 0, n, 1);
            // The whole array is compared, not just the n bytes, so a write beside the row fails
            // too.
            ASSERT_EQ(0, std::memcmp(to, want.data(), sizeof to))
                << pixelKernelLevel(GetParam()).name << " length " << n << " start " << start;
        }
    }
}

TEST_P(CopyKernels, MatchesSdlOverRandomFormatsRectanglesAndClips) {
    std::mt19937 rng(20261222 + GetParam());
    int copiedByUs = 0;
    for (int iter = 0; iter < 6000; iter++) {
        const Format& f = kFormats[iter % (sizeof kFormats / sizeof kFormats[0])];
        std::uniform_int_distribution<int> size(1, 70);
        SDL_Surface* src = randomSurface(rng, f, size(rng), size(rng), kAlphaOff);
        SDL_Surface* dst = randomSurface(rng, f, size(rng), size(rng), kAlphaOff);
        ASSERT_NE(src, nullptr);
        ASSERT_NE(dst, nullptr);
        if (iter % 3 != 0) {
            SDL_Rect clip = {static_cast<Sint16>(coord(rng, dst->w)), static_cast<Sint16>(coord(rng, dst->h)),
                             static_cast<Uint16>(extent(rng, dst->w)), static_cast<Uint16>(extent(rng, dst->h))};
            SDL_SetClipRect(dst, &clip);
        }
        SDL_Surface* ref = cloneSurface(dst);
        // A case that copyBlit does not take itself would prove nothing about its own copy.
        ASSERT_TRUE(copyBlitApplies(src, dst));

        SDL_Rect sr = {static_cast<Sint16>(coord(rng, src->w)), static_cast<Sint16>(coord(rng, src->h)),
                       static_cast<Uint16>(extent(rng, src->w)), static_cast<Uint16>(extent(rng, src->h))};
        // SDL ignores the width and height passed in here and writes back the clipped size, so
        // random values show that copyBlit overwrites them too.
        SDL_Rect dr = {static_cast<Sint16>(coord(rng, dst->w)), static_cast<Sint16>(coord(rng, dst->h)),
                       static_cast<Uint16>(rng() % 100), static_cast<Uint16>(rng() % 100)};
        if (iter % 5 == 0) sr = {0, 0, static_cast<Uint16>(src->w), static_cast<Uint16>(src->h)};
        // Copied before the first call, because SDL_UpperBlit changes the destination rectangle.
        SDL_Rect sr2 = sr, dr2 = dr;
        int expected = SDL_UpperBlit(src, &sr, ref, &dr);
        int got = copyBlit(src, &sr2, dst, &dr2);

        ASSERT_EQ(got, expected) << "case " << iter;
        // The clipped rectangle must match as well: 20 columns placed at x = -5, with the clip
        // starting at 0, come back as x 0 and width 15.
        ASSERT_EQ(dr2.x, dr.x) << "case " << iter;
        ASSERT_EQ(dr2.y, dr.y) << "case " << iter;
        ASSERT_EQ(dr2.w, dr.w) << "case " << iter;
        ASSERT_EQ(dr2.h, dr.h) << "case " << iter;
        ASSERT_TRUE(samePixels(dst, ref)) << "case " << iter << " bpp " << f.bpp;
        // By now dr holds the size drawn, which is zero when everything was clipped away.
        if (dr.w > 0 && dr.h > 0) copiedByUs++;
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        SDL_FreeSurface(ref);
    }
    // Enough of the random cases must draw something to show the copy itself.
    EXPECT_GT(copiedByUs, 1500) << copiedByUs;
}

TEST(CopyBlit, LeavesEveryOtherKindOfBlitToSdl) {
    std::mt19937 rng(7);
    const Format& rgb = kFormats[4];
    struct Case {
        const char* what;
        void (*prepare)(SDL_Surface* src, SDL_Surface* dst);
    };
    // Each case alters one thing that rules out a plain copy of rows: keyed pixels are skipped,
    // surface alpha blends, and SDL refuses a locked surface with -1, which copyBlit must return
    // too.
    const Case cases[] = {
        {"colour key", [](SDL_Surface* s, SDL_Surface*) { SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0x00123456); }},
        {"colour key with RLE",
         [](SDL_Surface* s, SDL_Surface*) { SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x00123456); }},
        {"surface alpha", [](SDL_Surface* s, SDL_Surface*) { SDL_SetAlpha(s, SDL_SRCALPHA, 100); }},
        {"locked source", [](SDL_Surface* s, SDL_Surface*) { SDL_LockSurface(s); }},
    };
    for (const Case& c : cases) {
        SDL_Surface* src = randomSurface(rng, rgb, 20, 20, kAlphaOff);
        SDL_Surface* dst = randomSurface(rng, rgb, 30, 30, kAlphaOff);
        c.prepare(src, dst);
        EXPECT_FALSE(copyBlitApplies(src, dst)) << c.what;
        SDL_Surface* ref = cloneSurface(dst);
        SDL_Rect sr = {0, 0, 20, 20}, dr = {5, 5, 0, 0};
        SDL_Rect sr2 = sr, dr2 = dr;
        int expected = SDL_UpperBlit(src, &sr, ref, &dr);
        EXPECT_EQ(copyBlit(src, &sr2, dst, &dr2), expected) << c.what;
        EXPECT_TRUE(samePixels(dst, ref)) << c.what;
        if (src->locked) SDL_UnlockSurface(src);
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        SDL_FreeSurface(ref);
    }

    // Different formats, palettes and a surface onto itself are SDL's as well.
    SDL_Surface* a = randomSurface(rng, kFormats[4], 8, 8, kAlphaOff);
    // Red and blue are swapped against a, so copying the bytes unchanged would exchange the
    // colours.
    SDL_Surface* b = randomSurface(rng, kFormats[6], 8, 8, kAlphaOff);
    // Pixels here are palette indices, which mean the same colour only if both palettes agree.
    SDL_Surface* p = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
    SDL_Surface* p2 = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
    EXPECT_FALSE(copyBlitApplies(a, b));
    EXPECT_FALSE(copyBlitApplies(p, p2));
    EXPECT_FALSE(copyBlitApplies(a, a));
    EXPECT_FALSE(copyBlitApplies(nullptr, a));
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    SDL_FreeSurface(p);
    SDL_FreeSurface(p2);
}
