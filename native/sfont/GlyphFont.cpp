/*
 * Draws lines of text from a strip image of glyphs. The constructor turns the strip's marker runs
 * into a box and an advance for each byte value. At a draw, copyFor finds or makes a copy of the
 * strip in the target's pixel format, cut down to the glyphs' ink with bit masks for its rows, and
 * drawRowsInside or drawClipped hands it to the kernel in batches of spans. Where no copy can
 * serve, PutString2 draws under the lock. Copies are published through an atomic count and stay
 * until the destructor, so a draw that finds its copy takes no lock.
 */
#include "sfont/GlyphFont.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "sfont/GlyphKernels.h"
#include "video/SurfaceUtil.h"

namespace {

// SDL_Rect keeps x and y as signed 16-bit numbers, so 32767 passes and 32768 does not.
inline bool fitsRect(long v) { return v >= -32768 && v <= 32767; }

// Where the fast path may write itself what SDL's blit would.
bool targetTakesCopies(const SDL_Surface* t, const SDL_Surface* strip) {
    // The kernel writes straight into t->pixels, so the target has to be unlocked software memory
    // other than the strip. Palette targets are left out because copyFor tells formats apart by
    // depth and masks alone, which cannot distinguish two palettes.
    return t != strip && t->pixels != nullptr && !t->locked && t->offset == 0 &&
           !(t->flags & (SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_RLEACCEL)) && t->format != nullptr &&
           t->format->palette == nullptr && t->format->BytesPerPixel >= 2 && t->format->BytesPerPixel <= 4;
}

constexpr Uint32 kStripFlags = SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCELOK | SDL_RLEACCEL;

}  // namespace

// Copies info but not the image behind it, which must outlive this object. A given sdlLock lets
// the caller share one lock with other users of SDL; otherwise the object locks on its own mutex.
GlyphFont::GlyphFont(const FontInfo& info, std::mutex* sdlLock) : info_(info), lock_(sdlLock ? sdlLock : &ownLock_) {
    const FontInfo* f = &info_;
    auto runStart = [f](int n) { return f->marker_edges[2 * n]; };
    auto runEnd = [f](int n) { return f->marker_edges[2 * n + 1]; };
    for (int c = 0; c < 256; c++) {
        Glyph g{0, 0, 0, false};
        int adv = 0;
        int k = c < 33 ? -1 : c - 33;
        // Glyph k lies between marker runs k and k + 1, so the last run only closes a glyph. Runs
        // with edges 0, 4 and 20, 26 give '!' srcX 2, w 23 - 2 = 21, overhang 4 and advance 20 - 4
        // = 16: the box reaches into the markers, the pen moves by the gap alone. Bytes without a
        // glyph draw nothing and, except for the space, do not move the pen.
        if (k >= 0 && k + 1 < f->runs) {
            int s0 = runStart(k), e0 = runEnd(k), s1 = runStart(k + 1), e1 = runEnd(k + 1);
            g.srcX = static_cast<Sint16>((s0 + e0) / 2);
            g.w = static_cast<Uint16>((s1 + e1) / 2 - (s0 + e0) / 2);
            g.overhang = e0 - s0;
            g.drawn = true;
            adv = s1 - e0;
        }
        // A space moves the pen as far as '!' does, or not at all with fewer than two runs.
        if (c == ' ') adv = f->runs >= 2 ? runStart(1) - runEnd(0) : 0;
        glyph_[c] = g;
        advance_[c] = adv;
    }
    SDL_Surface* image = info_.image;
    stripW_ = image ? image->w : 0;
    stripH_ = image ? image->h : 0;
    stripFlags_ = image ? image->flags & kStripFlags : 0;
    stripKey_ = image && image->format ? image->format->colorkey : 0;
    stripAlpha_ = image && image->format ? image->format->alpha : 0;
}

// No draw may still be running, since draws use the copies without holding the lock. Slots that
// were never filled must be null, which delete ignores.
GlyphFont::~GlyphFont() {
    for (Copy* c : copy_) delete c;
}

