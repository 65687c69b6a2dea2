// keyBlit against SDL_UpperBlit itself over many random colour-keyed blits:
// formats of 16, 24 and 32 bits in both channel orders, with and without an
// alpha channel, with and without RLE, keys with stray bits, clip rectangles
// and rectangles that reach past every edge.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "SurfaceFixtures.h"
#include "pixels/KeyBlit.h"

namespace {

// The later tests pick entries by index: 5 and 6 are the 32-bit layouts with red and blue swapped,
// so a new format belongs at the end.
const Format kFormats[] = {
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {16, 0x001F, 0x07E0, 0xF800, 0},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0},
};
constexpr int kFormatCount = sizeof kFormats / sizeof kFormats[0];

// Stores the value low byte first, BytesPerPixel bytes of it: 0x123456 in 24 bits becomes 56 34
// 12. Writing raw bytes instead of mapping a colour lets bits outside the channels reach the
// surface. The position is not checked, so it must lie inside the surface.
void putRaw(SDL_Surface* s, int x, int y, Uint32 v) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    for (int i = 0; i < s->format->BytesPerPixel; i++) p[i] = static_cast<Uint8>(v >> (8 * i));
}

// A sprite whose pixels are mostly the key (sometimes with stray bits in the
// padding or alpha bits), in runs, so that both runs and single pixels occur.
SDL_Surface* sprite(std::mt19937& rng, const Format& f, int w, int h, Uint32 key) {
    SDL_Surface* s = blankSurface(f, w, h, kAlphaOff);
    // A 32-bit shift of a 32-bit value is undefined, so that depth gets its mask spelled out; 16
    // bits give 0xFFFF.
    const Uint32 all = f.bpp == 32 ? 0xFFFFFFFFu : (1u << f.bpp) - 1;
    // The value carries over from pixel to pixel, and from the end of one row to the next, until a
    // one in four draw picks a new one. That is what makes the runs.
    Uint32 v = key;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (rng() % 4 == 0) {
                switch (rng() % 4) {
                    case 0: v = key; break;
                    // With an alpha mask the alpha bits are flipped, otherwise the bits no channel
                    // uses: in a 32-bit format with an empty top byte, key 0x00123456 becomes
                    // 0xFF123456. Where the channels fill the whole pixel, as in 5-6-5 or 24 bits,
                    // nothing is flipped and this is the plain key.
                    case 1: v = (key ^ (f.a ? f.a : ~(f.r | f.g | f.b))) & all; break;  // key plus stray bits
                    default: v = rng() & all; break;
                }
            }
            putRaw(s, x, y, v);
        }
    }
    return s;
}

// For a size of 20 this gives -13 to 22, so a rectangle can start before the surface, inside it or
// wholly past it. extent() then gives 0 to 26, which includes empty rectangles and ones longer
// than the surface.
int coord(std::mt19937& rng, int size) { return std::uniform_int_distribution<int>(-size / 2 - 3, size + 2)(rng); }
int extent(std::mt19937& rng, int size) { return std::uniform_int_distribution<int>(0, size + 6)(rng); }

}  // namespace

class KeyBlitKernels : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The call answers with the level really in use; a different answer means the requested
        // one cannot run here. The choice outlives the test, so TearDown has to replace it.
        level_ = keyBlitUseKernel(GetParam());
        if (level_ != GetParam()) GTEST_SKIP() << "this processor lacks kernel level " << GetParam();
    }
    void TearDown() override { keyBlitUseKernel(99); }
    int level_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Level, KeyBlitKernels, ::testing::Values(0, 1, 2, 3));

