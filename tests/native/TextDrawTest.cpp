// TextDrawer against SDL_ttf and SDL themselves: for random texts (Latin,
// Greek, Cyrillic, combining marks, characters the font lacks, byte-order
// marks), sizes, styles, outlines, hinting, kerning, colours, positions past
// every edge, clip rectangles and destination formats, drawing must leave
// exactly the pixels that blitting TTF_RenderUNICODE_Blended's surface leaves.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "SurfaceFixtures.h"
#include "ttf/TextDraw.h"

namespace {

const std::string kFont = std::string(ZUVI_SOURCE_DIR) + "/tests/fixtures/fonts/DejaVuSans.ttf";

// Position matters here: two cases in three, and the other tests, take entry 0 directly, while the
// rest draw an index with rng() % 6. A seventh entry would go untested until that 6 grew with the
// table.
const Format kFormats[] = {
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},           // the display's format here
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},  // SDL_ttf's own
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {8, 0, 0, 0, 0},
};

// A 0 is never returned, since it would end the text early for SDL_ttf, which reads up to a
// terminator, while the drawer is given a length.
Uint16 randomChar(std::mt19937& rng) {
    // Printable ASCII is listed three times to get three draws in ten. The last range spans most
    // of the 16-bit plane and stops at 0xd7ff, just below the surrogates.
    static const std::pair<int, int> kRanges[] = {
        {0x20, 0x7e}, {0x20, 0x7e}, {0x20, 0x7e}, {0xa0, 0x17f}, {0x370, 0x3ff},
        {0x400, 0x4ff}, {0x300, 0x36f}, {0x2500, 0x25ff}, {0x1e00, 0x1eff}, {0x1, 0xd7ff},
    };
    auto r = kRanges[std::uniform_int_distribution<int>(0, 9)(rng)];
    // 0 to 60 is 61 values, so about one character in 61 becomes a byte-order mark.
    if (std::uniform_int_distribution<int>(0, 60)(rng) == 0) return 0xFEFF;
    return static_cast<Uint16>(std::uniform_int_distribution<int>(r.first, r.second)(rng));
}

// The bytes are copied again after the conversion so that row padding matches too, because the
// tests compare whole rows with memcmp. The copy relies on both surfaces having the same pitch,
// which the same width and format give.
SDL_Surface* clone(SDL_Surface* s) {
    SDL_Surface* c = SDL_ConvertSurface(s, s->format, SDL_SWSURFACE);
    std::memcpy(c->pixels, s->pixels, static_cast<size_t>(s->pitch) * s->h);
    SDL_SetClipRect(c, &s->clip_rect);
    return c;
}

std::string describe(const std::vector<Uint16>& text, TTF_Font* f) {
    std::string out;
    for (Uint16 c : text) {
        char b[8];
        snprintf(b, sizeof b, "%04x ", c);
        out += b;
    }
    char m[96];
    snprintf(m, sizeof m, "height %d style %d outline %d hinting %d kerning %d", TTF_FontHeight(f),
             TTF_GetFontStyle(f), TTF_GetFontOutline(f), TTF_GetFontHinting(f), TTF_GetFontKerning(f));
    return out + m;
}

// The test owns both pointers and frees them at its end, the drawer before the font it was built
// on. Copying a Font copies the pointers, not what they point to.
struct Font {
    TTF_Font* font;
    TextDrawer* drawer;
};

class TextDrawTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, because TTF_OpenFont needs the library
    // initialised.
    static void SetUpTestSuite() { ASSERT_EQ(0, TTF_Init()); }
};

