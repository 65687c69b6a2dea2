// The font engine on small hand-made font images whose every column has a
// colour of its own, so that where a glyph lands can be read off the target.
#include "sfont/SFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Black also fills the unmarked part of row 0, because SDL clears new software surfaces.
constexpr Uint32 kKey = 0x000000;      // bottom-left colour of the fixtures
constexpr Uint32 kMagenta = 0xff00ff;
constexpr Uint32 kBackground = 0x203040;

// Colour of glyph column c in the fixtures (never black, never magenta).
Uint32 columnColor(int c) { return 0x010000u * static_cast<Uint32>(10 + 7 * c) | 0x0080u; }

SDL_Surface* rgb32(int w, int h) {
    // With these masks a pixel value is simply 0xRRGGBB, with no alpha and no rounding.
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
}

Uint32 mapped(SDL_Surface* s, Uint32 rgb) {
    return SDL_MapRGB(s->format, rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff);
}

void setPixel(SDL_Surface* s, int x, int y, Uint32 rgb) {
    // A rectangle holds 16-bit coordinates, so fixtures must stay below 32768 pixels each way.
    SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
    SDL_FillRect(s, &r, mapped(s, rgb));
}

Uint32 rgbAt(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    // Reads through GetPixel, so x and y must lie on the surface; outside it the result is 0,
    // which would look like black.
    SDL_GetRGB(GetPixel(s, x, y), s->format, &r, &g, &b);
    return static_cast<Uint32>(r) << 16 | g << 8 | b;
}

// A font image of width w and height 4: markers at the given columns of row
// 0, column colours below, the key colour at the bottom-left.
SDL_Surface* makeFont(int w, const std::vector<int>& markers, int height = 4) {
    SDL_Surface* s = rgb32(w, height);
    for (int x = 0; x < w; x++) {
        for (int y = 1; y < height; y++) setPixel(s, x, y, columnColor(x));
    }
    for (int m : markers) setPixel(s, m, 0, kMagenta);
    // Must come after the column colours, which also cover this pixel. InitFont2 takes the colour
    // key from here.
    setPixel(s, 0, height - 1, kKey);
    return s;
}

// The worked example: 10 wide, markers in columns 0, 1, 5, 6 and 9.
SDL_Surface* tenPixelFont() { return makeFont(10, {0, 1, 5, 6, 9}); }

// Owns the image from construction on and frees it at the end, so tests must not free a surface
// they passed in. Copying a Font would free the image twice.
struct Font {
    explicit Font(SDL_Surface* image) {
        // Zeroing first lets a test see which table entries the scan left alone. The image must be
        // set before InitFont2 reads it.
        memset(&info, 0, sizeof info);
        info.image = image;
        InitFont2(&info);
    }
    ~Font() { SDL_FreeSurface(info.image); }
    FontInfo info;
};

SDL_Surface* target(int w = 64, int h = 8) {
    SDL_Surface* t = rgb32(w, h);
    SDL_FillRect(t, nullptr, mapped(t, kBackground));
    return t;
}

// The first column of row 1 that is not the background, or -1.
int firstDrawnColumn(SDL_Surface* t) {
    // For text drawn at y 0, row 1 of the target receives row 2 of the image, clear of both the
    // markers and the key pixel.
    for (int x = 0; x < t->w; x++) {
        if (rgbAt(t, x, 1) != kBackground) return x;
    }
    return -1;
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    // Equal pitch is needed because the comparison covers whole rows of bytes in one go.
    if (a->w != b->w || a->h != b->h || a->pitch != b->pitch) return false;
    return memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h) == 0;
}

TEST(SFontEngine, ScanFindsRunEdgesOfTheWorkedExample) {
    Font f(tenPixelFont());
    EXPECT_EQ(f.info.runs, 3);
    std::vector<int> edges(f.info.marker_edges, f.info.marker_edges + 6);
    // Each run gives its first column and the column just after it: 0-1 gives 0 and 2, 5-6 gives 5
    // and 7. The run in the last column has nothing after it and gives 9 and 9.
    EXPECT_EQ(edges, (std::vector<int>{0, 2, 5, 7, 9, 9}));
    EXPECT_EQ(f.info.marker_edges[6], 0) << "entries past the last run stay untouched";
    EXPECT_EQ(f.info.height, 4);
}

