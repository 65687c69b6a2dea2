// Blended TrueType text drawn straight onto a surface, without making a
// surface per call: each glyph's coverage is rendered by SDL_ttf once and
// kept, a string's coverage is composed from those in a reused buffer the
// way SDL_ttf composes its own text surface, and the covered pixels are
// blended into the destination with the arithmetic of SDL's per-pixel-alpha
// blit. The result equals blitting SDL_ttf's TTF_RenderUNICODE_Blended
// surface at (x, y) (tests/native/TextDrawTest.cpp holds it to that).
// No JNI and no handles here; one drawer per font, not thread-safe by itself.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TextDrawer {
public:
    explicit TextDrawer(TTF_Font* font);
    ~TextDrawer();
    TextDrawer(const TextDrawer&) = delete;
    TextDrawer& operator=(const TextDrawer&) = delete;

    // Opens the font file a second time through FreeType for the glyph
    // indexes that kerning pairs are looked up by (SDL_ttf keeps them to
    // itself). Without it, text is laid out without kerning. False when
    // FreeType cannot open the file.
    bool openIndex(const char* path, long faceIndex);

    // Forget every cached glyph: call after the font's style, outline or
    // hinting changed.
    void invalidate();

    // Draws text (n UTF-16 units, no terminator needed, no U+0000) at (x, y).
    // Returns 0 (also for text of zero width: nothing drawn), or -1 with
    // SDL's error set when SDL_ttf cannot render a glyph or the text is wider
    // than maxWidth.
    int draw(const Uint16* text, size_t n, SDL_Color fg, SDL_Surface* dst, int x, int y);

    // True when SDL_ttf's own renderers would write outside the text surface
    // they allocate for this text (SDL_ttf 2.0.11 places a glyph left of the
    // text's first column without a bound when a zero-width mark comes first,
    // and so writes before the surface's memory when the glyph reaches the
    // top row). Such text must never reach TTF_Render*. False also when the
    // text cannot be laid out (SDL's error set) or has zero width.
    bool overrunsSdlTtf(const Uint16* text, size_t n);

    // The surface TTF_RenderUNICODE_Blended makes for text, composed here
    // (pixel for pixel the same, but with nothing written outside it); null
    // with SDL's error set when SDL_ttf cannot lay the text out or it has
    // zero width.
    SDL_Surface* renderBlended(const Uint16* text, size_t n, SDL_Color fg);

    // The text's size as SDL_ttf's TTF_SizeUNICODE gives it, from the cache.
    int size(const Uint16* text, size_t n, int* w, int* h);

    static constexpr int maxWidth = 16383;

    // Whether the last draw blitted SDL_ttf's own text (outlines, and glyphs
    // taller than their own text) instead of composing it (for tests).
    bool lastDrawBySdl() const { return needSdl_ && !overrun_; }

    // Glyph stamps kept (for tests).
    size_t cachedGlyphs() const { return count_; }

private:
    struct Glyph;
    const Glyph* glyph(Uint16 ch);
    bool layout(const Uint16* text, size_t n, int* w, int* h);
    bool composeLaidOut(int w, int h);
    void loadLines();
    int kerningOf(unsigned left, unsigned right);

    TTF_Font* font_;
    void* face_ = nullptr;  // FT_Face, for glyph indexes
    std::vector<Uint16> terminated_;
    std::vector<std::unique_ptr<Glyph[]>> pages_;  // 256 pages of 256 glyphs, made on demand
    size_t count_ = 0;
    bool linesKnown_ = false;
    std::vector<int> lineRows_;  // rows the underline / strikethrough fill, as SDL_ttf draws them
    // Per-draw scratch, reused.
    struct Placed {
        const Glyph* g;
        int x;    // where the glyph's stamp column 0 lands
        int pen;  // SDL_ttf's pen for this glyph
    };
    std::unordered_map<uint64_t, int> kerning_;  // glyph index pair -> pixels
    std::vector<Placed> placed_;
    bool overrun_ = false;
    bool needSdl_ = false;
    bool disjoint_ = false;
    std::vector<Uint8> cover_;
    SDL_Surface* argb_ = nullptr;  // for destinations blended by SDL itself
};