// Each case starts from two identical surfaces of random bytes. SDL_ttf's text is blitted onto
// ref, the drawer draws on mine, and the two must then match byte for byte. The random background
// shows up a stray write or a wrong blend that a plain one could hide.
TEST_F(TextDrawTest, DrawingEqualsBlittingSdlTtfsBlendedText) {
    std::vector<Font> fonts;
    // The five drawers live through the whole loop, so what one case leaves cached is there for
    // later cases with the same font.
    for (int size : {9, 12, 16, 24, 37}) {
        TTF_Font* f = TTF_OpenFont(kFont.c_str(), size);
        ASSERT_NE(nullptr, f) << TTF_GetError();
        auto* d = new TextDrawer(f);
        ASSERT_TRUE(d->openIndex(kFont.c_str(), 0));
        fonts.push_back({f, d});
    }
    // Plain style appears twice and so gets two picks in seven. The rng() % 7 below has to follow
    // the length of this list.
    static const int kStyles[] = {TTF_STYLE_NORMAL, TTF_STYLE_NORMAL, TTF_STYLE_BOLD, TTF_STYLE_ITALIC,
                                  TTF_STYLE_UNDERLINE, TTF_STYLE_STRIKETHROUGH,
                                  TTF_STYLE_BOLD | TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE};
    // A fixed seed makes a failing case number repeatable. All the choices share this one
    // generator, so adding or removing a draw changes the cases that follow.
    std::mt19937 rng(20261225);
    int drawn = 0, failures = 0, overruns = 0, composed = 0;
    for (int i = 0; i < 2500 && failures < 5; ++i) {
        Font& font = fonts[rng() % fonts.size()];
        if (rng() % 4 == 0) {
            // Settings change now and then, as a program would change them (each flushes caches).
            TTF_SetFontStyle(font.font, kStyles[rng() % 7]);
            TTF_SetFontOutline(font.font, rng() % 5 == 0 ? 1 + rng() % 2 : 0);
            TTF_SetFontHinting(font.font, static_cast<int>(rng() % 4));
            TTF_SetFontKerning(font.font, static_cast<int>(rng() % 3 != 0));
            // The setters above act on the TTF_Font and bypass the drawer, which has to be told
            // that what it kept may belong to the old settings.
            font.drawer->invalidate();
        }
        std::vector<Uint16> text(1 + rng() % 20);
        for (Uint16& c : text) c = randomChar(rng);
        const Format& fmt = kFormats[i % 3 == 0 ? rng() % 6 : 0];
        int w = 40 + static_cast<int>(rng() % 300), h = 10 + static_cast<int>(rng() % 60);
        SDL_Surface* ref = randomSurface(rng, fmt, w, h);
        ASSERT_NE(nullptr, ref);
        if (rng() % 3 == 0) {
            // The rectangle may be empty, when nothing may be drawn, or reach past the surface,
            // when SDL cuts it to the edges.
            SDL_Rect clip = {Sint16(rng() % w), Sint16(rng() % h), Uint16(rng() % w), Uint16(rng() % h)};
            SDL_SetClipRect(ref, &clip);
        }
        // Cloned after the clip is set, so both sides clip alike.
        SDL_Surface* mine = clone(ref);
        SDL_Color fg = {Uint8(rng()), Uint8(rng()), Uint8(rng()), 0};
        if (rng() % 8 == 0) fg = {255, 255, 255, 0};
        // Texts may start left of or above the surface, or beyond its right or bottom edge, so
        // some are cut and some miss it altogether.
        int x = std::uniform_int_distribution<int>(-120, w + 10)(rng);
        int y = std::uniform_int_distribution<int>(-40, h + 5)(rng);

        std::vector<Uint16> z(text);
        // SDL_ttf reads up to a zero, so it gets this terminated copy; the drawer gets the
        // original and its length.
        z.push_back(0);
        // Printed before anything is drawn, so that after a crash the last line names the case.
        if (getenv("TEXTDRAW_TRACE")) {
            fprintf(stderr, "case %d size %d style %d outline %d at %d,%d:", i, TTF_FontHeight(font.font),
                    TTF_GetFontStyle(font.font), TTF_GetFontOutline(font.font), x, y);
            for (Uint16 c : text) fprintf(stderr, " %04x", c);
            fprintf(stderr, "\n");
        }
        // SDL_ttf would write outside its own surface for such text: drawing must still work.
        bool overrun = font.drawer->overrunsSdlTtf(text.data(), text.size());
        // SDL_ttf also returns null for text of zero width, such as a lone byte-order mark. Then
        // ref stays as it was, and the comparison below demands that the drawer changed nothing
        // either.
        SDL_Surface* t = overrun ? nullptr : TTF_RenderUNICODE_Blended(font.font, z.data(), fg);
        if (overrun) ++overruns;
        if (t != nullptr) {
            // The composed text itself, before any blit.
            SDL_Surface* own = font.drawer->renderBlended(text.data(), text.size(), fg);
            ASSERT_NE(nullptr, own) << SDL_GetError();
            // Checked apart from the blit, so a wrongly composed text can be told from a wrong
            // blend onto the destination.
            EXPECT_TRUE(own->w == t->w && own->h == t->h && own->pitch == t->pitch &&
                        std::memcmp(own->pixels, t->pixels, static_cast<size_t>(t->pitch) * t->h) == 0)
                << "composed text differs, case " << i << ": " << describe(text, font.font) << [&] {
                       if (own->w != t->w || own->h != t->h) return std::string(" (size)");
                       size_t at = 0;
                       while (static_cast<Uint8*>(own->pixels)[at] == static_cast<Uint8*>(t->pixels)[at]) ++at;
                       // Dividing by 4 turns the byte offset into a pixel index. With a pitch of
                       // 400, offset 4102 is row 10, byte 102, so pixel 25,10.
                       Uint32 a = static_cast<Uint32*>(own->pixels)[at / 4], b = static_cast<Uint32*>(t->pixels)[at / 4];
                       char m[96];
                       snprintf(m, sizeof m, " at %zu,%zu: %08x here, %08x from SDL_ttf", (at % t->pitch) / 4,
                                at / t->pitch, a, b);
                       return std::string(m);
                   }();
            SDL_FreeSurface(own);
            SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
            SDL_BlitSurface(t, nullptr, ref, &at);
            SDL_FreeSurface(t);
            ++drawn;
        }
        // Must succeed for overrunning and zero-width texts as well, not just for those SDL_ttf
        // rendered.
        ASSERT_EQ(0, font.drawer->draw(text.data(), text.size(), fg, mine, x, y)) << SDL_GetError();
        if (!font.drawer->lastDrawBySdl()) ++composed;
        if (overrun) {
            // Nothing to compare with; drawing stayed inside the destination (checked by the sanitizers).
        } else if (std::memcmp(ref->pixels, mine->pixels, static_cast<size_t>(ref->pitch) * ref->h) != 0) {
            // memcmp has just found a difference, so this scan stops inside the surface.
            size_t at = 0;
            while (static_cast<Uint8*>(ref->pixels)[at] == static_cast<Uint8*>(mine->pixels)[at]) ++at;
            ++failures;
            std::string chars;
            for (Uint16 c : text) {
                char b[8];
                snprintf(b, sizeof b, "%04x ", c);
                chars += b;
            }
            // The column is divided by the format's own pixel size: at 24 bits with a pitch of
            // 300, offset 605 is row 2, byte 5, so pixel 1,2.
            ADD_FAILURE() << "case " << i << ": text " << chars << "size " << TTF_FontHeight(font.font)
                          << " style " << TTF_GetFontStyle(font.font) << " outline "
                          << TTF_GetFontOutline(font.font) << " kerning " << TTF_GetFontKerning(font.font)
                          << " at " << x << "," << y << " on " << fmt.bpp << "-bit " << w << "x" << h << ", first difference at pixel "
                          << (at % ref->pitch) / ref->format->BytesPerPixel << "," << at / ref->pitch;
        }
        SDL_FreeSurface(ref);
        SDL_FreeSurface(mine);
    }
    // These floors stop the test from passing without testing: if all texts were reported as
    // overruns, for instance, nothing would be compared. Stopping early after five failures trips
    // them too.
    EXPECT_GT(drawn, 2000);
    EXPECT_GT(composed, 1800) << "most texts must take the composing path";
    EXPECT_GT(overruns, 0) << "no text that SDL_ttf cannot render was tried";
    for (Font& f : fonts) {
        delete f.drawer;
        TTF_CloseFont(f.font);
    }
}

