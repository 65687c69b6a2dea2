// The library's own RLE blits (spanBlit) against SDL's RLE blit itself: the
// same sprite, target and calls on two sets of surfaces, one blitted through
// spanBlit, the other through SDL_UpperBlit, with writes of every kind into
// the sprite between blits (fills, pixels written under a lock, blits into
// it, new keys, alpha on and off). Every blit must give the same result,
// clipped rectangle, target bytes and source flags.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "KernelLevels.h"
#include "SurfaceFixtures.h"
#include "pixels/Blit.h"
#include "pixels/KeyBlit.h"
#include "video/SpanBlit.h"
#include "video/ZuviObject.h"

namespace {

const Format kFormats[] = {
    {8, 0, 0, 0, 0},
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
};
constexpr int kFormatCount = sizeof kFormats / sizeof kFormats[0];

Uint32 allBits(const Format& f) { return f.bpp == 32 ? 0xFFFFFFFFu : (1u << f.bpp) - 1; }

SDL_Surface* blank(const Format& f, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.bpp, f.r, f.g, f.b, f.a);
    if (s == nullptr) return nullptr;
    SDL_SetAlpha(s, 0, 255);  // an alpha mask gives per-pixel alpha: not a keyed blit
    if (f.bpp == 8) {
        SDL_Color colors[256];
        for (int i = 0; i < 256; i++) colors[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 7), 0};
        SDL_SetColors(s, colors, 0, 256);
    }
    return s;
}

void putRaw(SDL_Surface* s, int x, int y, Uint32 v) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    for (int i = 0; i < s->format->BytesPerPixel; i++) p[i] = static_cast<Uint8>(v >> (8 * i));
}

// Runs of the key (sometimes with stray bits in its alpha or padding bits),
// runs of other pixels and single pixels.
void paint(std::mt19937& rng, SDL_Surface* s, const Format& f, Uint32 key, int x0, int y0, int w, int h) {
    const Uint32 all = allBits(f);
    Uint32 v = key;
    for (int y = y0; y < y0 + h; y++) {
        for (int x = x0; x < x0 + w; x++) {
            if (rng() % 4 == 0) {
                switch (rng() % 4) {
                    case 0: v = key; break;
                    case 1: v = (key ^ (f.a ? f.a : ~(f.r | f.g | f.b))) & all; break;
                    default: v = rng() & all; break;
                }
            }
            putRaw(s, x, y, v);
        }
    }
}

int coord(std::mt19937& rng, int size) { return std::uniform_int_distribution<int>(-size / 2 - 3, size + 2)(rng); }
int extent(std::mt19937& rng, int size) { return std::uniform_int_distribution<int>(0, size + 6)(rng); }

SDL_Rect randomRect(std::mt19937& rng, const SDL_Surface* s) {
    return {static_cast<Sint16>(coord(rng, s->w)), static_cast<Sint16>(coord(rng, s->h)),
            static_cast<Uint16>(extent(rng, s->w)), static_cast<Uint16>(extent(rng, s->h))};
}

// A sprite as the library holds it: the record, its surface and the twin
// that only SDL touches.
struct Pair {
    ZuviSurface* record;
    SDL_Surface* ours;
    SDL_Surface* sdl;
    ~Pair() {
        SDL_FreeSurface(sdl);
        destroySurfaceRecord(record);
    }
};

