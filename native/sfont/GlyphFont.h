// The font engine's fast path: a font read once into tables, drawn with the
// library's own glyph kernels instead of one SDL_UpperBlit per glyph.
//
// A GlyphFont is made from an initialised FontInfo. It keeps every byte's
// advance and glyph rectangle, and per target pixel format (made on first
// use for that format) each glyph's ink: the part of its box that SDL's
// keyed blit writes to, those pixels as SDL writes them, and a mask a row of
// which pixels it writes. Drawing cuts each glyph's ink to the clip
// rectangle (once for the whole line when its rows lie inside) and stores
// the masked pixels with one kernel call for the line (GlyphKernels.h),
// comparing nothing; every draw
// equals PutString2 on the same font pixel for pixel, and textWidth equals
// TextWidth2. Draws the fast path cannot make exactly (a locked, palettised
// or hardware target, the strip drawn onto itself, a strip whose key or
// alpha changed since) go through PutString2.
//
// The glyph tables never change after construction; the per-format copies
// are added under a lock and never removed while the font lives, so one
// GlyphFont may be used from several threads at once.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "sfont/SFont.h"

class GlyphFont {
public:
    // info must have been through InitFont2; its image is read here, on the
    // first draw for each format and by the draws that go to SDL. Those SDL
    // calls run under sdlLock (the font's own lock when none is given).
    explicit GlyphFont(const FontInfo& info, std::mutex* sdlLock = nullptr);
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // How far byte c moves the pen.
    int advance(unsigned char c) const { return advance_[c]; }
    const int* advances() const { return advance_; }
    int height() const { return info_.height; }

    // TextWidth2 of the n bytes.
    int textWidth(const unsigned char* text, size_t n) const;

    // PutString2(target, font, x, y, text) for the n bytes (no NUL inside).
    void draw(SDL_Surface* target, int x, int y, const unsigned char* text, size_t n);

    // XCenteredString2 for the n bytes.
    void drawCentred(SDL_Surface* target, int y, const unsigned char* text, size_t n);

    // The engine's record (its image is the strip), for the line input and
    // for the draws that go to SDL.
    const FontInfo& info() const { return info_; }

    // Formats that have a copy (for tests).
    int copies() const { return count_.load(std::memory_order_acquire); }

private:
    struct Glyph {
        Sint16 srcX;   // left edge in the strip, as the engine stores it in an SDL_Rect
        Uint16 w;      // width, likewise
        int overhang;  // run width before the glyph; the pen goes back by half of it
        bool drawn;    // the byte has a glyph
    };
    // The part of a glyph's box that SDL's blit of it writes to, relative to
    // the box's top-left corner (strip row 1); w 0 when it writes nothing.
    // Boxes are the font's whole height, their ink often half of it: the
    // draw copies the ink alone.
    struct Ink {
        Uint16 x, y, w, h;
    };
    struct Copy {
        Uint8 bits, bytes;
        Uint32 r, g, b, a;
        Uint32 none;  // the value that marks "SDL writes nothing here"
        int pitch;
        std::vector<Uint8> pixels;  // the strip; emptied once the glyphs are packed
        Ink ink[256];
        // Each glyph's ink rectangle, rows of ink.w pixels one after the
        // other (a glyph's rows share cache lines), from pixelAt; the
        // kernels' padding after the last.
        std::vector<Uint8> packed;
        Uint32 pixelAt[256];
        // Per glyph, for each 64 columns of its ink (left to right), a mask
        // of each ink row's pixels that SDL writes, from maskAt.
        std::vector<Uint64> masks;
        Uint32 maskAt[256];
        // For lines whose rows lie inside the clip rectangle (drawRowsInside):
        // where each ink begins relative to a pen of at least minPen, the
        // rows every ink lies in relative to the line's top, and whether all
        // ink is at most 64 wide (one mask a row).
        int lead[256];
        int minPen, rowsTop, rowsBottom;
        bool narrow;
    };
    static constexpr int kMaxCopies = 6;

    const Copy* copyFor(const SDL_Surface* target);
    Copy* makeCopy(const SDL_PixelFormat* f);
    void findInk(Copy* copy) const;
    void packGlyphs(Copy* copy) const;
    bool stripUnchanged() const;
    bool drawRowsInside(const Copy* copy, SDL_Surface* target, int x, int y, const unsigned char* text, size_t n);
    void drawClipped(const Copy* copy, SDL_Surface* target, int x, int y, const unsigned char* text, size_t n);
    void drawFallback(SDL_Surface* target, int x, int y, const unsigned char* text, size_t n);

    FontInfo info_;
    int advance_[256];
    Glyph glyph_[256];
    int stripW_, stripH_;
    // What the strip was when the copies were made: a change sends draws to SDL.
    Uint32 stripFlags_, stripKey_;
    Uint8 stripAlpha_;

    std::mutex ownLock_;
    std::mutex* lock_;                      // held while a copy is added or SDL draws
    Copy* copy_[kMaxCopies] = {};           // published with count_
    std::atomic<int> count_{0};
};