// The two outcomes differ in the return value, 0 for nothing to draw and -1 for a refusal, but
// both must leave the destination's bytes untouched.
TEST_F(TextDrawTest, TextOfZeroWidthDrawsNothingAndTooWideTextIsRefused) {
    TTF_Font* f = TTF_OpenFont(kFont.c_str(), 12);
    ASSERT_NE(nullptr, f);
    TextDrawer d(f);
    std::mt19937 rng(7);
    SDL_Surface* s = randomSurface(rng, kFormats[0], 64, 32);
    SDL_Surface* before = clone(s);
    const Uint16 bom[] = {0xFEFF};
    EXPECT_EQ(0, d.draw(bom, 1, {255, 0, 0, 0}, s, 0, 0));
    EXPECT_EQ(0, std::memcmp(before->pixels, s->pixels, static_cast<size_t>(s->pitch) * s->h));
    std::vector<Uint16> wide(3000, 'W');
    EXPECT_EQ(-1, d.draw(wide.data(), wide.size(), {255, 0, 0, 0}, s, 0, 0));
    EXPECT_EQ(0, std::memcmp(before->pixels, s->pixels, static_cast<size_t>(s->pitch) * s->h));
    SDL_FreeSurface(s);
    SDL_FreeSurface(before);
    TTF_CloseFont(f);
}

