// Overlays converted through a staging surface (YuvConversion) against SDL's own
// C conversion, over many random cases: sizes, planar and packed formats, 1:1,
// doubled and stretched rectangles, rectangles reaching past the screen's edges,
// 32-bit RGB888 and 16-bit RGB565 targets, the display and off-screen surfaces.
// The reference is SDL drawing the same overlay onto an off-screen surface of the
// target's format; where that would enter SDL's crashing 32-bit x86 MMX code, onto
// a surface with red and blue swapped (SDL's C path), converted by SDL afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "video/YuvConversion.h"

namespace {

// SDL's video mode for the length of one test. The destructor shuts SDL down, which also ends the
// display surface, so surfaces and overlays made by a test are to be freed before this object goes
// out of scope.
struct Video {
    explicit Video(int bpp) {
        ok = SDL_Init(SDL_INIT_VIDEO) == 0 && SDL_SetVideoMode(kW, kH, bpp, SDL_SWSURFACE) != nullptr;
    }
    ~Video() { SDL_Quit(); }
    static constexpr int kW = 160, kH = 120;
    bool ok;
};

// Fills whole pitches, padding included. A packed overlay has one plane of full height; a planar
// one has a full luma plane followed by two chroma planes of half the height.
void fillRandom(SDL_Overlay* o, std::mt19937& rng) {
    SDL_LockYUVOverlay(o);
    for (int p = 0; p < o->planes; p++) {
        int rows = o->planes == 1 ? o->h : (p == 0 ? o->h : o->h / 2);
        for (int i = 0; i < o->pitches[p] * rows; i++) o->pixels[p][i] = static_cast<Uint8>(rng());
    }
    SDL_UnlockYUVOverlay(o);
}

// Copies row by row because the two overlays may have different pitches; the smaller pitch bounds
// each copy so that neither buffer is overrun.
void copyPlanes(SDL_Overlay* from, SDL_Overlay* to) {
    SDL_LockYUVOverlay(from);
    SDL_LockYUVOverlay(to);
    for (int p = 0; p < from->planes; p++) {
        int rows = from->planes == 1 ? from->h : (p == 0 ? from->h : from->h / 2);
        for (int y = 0; y < rows; y++) {
            std::memcpy(to->pixels[p] + y * to->pitches[p], from->pixels[p] + y * from->pitches[p],
                        std::min(from->pitches[p], to->pitches[p]));
        }
    }
    SDL_UnlockYUVOverlay(to);
    SDL_UnlockYUVOverlay(from);
}

// The pixel's bytes go into a zeroed value, so a 16-bit pixel leaves the upper half 0 and two
// pixels of the same format can be compared as plain numbers.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 v = 0;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    return v;
}

