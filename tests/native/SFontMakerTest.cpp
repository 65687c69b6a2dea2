// The font maker: its images load as fonts of the 94 printable characters and
// draw text as SDL_ttf renders it.
#include "sfont/SFont.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kMaker = std::string(ZUVI_BINARY_DIR) + "/zuvi-mkfont";

// A directory of this process's own: suites of two builds may run at once.
struct Scratch {
    std::string dir;
    Scratch() {
        // mkdtemp writes the unique name over the X characters in place, so it needs a writable
        // string and not a literal.
        std::string t = testing::TempDir() + "zuvi-mkfont-XXXXXX";
        dir = std::string(mkdtemp(&t[0])) + "/";
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
};

// The directory is made on first use and shared by the tests of this process; the static's
// destructor removes it with its contents at exit.
const std::string& scratch() {
    static const Scratch s;
    return s.dir;
}

struct MakerRun {
    int status;
    std::string err;
};

// Runs the maker through the shell, which splits args into words, so one string can carry several
// options. Standard error goes to a file that is read back afterwards; the status is -1 if the
// program did not exit normally.
MakerRun runMaker(const std::string& args) {
    std::string errFile = scratch() + "mkfont.err";
    int rc = system((kMaker + " " + args + " 2>" + errFile).c_str());
    MakerRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ""};
    if (FILE* f = fopen(errFile.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.err.append(buf, n);
        fclose(f);
    }
    return r;
}

// Black and without alpha, so a pixel value other than 0 means that something was drawn there.
SDL_Surface* rgb32(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
    SDL_FillRect(s, nullptr, 0);
    return s;
}

// The face's name as a string: a pointer would be printed into the test's name, which then
// changed with every build.
class SFontMaker : public testing::TestWithParam<std::pair<std::string, int>> {};

TEST_P(SFontMaker, FontDrawsTextAsTrueTypeRendersIt) {
    const auto [face, size] = GetParam();
    // The size is part of the name, which keeps the parameter sets apart: their sizes 24, 13 and
    // 16 all differ.
    std::string out = scratch() + "made-" + std::to_string(size) + ".bmp";
    MakerRun r = runMaker(kDejaVu + face + " " + std::to_string(size) + " " + out);
    ASSERT_EQ(r.status, 0) << r.err;

    FontInfo font{};
    font.image = SDL_LoadBMP(out.c_str());
    ASSERT_NE(font.image, nullptr);
    InitFont2(&font);
    EXPECT_EQ(font.runs, 95);

    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* ttf = TTF_OpenFont((kDejaVu + face).c_str(), size);
    ASSERT_NE(ttf, nullptr);
    // The font advances by a fixed width for each glyph, so kerning pairs in SDL_ttf's output
    // would shift letters and spoil the comparison.
    TTF_SetFontKerning(ttf, 0);
    // The extra row is the top one, where an SFont image keeps its spacing marks.
    EXPECT_EQ(font.height, 1 + TTF_FontHeight(ttf));

    // Pixels drawn with the font against SDL_ttf's rendering, white on
    // black, pen at 8; returns the number of differing pixels.
    auto compare = [&](const std::string& text, long* lit) -> long {
        int ttfWidth = 0, ttfHeight = 0;
        TTF_SizeText(ttf, text.c_str(), &ttfWidth, &ttfHeight);
        SDL_Color white = {255, 255, 255, 0}, black = {0, 0, 0, 0};
        SDL_Surface* rendered = TTF_RenderText_Shaded(ttf, text.c_str(), white, black);
        // -1 fails both kinds of caller: the glyph check wants exactly 0 and the line check wants
        // at least 0.
        if (rendered == nullptr) return -1;
        // The 16 extra columns leave 8 on each side of the text, room for glyphs that reach
        // outside their advance.
        SDL_Surface* expected = rgb32(ttfWidth + 16, ttfHeight);
        // SDL_ttf moves the whole line right by what the first glyph
        // reaches left of its origin.
        int minx, maxx, miny, maxy, adv;
        TTF_GlyphMetrics(ttf, static_cast<Uint16>(text[0]), &minx, &maxx, &miny, &maxy, &adv);
        // Only a negative minx moves the text: with minx -1 the rendering is placed at 7, with
        // minx 2 it stays at 8.
        SDL_Rect at = {static_cast<Sint16>(8 + std::min(minx, 0)), 0, 0, 0};
        SDL_BlitSurface(rendered, nullptr, expected, &at);
        SDL_Surface* drawn = rgb32(ttfWidth + 16, ttfHeight);
        PutString2(drawn, &font, 8, 0, text.c_str());
        long differing = 0;
        *lit = 0;
        for (int y = 0; y < drawn->h; y++) {
            for (int x = 0; x < drawn->w; x++) {
                // Both surfaces come from rgb32 and share one pixel format, so raw values can be
                // compared. lit counts the expected pixels that are not black, which lets callers
                // reject a match of two empty pictures.
                Uint32 a = GetPixel(drawn, x, y), b = GetPixel(expected, x, y);
                differing += a != b;
                *lit += b != 0;
            }
        }
        SDL_FreeSurface(rendered);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(drawn);
        return differing;
    };

    // Every glyph alone: exactly SDL_ttf's pixels.
    for (int c = 33; c <= 126; c++) {
        long lit = 0;
        EXPECT_EQ(compare(std::string(1, static_cast<char>(c)), &lit), 0) << "'" << static_cast<char>(c) << "'";
        EXPECT_GT(lit, 0) << "'" << static_cast<char>(c) << "'";
    }

    // Lines (without spaces: the format gives the space the advance of "!").
    for (const char* text : {"Hello,World!", "Thequickbrownfoxjumpsoverthelazydog.",
                             "{[(|)]}@#$%^&*_+=~`'\"\\/?<>", "fiWAVjy0123456789"}) {
        int ttfWidth = 0, ttfHeight = 0;
        TTF_SizeText(ttf, text, &ttfWidth, &ttfHeight);
        int advances = 0;
        for (const char* p = text; *p; p++) {
            int minx, maxx, miny, maxy, adv;
            TTF_GlyphMetrics(ttf, static_cast<Uint16>(*p), &minx, &maxx, &miny, &maxy, &adv);
            advances += adv;
        }
        // The advances must add up exactly, while TTF_SizeText measures the extent of the drawn
        // glyphs and may differ by a pixel or two at the ends.
        EXPECT_EQ(TextWidth2(&font, text), advances) << text;
        EXPECT_NEAR(TextWidth2(&font, text), ttfWidth, 2) << text;
        // Where two glyphs' antialiased edges share a pixel, SDL_ttf keeps
        // the brighter one and a blit keeps the later: a few such pixels.
        long lit = 0;
        long differing = compare(text, &lit);
        EXPECT_GT(lit, 50) << text;
        EXPECT_GE(differing, 0) << text;
        // One differing pixel is allowed for every four characters, rounded down: 3 for the 12 of
        // "Hello,World!", 4 for the 17 of the last line.
        EXPECT_LE(differing, static_cast<long>(strlen(text) / 4)) << text;
    }
    TTF_CloseFont(ttf);
    TTF_Quit();
    SDL_FreeSurface(font.image);
}

INSTANTIATE_TEST_SUITE_P(DejaVu, SFontMaker,
                         testing::Values(std::make_pair(std::string("DejaVuSans.ttf"), 24),
                                         std::make_pair(std::string("DejaVuSerif.ttf"), 13),
                                         std::make_pair(std::string("DejaVuSansMono.ttf"), 16)));

TEST(SFontMakerColours, GlyphColourAndKeyComeFromTheOptions) {
    std::string out = scratch() + "coloured.bmp";
    MakerRun r = runMaker(kDejaVu + "DejaVuSans.ttf 20 " + out + " --color 40ff10 --key 102030");
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* image = SDL_LoadBMP(out.c_str());
    ASSERT_NE(image, nullptr);
    Uint8 R, G, B;
    SDL_GetRGB(GetPixel(image, 0, image->h - 1), image->format, &R, &G, &B);
    // The bottom left pixel is expected to be background and therefore to have the key colour.
    EXPECT_EQ((R << 16 | G << 8 | B), 0x102030);
    bool glyphColour = false;
    // Starts below the row of marks. One pixel of the pure glyph colour is enough, as antialiased
    // edges are blends of it with the key.
    for (int y = 1; y < image->h && !glyphColour; y++) {
        for (int x = 0; x < image->w && !glyphColour; x++) {
            SDL_GetRGB(GetPixel(image, x, y), image->format, &R, &G, &B);
            glyphColour = (R << 16 | G << 8 | B) == 0x40ff10;
        }
    }
    EXPECT_TRUE(glyphColour);
    SDL_FreeSurface(image);
}

TEST(SFontMakerErrors, BadArgumentsGiveAClearMessageAndNoFile) {
    std::string out = scratch() + "never.bmp";
    const std::string sans = kDejaVu + "DejaVuSans.ttf";
    // Status 2 stands for arguments the maker rejects, 1 for files it cannot open or write. A size
    // of 3 is refused although it is whole, and black is refused as a glyph colour without any
    // --key, so the default key is black.
    struct { std::string args; int status; const char* message; } cases[] = {
        {"", 2, "usage: zuvi-mkfont"},
        {sans + " 12", 2, "usage: zuvi-mkfont"},
        {sans + " 12x " + out, 2, "SIZE must be a whole number"},
        {sans + " 3 " + out, 2, "SIZE must be a whole number"},
        {sans + " 12 " + out + " --color red", 2, "takes a colour as RRGGBB"},
        {sans + " 12 " + out + " --color", 2, "usage: zuvi-mkfont"},
        {sans + " 12 " + out + " --bold", 2, "usage: zuvi-mkfont"},
        {sans + " 12 " + out + " --key ff00ff", 2, "cannot be magenta"},
        {sans + " 12 " + out + " --color 000000", 2, "must differ from the key"},
        {"/nonexistent.ttf 12 " + out, 1, "cannot open /nonexistent.ttf"},
        {"/etc/passwd 12 " + out, 1, "cannot open /etc/passwd"},
    };
    for (auto& c : cases) {
        // Removes any earlier output, so that a file found after the run can only come from this
        // run.
        remove(out.c_str());
        MakerRun r = runMaker(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(fopen(out.c_str(), "r"), nullptr) << c.args;
    }
    // Kept out of the table because its output path is a different one, in a directory that does
    // not exist.
    MakerRun r = runMaker(sans + " 12 /nonexistent-dir/out.bmp");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write /nonexistent-dir/out.bmp"), std::string::npos) << r.err;
}

}  // namespace