// Each blit is made twice from the same source, by keyBlit onto dst and by SDL onto ref, a copy of
// dst. Result, rectangle and pixels must then agree.
TEST_P(KeyBlitKernels, MatchesSdlOverRandomFormatsKeysRectanglesAndClips) {
    std::mt19937 rng(20261225 + GetParam());
    int drawnByUs = 0;
    int rleByUs = 0;
    for (int iter = 0; iter < 8000; iter++) {
        const Format& f = kFormats[iter % kFormatCount];
        // Changes once per pass over the formats, so every format occurs both ways: cases 0 to 9
        // are plain, 10 to 19 RLE.
        const bool rle = (iter / kFormatCount) % 2 == 1;
        std::uniform_int_distribution<int> size(1, 70);
        const Uint32 all = f.bpp == 32 ? 0xFFFFFFFFu : (1u << f.bpp) - 1;
        Uint32 key = rng() & all;
        if (iter % 7 == 0) key |= 0x01000000u << (rng() % 8);  // bits no pixel of 16 or 24 bits has
        // The pixels get the key cut to the pixel's depth, while SDL_SetColorKey below gets it
        // uncut, so the stray high bits reach both blits.
        SDL_Surface* src = sprite(rng, f, size(rng), size(rng), key & all);
        SDL_Surface* dst = randomSurface(rng, f, size(rng), size(rng), kAlphaOff);
        ASSERT_NE(src, nullptr);
        ASSERT_NE(dst, nullptr);
        SDL_SetColorKey(src, SDL_SRCCOLORKEY | (rle ? SDL_RLEACCEL : 0), key);
        if (iter % 3 != 0) {
            SDL_Rect clip = {static_cast<Sint16>(coord(rng, dst->w)), static_cast<Sint16>(coord(rng, dst->h)),
                             static_cast<Uint16>(extent(rng, dst->w)), static_cast<Uint16>(extent(rng, dst->h))};
            SDL_SetClipRect(dst, &clip);
        }
        // Copied once, before the rounds: both targets gather the same three blits, and a
        // difference in one round would stay visible in the next.
        SDL_Surface* ref = cloneSurface(dst);

        // Several blits of one source, as a game makes them: the first makes
        // SDL encode an RLE source, the later ones use that encoding.
        for (int round = 0; round < 3; round++) {
            SDL_Rect sr = {static_cast<Sint16>(coord(rng, src->w)), static_cast<Sint16>(coord(rng, src->h)),
                           static_cast<Uint16>(extent(rng, src->w)), static_cast<Uint16>(extent(rng, src->h))};
            // SDL reads only the position of a target rectangle and writes the clipped size back.
            // The random width and height check that keyBlit ignores them too, and the write-back
            // is why each call gets its own copies.
            SDL_Rect dr = {static_cast<Sint16>(coord(rng, dst->w)), static_cast<Sint16>(coord(rng, dst->h)),
                           static_cast<Uint16>(rng() % 100), static_cast<Uint16>(rng() % 100)};
            if (rng() % 4 == 0) sr = {0, 0, static_cast<Uint16>(src->w), static_cast<Uint16>(src->h)};
            SDL_Rect sr2 = sr, dr2 = dr;
            // Asked before either blit, because SDL's first blit of an RLE source encodes it and
            // changes its flags.
            const bool ours = keyBlitApplies(src, dst);
            const Uint32 flagsBefore = src->flags;
            int got = keyBlit(src, &sr2, dst, &dr2);
            const Uint32 flagsAfterOurs = src->flags;
            int expected = SDL_UpperBlit(src, &sr, ref, &dr);

            ASSERT_EQ(got, expected) << "case " << iter;
            ASSERT_EQ(dr2.x, dr.x) << "case " << iter;
            ASSERT_EQ(dr2.y, dr.y) << "case " << iter;
            ASSERT_EQ(dr2.w, dr.w) << "case " << iter;
            ASSERT_EQ(dr2.h, dr.h) << "case " << iter;
            ASSERT_TRUE(samePixels(dst, ref)) << "case " << iter << " round " << round << " bpp " << f.bpp
                                              << " rle " << rle << " key " << std::hex << key;
            if (ours) {
                ASSERT_EQ(flagsAfterOurs, flagsBefore) << "case " << iter;
                ASSERT_EQ(src->flags, flagsBefore) << "SDL's blit changes the flags, ours did not: case " << iter;
                // By now dr holds the size left after clipping, so blits clipped away entirely do
                // not count. Half of the 24000 blits have RLE sources, which leaves at most 12000
                // to count towards the minimum below.
                if (dr.w > 0 && dr.h > 0) {
                    drawnByUs++;
                    if (rle) rleByUs++;
                }
            }
        }
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        SDL_FreeSurface(ref);
    }
    // Enough of the cases must draw something through the keyed copy itself.
    EXPECT_GT(drawnByUs, 2000) << drawnByUs;
    EXPECT_EQ(rleByUs, 0) << "an RLE source has no pixels of its own to copy";
}