// Each round draws the same random picture twice, once through SDL onto refTarget and once through
// the staged overlay onto target, then compares every pixel of the screen area. The fixed seed
// makes a failing round repeatable.
void runCases(int bpp, bool onDisplay, unsigned seed) {
    Video video(bpp);
    ASSERT_TRUE(video.ok) << SDL_GetError();
    SDL_Surface* screen = SDL_GetVideoSurface();
    std::mt19937 rng(seed);
    const Uint32 kFormats[] = {SDL_YV12_OVERLAY, SDL_IYUV_OVERLAY, SDL_YUY2_OVERLAY};
    for (int round = 0; round < 150; round++) {
        Uint32 format = kFormats[rng() % 3];
        // Even widths from 2 to 80; about half the rounds then replace this with a multiple of 16
        // from 16 to 80. Width and height stay even because the planar formats halve both for
        // chroma.
        int w = 2 * (1 + static_cast<int>(rng() % 40));
        if (rng() % 2) w = 16 * (1 + static_cast<int>(rng() % 5));  // SDL's MMX widths
        int h = 2 * (1 + static_cast<int>(rng() % 30));
        SDL_Rect r;
        // x runs from -40 to 159 and y from -30 to 119, so the top left corner may lie left of or
        // above the screen, and the far edges may pass its right or bottom.
        r.x = static_cast<Sint16>(static_cast<int>(rng() % 200) - 40);
        r.y = static_cast<Sint16>(static_cast<int>(rng() % 150) - 30);
        // Same size, exactly doubled, or an unrelated size from 1x1 to 150x110 that stretches or
        // shrinks each axis on its own.
        switch (rng() % 3) {
            case 0: r.w = static_cast<Uint16>(w); r.h = static_cast<Uint16>(h); break;
            case 1: r.w = static_cast<Uint16>(2 * w); r.h = static_cast<Uint16>(2 * h); break;
            default: r.w = static_cast<Uint16>(1 + rng() % 150); r.h = static_cast<Uint16>(1 + rng() % 110);
        }
        SCOPED_TRACE(testing::Message() << "round " << round << " format " << std::hex << format << std::dec
                                        << " " << w << "x" << h << " at " << r.x << "," << r.y << " "
                                        << r.w << "x" << r.h);
        const SDL_PixelFormat* f = screen->format;
        SDL_Surface* target = onDisplay ? screen
                                        : SDL_CreateRGBSurface(SDL_SWSURFACE, Video::kW, Video::kH, bpp, f->Rmask,
                                                               f->Gmask, f->Bmask, 0);
        ASSERT_NE(target, nullptr);
        // A known background, which on the display also wipes out what the previous round drew.
        for (int i = 0; i < target->pitch * target->h; i++) static_cast<Uint8*>(target->pixels)[i] = 0x5A;
        // Snapshot taken before drawing; pixels outside the rectangle must still equal it
        // afterwards.
        SDL_Surface* before = SDL_ConvertSurface(target, target->format, SDL_SWSURFACE);
        // Where SDL would take its MMX path for this target, the reference surface gets red and
        // blue exchanged, which keeps SDL on its C code.
        bool swap = yuvNeedsStaging(target, w, format);
        SDL_Surface* refTarget = SDL_CreateRGBSurface(SDL_SWSURFACE, Video::kW, Video::kH, bpp,
                                                      swap ? f->Bmask : f->Rmask, f->Gmask,
                                                      swap ? f->Rmask : f->Bmask, 0);
        ASSERT_NE(refTarget, nullptr);
        SDL_Overlay* ref = SDL_CreateYUVOverlay(w, h, format, refTarget);
        // The last argument asks for staging even where yuvNeedsStaging says no, so the staged
        // path is tested on machines without MMX too.
        SDL_Overlay* test = createYuvOverlay(w, h, format, target, true);
        ASSERT_NE(ref, nullptr);
        ASSERT_NE(test, nullptr);
        EXPECT_TRUE(yuvOverlayIsStaged(test));
        // Only ref gets random data; test receives a copy, so any difference in the result comes
        // from conversion or drawing.
        fillRandom(ref, rng);
        copyPlanes(ref, test);
        // Each call gets its own copy of the rectangle, leaving r untouched for the clipping
        // below.
        SDL_Rect r1 = r, r2 = r;
        SDL_DisplayYUVOverlay(ref, &r1);
        ASSERT_EQ(displayYuvOverlay(test, &r2), 0);
        // Brings the reference into the target's pixel layout, undoing the red and blue exchange
        // if there was one, so raw pixel values can be compared.
        SDL_Surface* expected = SDL_ConvertSurface(refTarget, target->format, SDL_SWSURFACE);
        // Clips the rectangle to the screen, with x1 and y1 exclusive: r.x = -40 and r.w = 150
        // give columns 0 to 109.
        int x0 = std::max<int>(r.x, 0), y0 = std::max<int>(r.y, 0);
        int x1 = std::min<int>(r.x + r.w, Video::kW), y1 = std::min<int>(r.y + r.h, Video::kH);
        // Both loops stop at three wrong pixels, so a broken conversion does not flood the log.
        int wrong = 0;
        for (int y = 0; y < Video::kH && wrong < 3; y++) {
            for (int x = 0; x < Video::kW && wrong < 3; x++) {
                bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                Uint32 want = inside ? pixelAt(expected, x, y) : pixelAt(before, x, y);
                Uint32 got = pixelAt(target, x, y);
                if (want != got) {
                    ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " (drawn)" : " (outside)") << ": "
                                  << std::hex << got << " instead of " << want;
                    wrong++;
                }
            }
        }
        SDL_FreeSurface(expected);
        SDL_FreeYUVOverlay(ref);
        freeYuvOverlay(test);
        SDL_FreeSurface(refTarget);
        SDL_FreeSurface(before);
        // The display surface belongs to SDL and must not be freed here.
        if (!onDisplay) SDL_FreeSurface(target);
        // The first failing round ends the run, after its surfaces and overlays have been
        // released.
        if (wrong) return;
    }
}