// Sums the same advances by which the draws move their pen, so overhang and ink beyond the last
// advance are not counted.
int GlyphFont::textWidth(const unsigned char* text, size_t n) const {
    unsigned width = 0;  // wraps as the engine's int sum does, without undefined behaviour
    for (size_t i = 0; i < n; i++) width += static_cast<unsigned>(advance_[text[i]]);
    return static_cast<int>(width);
}

// The copies hold the strip as it looked with its first key, alpha and flags. Once one of these
// differs, or the strip is locked, draw goes to PutString2. Changed pixels are not noticed here,
// so the strip's pixels must stay as they are.
bool GlyphFont::stripUnchanged() const {
    const SDL_Surface* s = info_.image;
    return !s->locked && (s->flags & kStripFlags) == stripFlags_ && s->format->colorkey == stripKey_ &&
           s->format->alpha == stripAlpha_;
}

// Runs with the lock held, called from copyFor. A null result sends the draw to PutString2, and is
// not remembered: the next draw on that format tries again.
GlyphFont::Copy* GlyphFont::makeCopy(const SDL_PixelFormat* f) {
    // SDL's keyed blit of the strip onto a target of all zero bits and onto
    // one of all one bits: where the two agree SDL wrote that value, where
    // they differ it wrote nothing.
    const int w = stripW_, h = stripH_;
    // Row 0 is left out of the blits below, so a strip of one row has nothing to copy.
    if (w <= 0 || h <= 1) return nullptr;
    SDL_Surface* zeros = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                              f->Amask);
    SDL_Surface* ones = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                             f->Amask);
    Copy* copy = nullptr;
    // SDL derives the bytes per pixel from the depth, so a format of 24 bits kept in 4 bytes would
    // get 3-byte surfaces here, and the reads below, which step by f's size, would go wrong.
    if (zeros != nullptr && ones != nullptr && zeros->format->BytesPerPixel == f->BytesPerPixel) {
        std::memset(zeros->pixels, 0x00, static_cast<size_t>(zeros->pitch) * h);
        std::memset(ones->pixels, 0xFF, static_cast<size_t>(ones->pitch) * h);
        SDL_Rect sr = {0, 1, static_cast<Uint16>(w), static_cast<Uint16>(h - 1)};
        // SDL_UpperBlit writes the clipped size back into the destination rectangle, so each blit
        // gets its own pair.
        SDL_Rect d1 = {0, 1, 0, 0}, d2 = d1, sr2 = sr;
        if (SDL_UpperBlit(info_.image, &sr, zeros, &d1) == 0 && SDL_UpperBlit(info_.image, &sr2, ones, &d2) == 0) {
            const int bytes = f->BytesPerPixel;
            copy = new Copy{f->BitsPerPixel, f->BytesPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask, 0,
                            w * bytes, {}, {}, {}, {}, {}, {}, {}, 0, 0, 0, false};
            // The copy's rows are packed at w * bytes, while SDL may pad the rows of its surfaces;
            // each buffer must be walked with its own pitch.
            copy->pixels.assign(static_cast<size_t>(copy->pitch) * h, 0);
            std::vector<Uint32> drawn;
            std::vector<bool> opaque(static_cast<size_t>(w) * h, false);
            for (int y = 1; y < h; y++) {
                const Uint8* a = static_cast<const Uint8*>(zeros->pixels) + static_cast<size_t>(y) * zeros->pitch;
                const Uint8* b = static_cast<const Uint8*>(ones->pixels) + static_cast<size_t>(y) * ones->pitch;
                for (int x = 0; x < w; x++) {
                    Uint32 va = readPixel(a + x * bytes, bytes), vb = readPixel(b + x * bytes, bytes);
                    if (va != vb) continue;
                    opaque[static_cast<size_t>(y) * w + x] = true;
                    drawn.push_back(va);
                    writePixel(copy->pixels.data() + static_cast<size_t>(y) * copy->pitch + x * bytes, bytes, va);
                }
            }
            // A marker value that no drawn pixel has.
            std::sort(drawn.begin(), drawn.end());
            drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
            // The largest value a pixel of this size can hold: 0xFFFF for 2 bytes. Four bytes are
            // handled apart because shifting a 32-bit value by 32 is undefined.
            const Uint32 all = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
            Uint32 none = 0x00FF00FFu & all;
            size_t tries = 0;
            // Among one more candidates than there are distinct drawn values, one must be free
            // unless the format has no value left. With 0x00FF and 0x0100 drawn on a 2-byte
            // format, the search stops at 0x0101.
            while (std::binary_search(drawn.begin(), drawn.end(), none) && tries++ <= drawn.size()) {
                none = (none + 1) & all;
            }
            if (std::binary_search(drawn.begin(), drawn.end(), none)) {
                delete copy;  // every value is drawn somewhere: SDL draws this format
                copy = nullptr;
            } else {
                // Every pixel SDL left alone gets the marker, row 0 included, so from here on a
                // comparison with none tells ink from background. Both calls below rely on that,
                // and packGlyphs needs the ink boxes that findInk stores.
                copy->none = none;
                for (int y = 0; y < h; y++) {
                    for (int x = 0; x < w; x++) {
                        if (!opaque[static_cast<size_t>(y) * w + x])
                            writePixel(copy->pixels.data() + static_cast<size_t>(y) * copy->pitch + x * bytes, bytes,
                                       none);
                    }
                }
                findInk(copy);
                packGlyphs(copy);
            }
        }
    }
    if (zeros) SDL_FreeSurface(zeros);
    if (ones) SDL_FreeSurface(ones);
    return copy;
}