TEST(SFontEngine, AdvancesOfTheWorkedExample) {
    Font f(tenPixelFont());
    // An advance is the gap between two runs: 5 - 2 = 3 for "!" and 9 - 7 = 2 for the quote. The
    // space is 3 here, so "! \"!" is 3 + 3 + 2 + 3 = 11.
    struct { const char* text; int width; } cases[] = {
        {"", 0}, {"!", 3}, {"\"", 2}, {" ", 3}, {"!\"", 5}, {"   ", 9}, {"! \"!", 11},
    };
    for (auto& c : cases) EXPECT_EQ(TextWidth2(&f.info, c.text), c.width) << '"' << c.text << '"';
}

TEST(SFontEngine, GlyphsLandWhereThePenAndRunWidthSay) {
    // Pen, text, first target column drawn, the source column that lands there.
    struct Case { int pen; const char* text; int column; int source; };
    Font f(tenPixelFont());
    // A glyph reaches over half of the run on its left. Run 0 is 2 wide, so "!" starts at source
    // column 2 - 1 = 1 and lands at pen - 1 = 9. At pen 0 it would start at -1, so clipping
    // removes column 1 and source column 2 is the first one seen.
    for (Case c : {Case{10, "!", 9, 1}, Case{13, "\"", 12, 6}, Case{0, "!", 0, 2}, Case{10, "!\"", 9, 1}}) {
        SDL_Surface* t = target();
        PutString2(t, &f.info, c.pen, 0, c.text);
        EXPECT_EQ(firstDrawnColumn(t), c.column) << "pen " << c.pen << " text " << c.text;
        EXPECT_EQ(rgbAt(t, c.column, 1), columnColor(c.source)) << "pen " << c.pen;
        SDL_FreeSurface(t);
    }
    // "!" (source 1-5 at 9-13) then the double quote (source 6-8 at 12-14):
    // the quote's blit covers the half run that "!" reached over into.
    SDL_Surface* t = target();
    PutString2(t, &f.info, 10, 0, "!\"");
    for (int x = 9; x <= 11; x++) EXPECT_EQ(rgbAt(t, x, 1), columnColor(x - 8)) << x;
    for (int x = 12; x <= 14; x++) EXPECT_EQ(rgbAt(t, x, 1), columnColor(x - 6)) << x;
    EXPECT_EQ(rgbAt(t, 15, 1), kBackground);
    SDL_FreeSurface(t);
}

TEST(SFontEngine, OddRunWidthCutsTowardZero) {
    // Run 0 is 3 wide (columns 0-2), so "!" is drawn from source column 1.
    Font f(makeFont(10, {0, 1, 2, 6, 7}));
    // Half of 3 is 1.5. Pen 10 gives 8.5, cut to 8. Pen 1 gives -0.5, cut to 0, so source column 1
    // is still visible; rounding down would give -1 and clip it. Pen 0 gives -1.5, cut to -1, and
    // source column 2 comes first.
    struct { int pen; int column; int source; } cases[] = {{10, 8, 1}, {1, 0, 1}, {0, 0, 2}};
    for (auto& c : cases) {
        SDL_Surface* t = target();
        PutString2(t, &f.info, c.pen, 0, "!");
        EXPECT_EQ(firstDrawnColumn(t), c.column) << "pen " << c.pen;
        EXPECT_EQ(rgbAt(t, c.column, 1), columnColor(c.source)) << "pen " << c.pen;
        SDL_FreeSurface(t);
    }
}

TEST(SFontEngine, DrawsAtTheGivenRowAndNeverTheMarkerRow) {
    Font f(tenPixelFont());
    SDL_Surface* t = target(32, 12);
    PutString2(t, &f.info, 10, 5, "!");
    for (int y = 0; y < 12; y++) {
        bool drawn = rgbAt(t, 10, y) != kBackground;
        EXPECT_EQ(drawn, y >= 5 && y < 8) << "row " << y;  // rows 1-3 of the image
    }
    SDL_FreeSurface(t);
}