TEST(YuvConversion, StagedOverlayDrawsWhatSdlsCConversionDrawsOnTheDisplay32) { runCases(32, true, 1); }
TEST(YuvConversion, StagedOverlayDrawsWhatSdlsCConversionDrawsOnTheDisplay565) { runCases(16, true, 2); }
TEST(YuvConversion, StagedOverlayDrawsWhatSdlsCConversionDrawsOnASurface32) { runCases(32, false, 3); }
TEST(YuvConversion, StagedOverlayDrawsWhatSdlsCConversionDrawsOnASurface565) { runCases(16, false, 4); }

// Checks the decision itself: staging is expected just for planar formats, a width divisible by 16
// and the RGB888 or RGB565 layout, and then only if the processor has MMX.
TEST(YuvConversion, OnlySdlsMmxCasesAreStaged) {
    Video video(32);
    ASSERT_TRUE(video.ok) << SDL_GetError();
    SDL_Surface* rgb32 = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_Surface* bgr32 = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    SDL_Surface* rgb565 = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* rgb24 = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 24, 0xFF0000, 0xFF00, 0xFF, 0);
#if defined(__i386__)
    const bool mmx = SDL_HasMMX();
#else
    // Off 32-bit x86 no combination may ask for staging, so the same expectations below all become
    // false.
    const bool mmx = false;
#endif
    EXPECT_EQ(yuvNeedsStaging(rgb32, 320, SDL_YV12_OVERLAY), mmx);
    EXPECT_EQ(yuvNeedsStaging(rgb32, 320, SDL_IYUV_OVERLAY), mmx);
    EXPECT_EQ(yuvNeedsStaging(rgb565, 320, SDL_YV12_OVERLAY), mmx);
    // Each of the next calls breaks one condition: 328 is not a multiple of 16, YUY2 is packed,
    // bgr32 has red and blue exchanged, rgb24 has three bytes per pixel, and the last has no
    // target at all.
    EXPECT_FALSE(yuvNeedsStaging(rgb32, 328, SDL_YV12_OVERLAY));
    EXPECT_FALSE(yuvNeedsStaging(rgb32, 320, SDL_YUY2_OVERLAY));
    EXPECT_FALSE(yuvNeedsStaging(bgr32, 320, SDL_YV12_OVERLAY));
    EXPECT_FALSE(yuvNeedsStaging(rgb24, 320, SDL_YV12_OVERLAY));
    EXPECT_FALSE(yuvNeedsStaging(nullptr, 320, SDL_YV12_OVERLAY));
    // Without the fifth argument the overlay is staged only when needed, so the outcome must match
    // the decision above.
    SDL_Overlay* o = createYuvOverlay(320, 240, SDL_YV12_OVERLAY, SDL_GetVideoSurface());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(yuvOverlayIsStaged(o), mmx);
    freeYuvOverlay(o);
    for (SDL_Surface* s : {rgb32, bgr32, rgb565, rgb24}) SDL_FreeSurface(s);
}

}  // namespace