// A text is measured from its metrics before any glyph is rendered: one too
// wide keeps nothing (6,000 distinct glyphs at 1024 points were rendered and
// kept, 3 GB, before the width was checked). And a font keeps at most its
// budget of glyphs between texts, however many distinct ones it draws.
TEST_F(TextDrawTest, GlyphsAreKeptOnlyForTextThatFitsAndWithinABudget) {
    TTF_Font* f = TTF_OpenFont(kFont.c_str(), 1024);
    ASSERT_NE(nullptr, f);
    TextDrawer d(f);
    std::mt19937 rng(11);
    SDL_Surface* s = randomSurface(rng, kFormats[0], 64, 32);
    std::vector<Uint16> wide;
    // 26 letters and 180 further characters, all different, so a glyph rendered before the refusal
    // would show in the count.
    for (Uint16 c = 0x41; c < 0x41 + 26; ++c) wide.push_back(c);
    for (Uint16 c = 0x100; c < 0x100 + 180; ++c) wide.push_back(c);
    EXPECT_EQ(-1, d.draw(wide.data(), wide.size(), {255, 0, 0, 0}, s, 0, 0));
    EXPECT_EQ(0u, d.cachedGlyphs()) << "glyphs rendered for text that was refused";
    // The other way in must refuse the same text, again without keeping a glyph.
    EXPECT_EQ(nullptr, d.renderBlended(wide.data(), wide.size(), {255, 0, 0, 0}));
    EXPECT_EQ(0u, d.cachedGlyphs());
    // 400 distinct glyphs, 8 a text: each text fits, the cache does not grow without bound.
    size_t most = 0;
    for (int t = 0; t < 50; ++t) {
        Uint16 text[8];
        // Consecutive texts share no character: t = 0 covers 0x100 to 0x107, t = 1 starts at
        // 0x108, and the last ends at 0x28f.
        for (int k = 0; k < 8; ++k) text[k] = static_cast<Uint16>(0x100 + t * 8 + k);
        EXPECT_EQ(0, d.draw(text, 8, {255, 0, 0, 0}, s, 0, 0)) << SDL_GetError();
        // The peak is what counts; a look at the end alone would miss a cache that had grown large
        // and was then emptied.
        most = std::max(most, d.cachedGlyphs());
    }
    // Half of the 400 characters drawn, so a cache that kept a glyph for each of them would fail.
    EXPECT_LT(most, 200u) << "glyphs kept at once";
    SDL_FreeSurface(s);
    TTF_CloseFont(f);
}

}  // namespace