// One write into the sprite, made on both sides the same way; the library's
// side raises the write generation as its natives do. Key and alpha changes
// do not: the table must see them by itself.
void writeBoth(std::mt19937& rng, Pair& p, const Format& f, int kind) {
    const Uint32 all = allBits(f);
    SDL_Surface* both[2] = {p.ours, p.sdl};
    switch (kind) {
        case 0: {  // fill
            SDL_Rect r = randomRect(rng, p.ours);
            Uint32 c = rng() & all;
            for (SDL_Surface* s : both) {
                SDL_Rect rr = r;
                SDL_FillRect(s, &rr, c);
            }
            noteSurfaceWrite(p.record);
            break;
        }
        case 1: {  // pixels written under a lock
            const unsigned seed = rng();
            const int x = rng() % p.ours->w, y = rng() % p.ours->h;
            const int w = 1 + rng() % (p.ours->w - x), h = 1 + rng() % (p.ours->h - y);
            for (SDL_Surface* s : both) {
                std::mt19937 same(seed);
                ASSERT_EQ(SDL_LockSurface(s), 0);
                paint(same, s, f, s->format->colorkey & all, x, y, w, h);
                SDL_UnlockSurface(s);
            }
            noteSurfaceWrite(p.record);
            break;
        }
        case 2: {  // a blit into the sprite
            SDL_Surface* from = blank(f, 1 + rng() % 20, 1 + rng() % 20);
            paint(rng, from, f, rng() & all, 0, 0, from->w, from->h);
            SDL_Rect at = randomRect(rng, p.ours);
            for (SDL_Surface* s : both) {
                SDL_Rect a = at;
                SDL_UpperBlit(from, nullptr, s, &a);
            }
            SDL_FreeSurface(from);
            noteSurfaceWrite(p.record);
            break;
        }
        case 3: {  // a new key, RLE asked again
            Uint32 key = rng() % 3 == 0 ? p.ours->format->colorkey : rng() & all;
            for (SDL_Surface* s : both) SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
            break;
        }
        case 4: {  // alpha: opaque, blending, off
            const int a = rng() % 3;
            for (SDL_Surface* s : both) {
                if (a == 0) SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, 255);
                if (a == 1) SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, 128);
                if (a == 2) SDL_SetAlpha(s, 0, 255);
            }
            break;
        }
        default: {  // the key off and on again
            Uint32 key = p.ours->format->colorkey;
            for (SDL_Surface* s : both) SDL_SetColorKey(s, 0, 0);
            for (SDL_Surface* s : both) SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
            break;
        }
    }
}

}  // namespace

class SpanBlitKernels : public EachKernelLevel {};

INSTANTIATE_TEST_SUITE_P(Level, SpanBlitKernels, ::testing::Values(0, 1, 2, 3));

TEST_P(SpanBlitKernels, MatchesSdlsRleBlitThroughWritesKeysAndClips) {
    std::mt19937 rng(20270101 + GetParam());
    int fromTable[kFormatCount] = {};
    const long builtBefore = spanTablesBuilt();
    for (int iter = 0; iter < 6000; iter++) {
        const int fi = iter % kFormatCount;
        const Format& f = kFormats[fi];
        const Uint32 all = allBits(f);
        std::uniform_int_distribution<int> size(1, 48);
        Uint32 key = rng() & all;
        if (iter % 9 == 0) key |= 0x01000000u << (rng() % 8);  // bits no pixel of 8, 16 or 24 bits has
        SDL_Surface* src = blank(f, size(rng), size(rng));
        ASSERT_NE(src, nullptr);
        paint(rng, src, f, key & all, 0, 0, src->w, src->h);
        SDL_Surface* twin = cloneSurface(src);
        Pair p{createSurface(src, nullptr), src, twin};
        ASSERT_NE(p.record, nullptr);
        for (SDL_Surface* s : {p.ours, p.sdl}) SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
        noteRleAsked(p.record, SDL_RLEACCEL);

        SDL_Surface* dst = blank(f, size(rng) + 10, size(rng) + 10);
        paint(rng, dst, f, rng() & all, 0, 0, dst->w, dst->h);
        if (iter % 3 != 0) {
            SDL_Rect clip = randomRect(rng, dst);
            SDL_SetClipRect(dst, &clip);
        }
        SDL_Surface* ref = cloneSurface(dst);

        for (int round = 0; round < 8; round++) {
            if (round > 0 && rng() % 3 == 0) writeBoth(rng, p, f, static_cast<int>(rng() % 6));
            SDL_Rect sr = randomRect(rng, p.ours);
            SDL_Rect dr = {static_cast<Sint16>(coord(rng, dst->w)), static_cast<Sint16>(coord(rng, dst->h)),
                           static_cast<Uint16>(rng() % 100), static_cast<Uint16>(rng() % 100)};
            if (rng() % 3 == 0) sr = {0, 0, static_cast<Uint16>(p.ours->w), static_cast<Uint16>(p.ours->h)};
            SDL_Rect sr2 = sr, dr2 = dr;
            const long before = spanBlitsDone();
            int got = recordBlit(p.record, p.ours, &sr2, dst, &dr2);
            int expected = SDL_UpperBlit(p.sdl, &sr, ref, &dr);
            ASSERT_EQ(got, expected) << "case " << iter << " round " << round;
            ASSERT_EQ(dr2.x, dr.x) << "case " << iter;
            ASSERT_EQ(dr2.y, dr.y) << "case " << iter;
            ASSERT_EQ(dr2.w, dr.w) << "case " << iter;
            ASSERT_EQ(dr2.h, dr.h) << "case " << iter;
            ASSERT_TRUE(samePixels(dst, ref)) << "case " << iter << " round " << round << " bpp " << f.bpp
                                              << " key " << std::hex << key;
            ASSERT_EQ(p.ours->flags, p.sdl->flags) << "case " << iter << " round " << round;
            ASSERT_EQ(p.ours->pixels == nullptr, p.sdl->pixels == nullptr) << "case " << iter;
            if (spanBlitsDone() > before && dr.w > 0) fromTable[fi]++;
        }
        SDL_FreeSurface(dst);
        SDL_FreeSurface(ref);
    }
    // Every format but the palette one must mostly blit from the table.
    EXPECT_EQ(fromTable[0], 0) << "8-bit blits are SDL's";
    for (int fi = 1; fi < kFormatCount; fi++) EXPECT_GT(fromTable[fi], 400) << "format " << fi;
    EXPECT_GT(spanTablesBuilt() - builtBefore, 6000);
}