TEST(SFontEngine, EmptyTextAndSpacesDrawNothing) {
    Font f(tenPixelFont());
    for (const char* text : {"", " ", "    "}) {
        SDL_Surface* t = target();
        SDL_Surface* before = target();
        PutString2(t, &f.info, 5, 0, text);
        EXPECT_TRUE(samePixels(t, before)) << '"' << text << '"';
        SDL_FreeSurface(t);
        SDL_FreeSurface(before);
    }
}

TEST(SFontEngine, BytesWithoutGlyphDrawNothingAndDoNotMoveThePen) {
    Font f(tenPixelFont());  // glyphs for "!" and the double quote only
    // The glyph number is the byte minus 33, so "#" is glyph 2 and would need a fourth run. Bytes
    // from 0x80 up must count as unsigned, or they would give negative numbers.
    const std::string noGlyph[] = {"\x01", "\x1f", "#", "~", "\x7f", "\x80", "\xc3\xa9", "\xff"};
    for (const std::string& b : noGlyph) {
        EXPECT_EQ(TextWidth2(&f.info, b.c_str()), 0);
        std::string text = "!" + b + "!";
        EXPECT_EQ(TextWidth2(&f.info, text.c_str()), 6);
        SDL_Surface* t = target();
        SDL_Surface* ref = target();
        PutString2(t, &f.info, 4, 0, text.c_str());
        // The reference omits the byte, so equal pixels show both that nothing was drawn and that
        // the second "!" did not shift.
        PutString2(ref, &f.info, 4, 0, "!!");
        EXPECT_TRUE(samePixels(t, ref)) << "byte " << static_cast<int>(static_cast<unsigned char>(b[0]));
        SDL_FreeSurface(t);
        SDL_FreeSurface(ref);
    }
}

TEST(SFontEngine, FontsWithFewerThanTwoRunsHaveNoGlyphAndNoSpace) {
    // A glyph lies between two runs. No markers give no run, and the adjacent columns 3 and 4
    // merge into one, so neither font has a complete gap.
    for (std::vector<int> markers : {std::vector<int>{}, std::vector<int>{3, 4}}) {
        Font f(makeFont(10, markers));
        EXPECT_EQ(f.info.runs, static_cast<int>(markers.size() / 2));
        EXPECT_EQ(TextWidth2(&f.info, "! !\"~"), 0);
        SDL_Surface* t = target();
        SDL_Surface* ref = target();
        PutString2(t, &f.info, 4, 0, "! !\"~");
        EXPECT_TRUE(samePixels(t, ref));
        SDL_FreeSurface(t);
        SDL_FreeSurface(ref);
    }
}

TEST(SFontEngine, MoreThan256RunsKeepsTheFirst256) {
    // 300 one-pixel runs in every other column.
    std::vector<int> markers;
    for (int i = 0; i < 300; i++) markers.push_back(2 * i);
    Font f(makeFont(601, markers));
    EXPECT_EQ(f.info.runs, SFONT_MAX_RUNS);
    // Run 255 is the last one kept. It starts at 2 * 255 = 510 and ends before 511.
    EXPECT_EQ(f.info.marker_edges[2 * SFONT_MAX_RUNS - 2], 510);
    EXPECT_EQ(f.info.marker_edges[2 * SFONT_MAX_RUNS - 1], 511);
    EXPECT_EQ(f.info.height, 4);
    // Byte 255 is glyph 222, between runs 222 and 223: present, advance 1.
    EXPECT_EQ(TextWidth2(&f.info, "\xff"), 1);
}

