// readPixel/writePixel (video/SurfaceUtil.h) against SDL's own idea of a raw
// pixel value: what SDL_FillRect writes for a value, in every byte size and in
// both 24-bit channel orders.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "video/SurfaceUtil.h"

namespace {

struct Format {
    const char* name;
    int bits;
    Uint32 r, g, b, a;
};

const Format kFormats[] = {
    {"8-bit palette", 8, 0, 0, 0, 0},
    {"RGB565", 16, 0xF800, 0x07E0, 0x001F, 0},
    {"RGB888 (24)", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {"BGR888 (24)", 24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {"ARGB8888", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

// The random part is seeded with the pixel size, so a failing value comes back on the next run.
std::vector<Uint32> valuesFor(int bytes) {
    // Four bytes are a case of their own because shifting a 32-bit value by 32 is undefined. For 2
    // bytes the mask is (1 << 16) - 1 = 0xFFFF.
    const Uint32 all = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;  // the pixel's bits
    // 0x01020304 has a different number in each byte, so bytes written in the wrong order show up;
    // at 3 bytes it becomes 0x020304.
    std::vector<Uint32> v = {0, all, 0x01020304u & all, 0x00FF00FFu & all, 0x80402010u & all};
    std::mt19937 rng(bytes);
    for (int i = 0; i < 200; i++) v.push_back(static_cast<Uint32>(rng()) & all);
    return v;
}

class PixelValue : public testing::TestWithParam<Format> {};

TEST_P(PixelValue, ReadsAndWritesTheValuesSdlFillsWith) {
    const Format& f = GetParam();
    SDL_Surface* filled = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1, f.bits, f.r, f.g, f.b, f.a);
    SDL_Surface* written = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1, f.bits, f.r, f.g, f.b, f.a);
    ASSERT_NE(filled, nullptr);
    ASSERT_NE(written, nullptr);
    const int bytes = filled->format->BytesPerPixel;
    ASSERT_EQ(bytes, (f.bits + 7) / 8);
    for (Uint32 v : valuesFor(bytes)) {
        // Both rows start with the same filler, so a write that spills into a neighbouring pixel
        // shows up in the memcmp below.
        memset(filled->pixels, 0xA5, static_cast<size_t>(filled->pitch));
        memset(written->pixels, 0xA5, static_cast<size_t>(written->pitch));
        SDL_Rect middle = {1, 0, 1, 1};
        ASSERT_EQ(SDL_FillRect(filled, &middle, v), 0);
        Uint8* p = static_cast<Uint8*>(filled->pixels) + bytes;
        EXPECT_EQ(readPixel(p, bytes), v) << f.name << " value " << std::hex << v;
        // Bits above the pixel's size are dropped, its neighbours are untouched.
        const Uint32 above = bytes == 4 ? 0 : ~((1u << (8 * bytes)) - 1);
        // With 2 bytes and v = 0x0304, writePixel is given 0xFFFF0304 and must store only 0x0304.
        writePixel(static_cast<Uint8*>(written->pixels) + bytes, bytes, v | above);
        // Compares the three pixels but not the padding that pitch may add, so a 24-bit row is
        // compared over 9 bytes.
        EXPECT_EQ(memcmp(filled->pixels, written->pixels, static_cast<size_t>(3 * bytes)), 0)
            << f.name << " value " << std::hex << v;
    }
    SDL_FreeSurface(filled);
    SDL_FreeSurface(written);
}

INSTANTIATE_TEST_SUITE_P(Formats, PixelValue, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<Format>& i) {
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "RGB888 (24)" becomes "RGB88824". Names in kFormats must still
                             // differ after this stripping.
                             std::string n;
                             for (const char* c = i.param.name; *c; c++)
                                 if (isalnum(static_cast<unsigned char>(*c))) n += *c;
                             return n;
                         });

}  // namespace
