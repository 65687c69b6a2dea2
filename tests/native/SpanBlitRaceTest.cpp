// Two threads blit from one RLE sprite while a third changes its key: the
// blits and the key changes take turns on the record's span lock, so no
// table is freed under a blit and SDL never decodes the runs a blit reads.
// Built into the ThreadSanitizer suite too (no registry, no SDL video).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "video/SpanBlit.h"
#include "video/ZuviObject.h"

namespace {

SDL_Surface* rgb(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

Uint32 pixelAt(const SDL_Surface* s, int x, int y) {
    Uint32 v;
    std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    return v;
}

}  // namespace

TEST(SpanBlitRace, BlitsOnTwoThreadsWhileAThirdSetsTheKey) {
    constexpr Uint32 kKey = 0x00ff00ff;
    SDL_Surface* src = rgb(32, 32);
    ASSERT_NE(src, nullptr);
    // The key all round, an opaque square inside, a hole of the key in it.
    SDL_FillRect(src, nullptr, kKey);
    SDL_Rect inner = {4, 4, 24, 24}, hole = {12, 12, 4, 4};
    SDL_FillRect(src, &inner, 0x003080c0);
    SDL_FillRect(src, &hole, kKey);
    SDL_SetColorKey(src, SDL_SRCCOLORKEY | SDL_RLEACCEL, kKey);
    ZuviSurface* z = new ZuviSurface;
    z->surface = src;
    noteRleAsked(z, SDL_RLEACCEL);

    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    auto blitter = [&] {
        SDL_Surface* dst = rgb(64, 64);
        for (int i = 0; i < 2000; i++) {
            SDL_FillRect(dst, nullptr, 0);
            SDL_Rect sr = {0, 0, 32, 32}, dr = {Sint16(i % 30), Sint16(i % 31), 0, 0};
            if (recordBlit(z, src, &sr, dst, &dr) != 0) failures++;
            // Whichever key was in use, the square is drawn and the frame is not.
            if (pixelAt(dst, dr.x + 5, dr.y + 5) != 0x003080c0 || pixelAt(dst, dr.x + 1, dr.y + 1) != 0) failures++;
        }
        SDL_FreeSurface(dst);
    };
    std::thread keys([&] {
        Uint32 k = 0;
        while (!stop.load()) {
            SpanGuard guard(z);
            // RLE off and on again: SDL frees its runs and the pixels come
            // back, then the next blit encodes them again. The same pixels stay clear.
            SDL_SetColorKey(src, SDL_SRCCOLORKEY | ((k++ & 1) ? SDL_RLEACCEL : 0), kKey);
        }
    });
    std::thread a(blitter), b(blitter);
    a.join();
    b.join();
    stop.store(true);
    keys.join();
    EXPECT_EQ(failures.load(), 0);
    dropSpanTable(z);
    SDL_FreeSurface(src);
    delete z;
}