TEST(SFontEngine, TwentyFourAndThirtyTwoBitImagesAgree) {
    SDL_Surface* image32 = makeFont(10, {0, 1, 5, 6, 9});
    SDL_Surface* image24 = SDL_CreateRGBSurface(SDL_SWSURFACE, 10, 4, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    // SDL converts the pixel format during the blit, so both images hold the same picture in
    // different layouts.
    SDL_BlitSurface(image32, nullptr, image24, nullptr);
    ASSERT_EQ(image24->format->BytesPerPixel, 3);
    Font f32(image32), f24(image24);
    EXPECT_EQ(f24.info.runs, f32.info.runs);
    EXPECT_EQ(0, memcmp(f24.info.marker_edges, f32.info.marker_edges, sizeof f32.info.marker_edges));
    SDL_Surface* t32 = target();
    SDL_Surface* t24 = target();
    PutString2(t32, &f32.info, 3, 1, "!\" \"!");
    PutString2(t24, &f24.info, 3, 1, "!\" \"!");
    EXPECT_NE(firstDrawnColumn(t32), -1);
    EXPECT_TRUE(samePixels(t32, t24));
    SDL_FreeSurface(t32);
    SDL_FreeSurface(t24);
}

TEST(SFontEngine, BlackKeyMakesEveryBlackGlyphPixelTransparent) {
    SDL_Surface* image = tenPixelFont();
    // The colour key is compared by pixel value wherever it occurs, not just in the corner. These
    // pixels are set before the font is made, so the scan sees the finished image.
    setPixel(image, 3, 1, 0x000000);  // inside "!": black, so not drawn
    setPixel(image, 3, 2, 0x010101);  // nearly black: drawn
    Font f(image);
    SDL_Surface* t = target();
    PutString2(t, &f.info, 10, 0, "!");  // source (3, r) lands on (11, r - 1)
    EXPECT_EQ(rgbAt(t, 11, 0), kBackground);
    EXPECT_EQ(rgbAt(t, 11, 1), 0x010101u);
    EXPECT_EQ(rgbAt(t, 11, 2), columnColor(3));
    SDL_FreeSurface(t);
}

TEST(SFontEngine, InitLeavesPixelsAloneAndSetsOnlyTheColourKey) {
    SDL_Surface* image = tenPixelFont();
    setPixel(image, 0, 3, 0x123456);  // the key need not be black
    std::vector<Uint8> before(static_cast<Uint8*>(image->pixels),
                              static_cast<Uint8*>(image->pixels) + image->pitch * image->h);
    Uint32 flagsBefore = image->flags;
    Font f(image);
    EXPECT_EQ(0, memcmp(before.data(), image->pixels, before.size()));
    // Masking out the earlier flags leaves just the bits that InitFont2 switched on.
    EXPECT_EQ(image->flags & ~flagsBefore, static_cast<Uint32>(SDL_SRCCOLORKEY));
    EXPECT_EQ(image->flags & SDL_RLEACCEL, 0u);
    EXPECT_EQ(image->format->colorkey, mapped(image, 0x123456));
}

TEST(SFontEngine, RescanDescribesTheNewImage) {
    FontInfo info;
    memset(&info, 0, sizeof info);
    // Columns 0 to 3 form one run, so this font has four runs and three glyphs. The second has
    // three runs and two glyphs.
    SDL_Surface* first = makeFont(20, {0, 1, 2, 3, 8, 9, 14, 15, 19}, 6);
    SDL_Surface* second = tenPixelFont();
    info.image = first;
    InitFont2(&info);
    EXPECT_EQ(info.runs, 4);
    info.image = second;
    InitFont2(&info);
    EXPECT_EQ(info.runs, 3);
    EXPECT_EQ(info.height, 4);
    // The scan leaves table entries past its last run alone, so those of the first image may
    // remain. The glyph lookup has to be limited by the new run count: 3 + 2 + 0 = 5.
    EXPECT_EQ(TextWidth2(&info, "!\"#"), 5) << "# had a glyph only in the first image";
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);
}

TEST(SFontEngine, CentresOnTheTargetsWidth) {
    Font f(tenPixelFont());
    std::string text(33, ' ');
    text += "\"";  // 33 spaces of 3 and one quote of 2: 101 wide
    ASSERT_EQ(TextWidth2(&f.info, text.c_str()), 101);
    SDL_Surface* centred = target(640, 6);
    SDL_Surface* at270 = target(640, 6);
    XCenteredString2(centred, &f.info, 0, text.c_str());
    // The pen is half the target width minus half the text width, each cut separately: 320 - 50 =
    // 270. Halving the difference, (640 - 101) / 2, would give 269.
    PutString2(at270, &f.info, 270, 0, text.c_str());
    EXPECT_NE(firstDrawnColumn(at270), -1);
    EXPECT_TRUE(samePixels(centred, at270));
    SDL_FreeSurface(centred);
    SDL_FreeSurface(at270);
}