TEST(KeyBlit, LeavesEveryOtherKindOfBlitToSdl) {
    std::mt19937 rng(11);
    const Format& rgb = kFormats[5];
    struct Case {
        const char* what;
        void (*prepare)(SDL_Surface* src, SDL_Surface* dst);
    };
    // Each entry spoils one condition of an otherwise plain keyed blit. Its function runs after
    // the key is set, so it can remove or replace that key.
    const Case cases[] = {
        {"no colour key", [](SDL_Surface* s, SDL_Surface*) { SDL_SetColorKey(s, 0, 0); }},
        {"surface alpha", [](SDL_Surface* s, SDL_Surface*) { SDL_SetAlpha(s, SDL_SRCALPHA, 100); }},
        {"locked source", [](SDL_Surface* s, SDL_Surface*) { SDL_LockSurface(s); }},
        {"locked target", [](SDL_Surface*, SDL_Surface* d) { SDL_LockSurface(d); }},
        {"RLE not yet encoded", [](SDL_Surface* s, SDL_Surface*) {
             SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, s->format->colorkey);
         }},
        {"RLE encoded", [](SDL_Surface* s, SDL_Surface* d) {
             SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, s->format->colorkey);
             SDL_UpperBlit(s, nullptr, d, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SDL_Surface* src = sprite(rng, rgb, 20, 20, 0x123456);
        SDL_SetColorKey(src, SDL_SRCCOLORKEY, 0x123456);
        SDL_Surface* dst = randomSurface(rng, rgb, 30, 30, kAlphaOff);
        c.prepare(src, dst);
        EXPECT_FALSE(keyBlitApplies(src, dst)) << c.what;
        // Copied after prepare, since the "RLE encoded" case has already drawn on dst. A locked
        // target needs its copy locked as well, or SDL would refuse one blit and perform the
        // other.
        SDL_Surface* ref = cloneSurface(dst);
        if (dst->locked) SDL_LockSurface(ref);
        SDL_Rect sr = {0, 0, 20, 20}, dr = {5, 5, 0, 0};
        SDL_Rect sr2 = sr, dr2 = dr;
        int got = keyBlit(src, &sr2, dst, &dr2);
        int expected = SDL_UpperBlit(src, &sr, ref, &dr);
        EXPECT_EQ(got, expected) << c.what;
        EXPECT_TRUE(samePixels(dst, ref)) << c.what;
        if (src->locked) SDL_UnlockSurface(src);
        if (dst->locked) SDL_UnlockSurface(dst);
        if (ref->locked) SDL_UnlockSurface(ref);
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        SDL_FreeSurface(ref);
    }

    // Different formats, palettes, per-pixel alpha and a surface onto itself.
    SDL_Surface* a = sprite(rng, kFormats[5], 8, 8, 1);
    SDL_Surface* b = sprite(rng, kFormats[6], 8, 8, 1);
    SDL_Surface* a2 = sprite(rng, kFormats[5], 8, 8, 1);
    // SDL turns on SDL_SRCALPHA for a surface created with an alpha mask, and here it is left on.
    SDL_Surface* alpha = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    SDL_Surface* alpha2 = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    SDL_Surface* p = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
    SDL_Surface* p2 = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
    // All of them get a key, so that a missing key cannot be the reason for a refusal below.
    for (SDL_Surface* s : {a, b, a2, alpha, alpha2, p, p2}) SDL_SetColorKey(s, SDL_SRCCOLORKEY, 1);
    EXPECT_TRUE(keyBlitApplies(a, a2)) << "the plain case, for contrast";
    EXPECT_FALSE(keyBlitApplies(a, b)) << "channel orders differ";
    EXPECT_FALSE(keyBlitApplies(p, p2)) << "palettes";
    EXPECT_FALSE(keyBlitApplies(alpha, alpha2)) << "per-pixel alpha";
    EXPECT_FALSE(keyBlitApplies(a, a)) << "onto itself";
    EXPECT_FALSE(keyBlitApplies(nullptr, a));
    for (SDL_Surface* s : {a, b, a2, alpha, alpha2, p, p2}) SDL_FreeSurface(s);
}

TEST_P(KeyBlitKernels, KernelTreatsEveryRowLengthAndLaneAlike) {
    // Row lengths around every vector width, keyed pixels at every lane.
    // The font engine's copies compare and store whole pixels (both masks all ones).
    std::mt19937 rng(3);
    // The first mask clears bit 15 of what is stored: 0x9ABC is written as 0x1ABC. The key is
    // compared before that, so 0xDA5A must still be copied although it is stored as 0x5A5A, the
    // 16-bit key.
    for (Uint32 write : {0xFFFF7FFFu, 0xFFFFFFFFu}) {
        for (int bpp : {2, 3, 4}) {
            for (int w = 1; w <= 40; w++) {
                // Three rows without padding, and 16 spare bytes after the last target row that
                // reveal a store running past its end.
                std::vector<Uint8> from(static_cast<size_t>(w) * bpp * 3), to(from.size() + 16), want(to.size());
                // Every byte of the key is the same, so filling a pixel with 0x5A makes it the key
                // at any depth.
                const Uint32 key = bpp == 2 ? 0x5A5A : bpp == 3 ? 0x5A5A5A : 0x5A5A5A5A;
                for (size_t i = 0; i < from.size(); i += bpp) {
                    const bool keyed = rng() % 3 == 0;
                    for (int b = 0; b < bpp; b++) from[i + b] = static_cast<Uint8>(keyed ? 0x5A : rng());
                }
                for (size_t i = 0; i < to.size(); i++) to[i] = want[i] = static_cast<Uint8>(rng());
                const int pitch = w * bpp;
                // The expected result, worked out one pixel at a time. It tests the assembled
                // value, not the keyed choice above, so a random pixel that happens to equal the
                // key is skipped too.
                for (int y = 0; y < 3; y++) {
                    for (int x = 0; x < w; x++) {
                        Uint32 p = 0;
                        for (int i = 0; i < bpp; i++)
                            p |= static_cast<Uint32>(from[y * pitch + x * bpp + i]) << (8 * i);
                        if (p == key) continue;
                        p &= write;
                        for (int i = 0; i < bpp; i++) want[y * pitch + x * bpp + i] = static_cast<Uint8>(p >> (8 * i));
                    }
                }
                // Calls the copy directly, without keyBlit's clipping or its choice of what to
                // leave to SDL; the fixture has already selected the kernel.
                keyCopyRect(from.data(), pitch, to.data(), pitch, w, 3, bpp, key, ~0u, write);
                ASSERT_EQ(to, want) << "bpp " << bpp << " width " << w << " write mask " << std::hex << write;
            }
        }
    }
}