// The cases the table leaves to SDL, each still giving SDL's answer.
TEST(SpanBlit, LeavesOtherBlitsToSdl) {
    std::mt19937 rng(7);
    const Format& rgb = kFormats[5];
    struct Case {
        const char* what;
        void (*prepare)(ZuviSurface* z, SDL_Surface* src, SDL_Surface* dst);
    };
    const Case cases[] = {
        {"surface alpha", [](ZuviSurface*, SDL_Surface* s, SDL_Surface*) { SDL_SetAlpha(s, SDL_SRCALPHA, 100); }},
        {"locked target", [](ZuviSurface*, SDL_Surface*, SDL_Surface* d) { SDL_LockSurface(d); }},
        {"no RLE", [](ZuviSurface*, SDL_Surface* s, SDL_Surface*) { SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0x123456); }},
        {"drawn by an overlay", [](ZuviSurface* z, SDL_Surface*, SDL_Surface*) { z->drawnElsewhere.store(true); }},
        {"held by a player", [](ZuviSurface*, SDL_Surface* s, SDL_Surface*) { s->refcount++; }},
    };
    for (const Case& c : cases) {
        SDL_Surface* src = blank(rgb, 20, 20);
        paint(rng, src, rgb, 0x123456, 0, 0, 20, 20);
        SDL_SetColorKey(src, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x123456);
        SDL_Surface* twin = cloneSurface(src);
        SDL_SetColorKey(twin, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x123456);
        Pair p{createSurface(src, nullptr), src, twin};
        SDL_Surface* dst = blank(rgb, 30, 30);
        paint(rng, dst, rgb, 1, 0, 0, 30, 30);
        SDL_Surface* ref = cloneSurface(dst);
        c.prepare(p.record, src, dst);
        c.prepare(p.record, twin, ref);
        for (int k = 0; k < 3; k++) {
            SDL_Rect sr = {0, 0, 20, 20}, dr = {5, 5, 0, 0};
            SDL_Rect sr2 = sr, dr2 = dr;
            const long before = spanBlitsDone();
            int got = recordBlit(p.record, src, &sr2, dst, &dr2);
            int expected = SDL_UpperBlit(twin, &sr, ref, &dr);
            EXPECT_EQ(spanBlitsDone(), before) << c.what;
            EXPECT_EQ(got, expected) << c.what;
            EXPECT_TRUE(samePixels(dst, ref)) << c.what;
        }
        if (dst->locked) SDL_UnlockSurface(dst);
        if (src->refcount > 1) src->refcount--;
        if (twin->refcount > 1) twin->refcount--;
        SDL_FreeSurface(dst);
        SDL_FreeSurface(ref);
    }
}