TEST(SFontEngine, ShortFormsUseTheDefaultFont) {
    SDL_Surface* image = tenPixelFont();
    InitFont(image);
    EXPECT_EQ(InternalFont.image, image);
    EXPECT_EQ(TextWidth("!\" "), 8);
    SDL_Surface* a = target(640, 6);
    SDL_Surface* b = target(640, 6);
    PutString(a, 7, 1, "!\"!");
    PutString2(b, &InternalFont, 7, 1, "!\"!");
    EXPECT_TRUE(samePixels(a, b));
    XCenteredString(a, 1, "\"!");
    // The text is 2 + 3 = 5 wide, and half of that is cut to 2. Both targets still carry the first
    // text, so this comparison covers both drawings.
    PutString2(b, &InternalFont, 320 - 2, 1, "\"!");
    EXPECT_TRUE(samePixels(a, b));
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    // InternalFont is global and holds the caller's pointer itself. Clearing it keeps later tests
    // from reaching the surface freed on the next line.
    InternalFont.image = nullptr;
    SDL_FreeSurface(image);
}

TEST(SFontEngine, RecordWithoutImageDrawsNothing) {
    FontInfo none;
    memset(&none, 0, sizeof none);
    SDL_Surface* t = target();
    SDL_Surface* ref = target();
    PutString2(t, &none, 0, 0, "!!");
    XCenteredString2(t, &none, 0, "!!");
    EXPECT_TRUE(samePixels(t, ref));
    EXPECT_EQ(TextWidth2(&none, "!! !"), 0);
    SDL_FreeSurface(t);
    SDL_FreeSurface(ref);
}

TEST(SFontEngine, PenBeyondWhatARectangleHoldsDoesNotWrapOntoTheTarget) {
    Font f(tenPixelFont());
    SDL_Surface* t = target();
    SDL_Surface* ref = target();
    // Cut to 16 bits, 65546 and -65526 both become 10, and a y of 65536 becomes 0. Each would then
    // draw "!" in plain view, so the range has to be checked before a rectangle is filled.
    PutString2(t, &f.info, 65536 + 10, 0, "!");
    PutString2(t, &f.info, -65536 + 10, 0, "!");
    PutString2(t, &f.info, 10, 65536, "!");
    EXPECT_TRUE(samePixels(t, ref));
    SDL_FreeSurface(t);
    SDL_FreeSurface(ref);
}

TEST(SFontEngineDeathTest, InitWithoutImageEndsTheProcessWithStatusOne) {
    FontInfo none;
    // The comma operator runs dup2 before InitFont2. Both run in the death test's child process,
    // so the parent's standard output is unchanged.
    memset(&none, 0, sizeof none);
    // The message goes to standard output; send it where the death test looks.
    EXPECT_EXIT((dup2(2, 1), InitFont2(&none)), testing::ExitedWithCode(1), "^The font has not been loaded!\n$");
}

TEST(SFontEngine, GetPixelReadsEveryDepth) {
    // The zero masks for 8 bits select a palette surface. The two 24-bit rows swap red and blue,
    // and the last 32-bit row leaves the low byte unused instead of the high one.
    struct { int bpp; Uint32 r, g, b; } cases[] = {
        {8, 0, 0, 0}, {16, 0xf800, 0x07e0, 0x001f}, {24, 0xff0000, 0x00ff00, 0x0000ff},
        {24, 0x0000ff, 0x00ff00, 0xff0000}, {32, 0xff0000, 0x00ff00, 0x0000ff}, {32, 0xff000000, 0xff0000, 0xff00},
    };
    for (auto& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 3, c.bpp, c.r, c.g, c.b, 0);
        ASSERT_NE(s, nullptr);
        // The palette must be set before SDL_MapRGB is called, which looks up the colours there.
        // Both test colours have exact entries.
        if (c.bpp == 8) {
            SDL_Color colors[4] = {{0, 0, 0, 0}, {255, 0, 255, 0}, {10, 200, 30, 0}, {1, 2, 3, 0}};
            SDL_SetColors(s, colors, 0, 4);
        }
        Uint32 v1 = SDL_MapRGB(s->format, 255, 0, 255), v2 = SDL_MapRGB(s->format, 10, 200, 30);
        // The first is the last pixel of the surface. The second lies on a middle row, so a wrong
        // row stride or pixel size would miss it.
        SDL_Rect p = {4, 2, 1, 1}, q = {2, 1, 1, 1};
        SDL_FillRect(s, &p, v1);
        SDL_FillRect(s, &q, v2);
        EXPECT_EQ(GetPixel(s, 4, 2), v1) << c.bpp << " bits";
        EXPECT_EQ(GetPixel(s, 2, 1), v2) << c.bpp << " bits";
        EXPECT_EQ(GetPixel(s, 0, 0), SDL_MapRGB(s->format, 0, 0, 0)) << c.bpp << " bits";
        SDL_FreeSurface(s);
    }
}