// Shrinks each glyph's box to the smallest rectangle holding its drawn pixels, with x counted from
// srcX and y from strip row 1. For srcX 10 and ink in columns 12 to 17 and rows 3 to 8, the result
// is x 2, y 2, w 6, h 6.
void GlyphFont::findInk(Copy* copy) const {
    const int bytes = copy->bytes;
    for (int c = 0; c < 256; c++) {
        const Glyph& g = glyph_[c];
        Ink ink{0, 0, 0, 0};
        if (g.drawn) {
            // The box as the draw cuts it to the strip.
            const int x0 = std::max(0, static_cast<int>(g.srcX));
            const int x1 = std::min(stripW_, static_cast<int>(g.srcX) + g.w);
            // The bounds start crossed over, so a box without a drawn pixel keeps left at or past
            // right and its ink stays empty, with w 0, which the draws skip.
            int left = x1, right = x0, top = stripH_, bottom = 1;
            for (int y = 1; y < stripH_; y++) {
                const Uint8* row = copy->pixels.data() + static_cast<size_t>(y) * copy->pitch;
                for (int x = x0; x < x1; x++) {
                    if (readPixel(row + x * bytes, bytes) == copy->none) continue;
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
            if (left < right) {
                ink = {static_cast<Uint16>(left - g.srcX), static_cast<Uint16>(top - 1),
                       static_cast<Uint16>(right - left), static_cast<Uint16>(bottom - top)};
            }
        }
        copy->ink[c] = ink;
    }
}

// Lays the ink of all glyphs end to end without gaps between rows, and gives each row one 64-bit
// mask per 64 columns. The sizes are summed first so that the buffers never grow while to and mask
// point into them.
void GlyphFont::packGlyphs(Copy* copy) const {
    const int bytes = copy->bytes;
    size_t pixels = 0, masks = 0;
    for (const Ink& ink : copy->ink) {
        pixels += static_cast<size_t>(ink.w) * ink.h * bytes;
        masks += static_cast<size_t>((ink.w + 63) / 64) * ink.h;
    }
    copy->packed.assign(pixels + kGlyphRowPadding, 0);
    copy->masks.assign(masks, 0);
    Uint8* to = copy->packed.data();
    Uint64* mask = copy->masks.data();
    for (int c = 0; c < 256; c++) {
        const Ink& ink = copy->ink[c];
        copy->pixelAt[c] = static_cast<Uint32>(to - copy->packed.data());
        copy->maskAt[c] = static_cast<Uint32>(mask - copy->masks.data());
        const int left = glyph_[c].srcX + ink.x;
        for (int y = 0; y < ink.h; y++) {
            const Uint8* row = copy->pixels.data() + static_cast<size_t>(1 + ink.y + y) * copy->pitch + left * bytes;
            std::memcpy(to, row, static_cast<size_t>(ink.w) * bytes);
            to += static_cast<size_t>(ink.w) * bytes;
        }
        // Masks are stored part by part, not row by row: ink of 70 by 10 has ten masks for columns
        // 0 to 63, then ten whose bits 0 to 5 stand for columns 64 to 69. The draws step through
        // them in this order.
        for (int part = 0; part < ink.w; part += 64) {
            const int end = std::min<int>(ink.w, part + 64);
            for (int y = 0; y < ink.h; y++, mask++) {
                const Uint8* row = copy->pixels.data() + static_cast<size_t>(1 + ink.y + y) * copy->pitch + left * bytes;
                for (int x = part; x < end; x++) {
                    if (readPixel(row + x * bytes, bytes) != copy->none) *mask |= Uint64{1} << (x - part);
                }
            }
        }
    }
    // Swapping with an empty vector gives the memory back, which clear would not do. Only packed
    // and masks serve the draws afterwards.
    std::vector<Uint8>().swap(copy->pixels);

    copy->narrow = true;
    copy->minPen = 1;
    copy->rowsTop = INT_MAX;
    copy->rowsBottom = INT_MIN;
    for (int c = 0; c < 256; c++) {
        const Ink& ink = copy->ink[c];
        const Glyph& g = glyph_[c];
        // A pen past half the overhang puts the box at pen - overhang / 2.0
        // cut toward zero: one column further left when the overhang is odd.
        copy->lead[c] = ink.x - g.overhang / 2 - (g.overhang & 1);
        if (ink.w == 0) continue;
        copy->narrow = copy->narrow && ink.w <= 64;
        // From this pen on, lead gives the right column for every inked glyph. With overhang 5 the
        // limit is 3: pen 3 gives 0.5, cut to 0, and 3 - 2 - 1 is 0 too. Pen 2 gives -0.5, also
        // cut to 0, but lead would say -1.
        copy->minPen = std::max(copy->minPen, 1 + g.overhang / 2);
        copy->rowsTop = std::min<int>(copy->rowsTop, ink.y);
        copy->rowsBottom = std::max<int>(copy->rowsBottom, ink.y + ink.h);
    }
}

// The quick path: one test of the rows for the whole line, then only columns are clipped. False
// means nothing was drawn and the caller must use drawClipped; true means the whole line has been
// dealt with, even if its tail went to drawClipped from here.
bool GlyphFont::drawRowsInside(const Copy* copy, SDL_Surface* target, int x, int y, const unsigned char* text,
                               size_t n) {
    const long clipX0 = target->clip_rect.x, clipX1 = clipX0 + target->clip_rect.w;
    const long clipY0 = target->clip_rect.y, clipY1 = clipY0 + target->clip_rect.h;
    // Pens from minPen on, every column inside SDL's rectangles, all rows
    // of every glyph inside the clip rectangle.
    if (!copy->narrow || copy->rowsTop > copy->rowsBottom || x < copy->minPen || clipX1 > 32767 || !fitsRect(y) ||
        y + copy->rowsTop < clipY0 || y + copy->rowsBottom > clipY1)
        return false;
    const int bytes = copy->bytes;
    const int tpitch = target->pitch;
    const Uint8* glyphs = copy->packed.data();
    const Uint64* masks = copy->masks.data();
    // y may be negative when the ink starts lower in its box, so the row offset has to be computed
    // with a signed type.
    Uint8* row = static_cast<Uint8*>(target->pixels) + static_cast<ptrdiff_t>(y) * tpitch;
    const GlyphDrawFn kernel = glyphKernel();
    constexpr int kBatch = 64;
    GlyphSpan spans[kBatch];
    int count = 0;
    long pen = x;
    size_t i = 0;
    for (; i < n && pen >= copy->minPen && pen <= 32767; i++) {
        const unsigned char c = text[i];
        const Ink& ink = copy->ink[c];
        if (ink.w != 0) {
            const long x0 = pen + copy->lead[c], x1 = x0 + ink.w;
            const Uint8* from = glyphs + copy->pixelAt[c];
            Uint8* to = row + static_cast<ptrdiff_t>(ink.y) * tpitch;
            if (x0 >= clipX0 && x1 <= clipX1) {
                spans[count++] = {from, ink.w * bytes, to + x0 * bytes, masks + copy->maskAt[c], 0, ink.w, ink.h};
            } else {
                // Cutting on the left moves the pixel pointers but not the mask pointer, so the
                // span also carries the first mask bit to use. Ink at column 98 with the clip
                // starting at 100 skips 2 pixels and starts at bit 2.
                const long l = std::max(x0, clipX0), r = std::min(x1, clipX1);
                if (l < r)
                    spans[count++] = {from + (l - x0) * bytes, ink.w * bytes, to + l * bytes,
                                      masks + copy->maskAt[c], static_cast<int>(l - x0), static_cast<int>(r - l),
                                      ink.h};
            }
            if (count == kBatch) {
                kernel(spans, count, tpitch, bytes, copy->none);
                count = 0;
            }
        }
        pen += advance_[c];
    }
    if (count > 0) kernel(spans, count, tpitch, bytes, copy->none);
    // A pen that went back before minPen or past SDL's columns: the rest
    // the general way.
    if (i < n) drawClipped(copy, target, static_cast<int>(pen), y, text + i, n - i);
    return true;
}

// Returns the copy for the target's exact pixel layout, making it on first use, or null when none
// can be made or all kMaxCopies slots are taken.
const GlyphFont::Copy* GlyphFont::copyFor(const SDL_Surface* target) {
    const SDL_PixelFormat* f = target->format;
    auto matches = [f](const Copy* c) {
        return c->bits == f->BitsPerPixel && c->bytes == f->BytesPerPixel && c->r == f->Rmask && c->g == f->Gmask &&
               c->b == f->Bmask && c->a == f->Amask;
    };
    // The acquire pairs with the release store below: a thread that sees the new count also sees
    // the filled slot and the finished copy.
    int n = count_.load(std::memory_order_acquire);
    for (int i = 0; i < n; i++) {
        if (matches(copy_[i])) return copy_[i];
    }
    std::lock_guard<std::mutex> hold(*lock_);
    // Another thread may have added this format while we waited for the lock, so the list is
    // searched again before a copy is made.
    n = count_.load(std::memory_order_relaxed);
    for (int i = 0; i < n; i++) {
        if (matches(copy_[i])) return copy_[i];
    }
    if (n == kMaxCopies) return nullptr;
    Copy* c = makeCopy(f);
    if (c == nullptr) return nullptr;
    // The slot must be filled before the count is raised, or a reader without the lock could pick
    // up an empty slot.
    copy_[n] = c;
    count_.store(n + 1, std::memory_order_release);
    return c;
}

// PutString2 gets the pointer without a length, so it has to find the end of the text itself. The
// lock keeps it apart from makeCopy, which blits from the same strip.
void GlyphFont::drawFallback(SDL_Surface* target, int x, int y, const unsigned char* text, size_t) {
    std::lock_guard<std::mutex> hold(*lock_);
    PutString2(target, &info_, x, y, reinterpret_cast<const char*>(text));
}

void GlyphFont::draw(SDL_Surface* target, int x, int y, const unsigned char* text, size_t n) {
    if (target == nullptr || info_.image == nullptr || text == nullptr) return;
    const Copy* copy = nullptr;
    if (stripUnchanged() && targetTakesCopies(target, info_.image)) copy = copyFor(target);
    if (copy == nullptr) return drawFallback(target, x, y, text, n);
    // Most lines lie inside the clip rectangle from top to bottom.
    if (!drawRowsInside(copy, target, x, y, text, n)) drawClipped(copy, target, x, y, text, n);
}

void GlyphFont::drawClipped(const Copy* copy, SDL_Surface* target, int x, int y, const unsigned char* text,
                            size_t n) {
    const int bytes = copy->bytes;
    const Uint8* glyphs = copy->packed.data();
    Uint8* pixels = static_cast<Uint8*>(target->pixels);
    const int tpitch = target->pitch;
    // SDL's blit of a box cuts it to the strip (boxes lie inside it) and
    // to the clip rectangle: the ink, a part of the box, is cut the same way.
    const long clipX0 = target->clip_rect.x, clipX1 = clipX0 + target->clip_rect.w;
    const long clipY0 = target->clip_rect.y, clipY1 = clipY0 + target->clip_rect.h;
    if (!fitsRect(y)) return;  // SDL's rectangles cannot hold the row: nothing is drawn
    // Glyphs go to the kernel in batches, each cut to the clip rectangle.
    const GlyphDrawFn kernel = glyphKernel();
    constexpr int kBatch = 64;
    GlyphSpan spans[kBatch];
    int count = 0;
    long pen = x;
    for (size_t i = 0; i < n; i++) {
        const unsigned char c = text[i];
        const Ink& ink = copy->ink[c];
        if (ink.w != 0) {
            const Glyph& g = glyph_[c];
            // pen - overhang / 2.0, cut toward zero.
            const long t = pen - g.overhang / 2;
            // With overhang 5, pen 20 gives t 18 and column 17, as 17.5 is cut; pen 2 gives t 0
            // and stays at 0, as -0.5 is cut upwards.
            const long dx = (g.overhang & 1) && t >= 1 ? t - 1 : t;
            const long ix = dx + ink.x, iy = static_cast<long>(y) + ink.y;
            const long y0 = std::max(iy, clipY0), y1 = std::min(iy + ink.h, clipY1);
            const int rowBytes = ink.w * bytes;
            const Uint8* from = glyphs + copy->pixelAt[c];
            const Uint64* masks = copy->masks.data() + copy->maskAt[c];
            // Each 64 columns of the ink have masks of their own.
            for (int part = 0; fitsRect(dx) && y0 < y1 && part < ink.w; part += 64) {
                // For ink of 70 columns at 100 and a clip ending at 166, the second part starts at
                // 164 and draws 2 of its 6 columns.
                const long px = ix + part;
                const long x0 = std::max(px, clipX0), x1 = std::min(px + std::min(64, ink.w - part), clipX1);
                if (x0 < x1) {
                    spans[count++] = {from + static_cast<size_t>(y0 - iy) * rowBytes +
                                          static_cast<size_t>(part + (x0 - px)) * bytes,
                                      rowBytes,
                                      pixels + static_cast<size_t>(y0) * tpitch + static_cast<size_t>(x0) * bytes,
                                      masks + (y0 - iy), static_cast<int>(x0 - px), static_cast<int>(x1 - x0),
                                      static_cast<int>(y1 - y0)};
                    if (count == kBatch) {
                        kernel(spans, count, tpitch, bytes, copy->none);
                        count = 0;
                    }
                }
                // Steps over the full ink height, not the clipped one, because the masks of a part
                // cover all its rows.
                masks += ink.h;
            }
        }
        pen += advance_[c];
    }
    if (count > 0) kernel(spans, count, tpitch, bytes, copy->none);
}

void GlyphFont::drawCentred(SDL_Surface* target, int y, const unsigned char* text, size_t n) {
    if (target == nullptr) return;
    // Both halves are cut to whole pixels: text 101 wide on a target of 640 starts at 320 - 50 =
    // 270. Text wider than the target starts left of it and is clipped.
    draw(target, target->w / 2 - textWidth(text, n) / 2, y, text, n);
}