TEST(SFontEngine, GetPixelStaysInsideA24BitPixelWhateverTheMasks) {
    // SDL accepts a red mask beyond 24 bits; the last pixel of the last row
    // then ends the allocation, and the sanitizer build sees any overread.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, 24, 0xff000000, 0xff0000, 0xff00, 0);
    ASSERT_NE(s, nullptr);
    // Four pixels of 3 bytes fill the row without padding, so the last pixel ends at the last
    // byte.
    ASSERT_EQ(s->pitch, 12);
    memset(s->pixels, 0x55, 12);
    Uint32 v = GetPixel(s, 3, 0);
    // All the bytes are 0x55, so the expected value does not depend on which byte supplies which
    // channel.
    EXPECT_EQ(v, SDL_MapRGB(s->format, 0x55, 0x55, 0x55));
    SDL_FreeSurface(s);
}

TEST(SFontEngine, PaletteImageMarkersUseTheNearestEntryToMagenta) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 10, 4, 8, 0, 0, 0, 0);
    // No entry is exact magenta. Entry 1 is off by 5 in each channel and is the nearest, so
    // SDL_MapRGB chooses it.
    SDL_Color colors[3] = {{0, 0, 0, 0}, {250, 5, 250, 0}, {90, 90, 90, 0}};
    SDL_SetColors(s, colors, 0, 3);
    // The order matters: entry 2 everywhere, then entry 0 across the marker row, then entry 1 at
    // the markers. The bottom-left pixel keeps 2, which becomes the colour key.
    SDL_FillRect(s, nullptr, 2);
    SDL_Rect row0 = {0, 0, 10, 1};
    SDL_FillRect(s, &row0, 0);
    for (int m : {0, 1, 5, 6, 9}) {
        SDL_Rect r = {static_cast<Sint16>(m), 0, 1, 1};
        SDL_FillRect(s, &r, 1);
    }
    Font f(s);
    EXPECT_EQ(f.info.runs, 3);
    EXPECT_EQ(TextWidth2(&f.info, "!\""), 5);
    EXPECT_EQ(s->format->colorkey, 2u);
}

TEST(SFontEngine, GetPixelOutsideTheSurfaceReportsAndReadsNothing) {
    SDL_Surface* s = rgb32(4, 2);
    // A non-zero fill makes a stray read visible, since each case expects 0.
    SDL_FillRect(s, nullptr, 0x7f7f7f);
    struct { int x, y; const char* report; } cases[] = {
        {-1, 0, "SFONT ERROR: x too small in GetPixel. Report this to "},
        {4, 0, "SFONT ERROR: x too big in GetPixel. Report this to "},
        {1 << 30, 1, "SFONT ERROR: x too big in GetPixel. Report this to "},
        {0, 2, ""},
        {0, -1, ""},
    };
    for (auto& c : cases) {
        testing::internal::CaptureStdout();
        Uint32 v = GetPixel(s, c.x, c.y);
        // Output may still sit in the stdio buffer and has to be flushed before the capture is
        // collected.
        fflush(stdout);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(v, 0u) << c.x << "," << c.y;
        // Searching backwards from position 0 is a prefix test. An empty report matches any text,
        // so the else branch checks for no output at all.
        EXPECT_EQ(out.rfind(c.report, 0), 0u) << out;
        if (*c.report) {
            EXPECT_EQ(out.back(), '\n');
            EXPECT_EQ(out.find('@'), std::string::npos) << "no personal address: " << out;
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
        } else {
            EXPECT_EQ(out, "");
        }
    }
    SDL_FreeSurface(s);
}

}  // namespace
