#include "ttf/TextDraw.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kLineStyles = TTF_STYLE_UNDERLINE | TTF_STYLE_STRIKETHROUGH;
constexpr Uint16 kNativeBom = 0xFEFF;  // SDL_ttf skips it (a byte-order mark)

// SDL's per-pixel-alpha blit of an ARGB8888 source onto a destination with
// the same RGB masks: alpha 0 leaves the pixel, 255 copies the colour, any
// other value moves each channel by ((s - d) * a) >> 8 (an arithmetic
// shift); the destination's own alpha byte is kept. The three channels are
// computed at once in 21-bit lanes of one 64-bit word: (s - d + 256) * a
// stays within 1..129794, so no lane borrows from or carries into another.
constexpr uint64_t kLaneOne = (1ull << 42) | (1ull << 21) | 1ull;

inline uint64_t spread(Uint32 v) {
    return (static_cast<uint64_t>(v & 0xff0000) << 26) | (static_cast<uint64_t>(v & 0xff00) << 13) | (v & 0xff);
}

// colour256 = spread(rgb) + 256 in each lane.
inline Uint32 blend(Uint32 d, Uint32 rgb, uint64_t colour256, unsigned a) {
    if (a == 255) return (d & 0xff000000u) | rgb;
    uint64_t D = spread(d);
    uint64_t T = (colour256 - D) * a;
    uint64_t R = D + ((T >> 8) & (0x1ffull * kLaneOne)) - a * kLaneOne;
    return (d & 0xff000000u) | (static_cast<Uint32>(R >> 26) & 0xff0000u) | (static_cast<Uint32>(R >> 13) & 0xff00u) |
           (static_cast<Uint32>(R) & 0xffu);
}

// blend() over a run of pixels with coverage a[0..n). With SSE2, four
// pixels at a time in 16-bit lanes: the low 16 bits of (s - d) * a, shifted
// right by 8 and added to d modulo 256, are d + floor((s - d) * a / 256)
// (SDL's own MMX blitter computes it so); the alpha lane is multiplied by 0
// and opaque coverage takes the colour itself.
inline void blendRun(Uint32* d, const Uint8* a, int n, Uint32 rgb, uint64_t colour256) {
    int c = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(static_cast<int>(rgb));
    const __m128i colourLo = _mm_unpacklo_epi8(colour, zero);
    const __m128i rgbLanes = _mm_set1_epi32(0x00ffffff);
    const __m128i low = _mm_set1_epi16(0x00ff);
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xff));
    for (; c + 4 <= n; c += 4) {
        Uint32 four;
        memcpy(&four, a + c, 4);
        if (four == 0) continue;
        __m128i m = _mm_cvtsi32_si128(static_cast<int>(four));
        m = _mm_unpacklo_epi8(m, m);
        m = _mm_unpacklo_epi16(m, m);  // each pixel's coverage in its four bytes
        m = _mm_and_si128(m, rgbLanes);
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
        __m128i dLo = _mm_unpacklo_epi8(dv, zero), dHi = _mm_unpackhi_epi8(dv, zero);
        __m128i mLo = _mm_unpacklo_epi8(m, zero), mHi = _mm_unpackhi_epi8(m, zero);
        __m128i rLo = _mm_add_epi16(dLo, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(colourLo, dLo), mLo), 8));
        __m128i rHi = _mm_add_epi16(dHi, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(colourLo, dHi), mHi), 8));
        __m128i r = _mm_packus_epi16(_mm_and_si128(rLo, low), _mm_and_si128(rHi, low));
        __m128i full = _mm_cmpeq_epi8(m, opaque);
        r = _mm_or_si128(_mm_and_si128(full, colour), _mm_andnot_si128(full, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), r);
    }
#endif
    for (; c < n; ++c) {
        unsigned v = a[c];
        if (v != 0) d[c] = blend(d[c], rgb, colour256, v);
    }
}

bool sameRgbLayout(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rmask == 0x00ff0000 && f->Gmask == 0x0000ff00 && f->Bmask == 0x000000ff;
}

// One FreeType library for every drawer; FreeType wants faces made and
// dropped one at a time per library.
std::mutex gFtLock;
FT_Library gFt = nullptr;

}  // namespace

struct TextDrawer::Glyph {
    bool loaded = false;
    bool ok = false;
    unsigned index = 0;
    int minx = 0, maxy = 0, advance = 0;
    int ox = 0;                  // column of the stamp's column 0 relative to the pen
    int bx = 0, by = 0, bw = 0, bh = 0;  // box of the covered pixels in SDL_ttf's single-glyph text
    int h1 = 0;              // that text's height
    bool cutBottom = false;  // its last row is covered: taller text may show rows it lacks
    std::vector<Uint8> alpha;    // bw * bh coverage values
};

TextDrawer::TextDrawer(TTF_Font* font) : font_(font) { pages_.resize(256); }

TextDrawer::~TextDrawer() {
    if (argb_ != nullptr) SDL_FreeSurface(argb_);
    if (face_ != nullptr) {
        std::lock_guard<std::mutex> lock(gFtLock);
        FT_Done_Face(static_cast<FT_Face>(face_));
    }
}

bool TextDrawer::openIndex(const char* path, long faceIndex) {
    std::lock_guard<std::mutex> lock(gFtLock);
    if (gFt == nullptr && FT_Init_FreeType(&gFt) != 0) {
        gFt = nullptr;
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(gFt, path, faceIndex, &face) != 0) return false;
    if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
    face_ = face;
    return true;
}

void TextDrawer::invalidate() {
    for (auto& p : pages_) p.reset();
    count_ = 0;
    cachedBytes_ = 0;
    linesKnown_ = false;
    lineRows_.clear();
    kerning_.clear();
}

// The coverage of one character as SDL_ttf draws it in a text of its own,
// with underline and strikethrough off (those are drawn once per text).
const TextDrawer::Glyph* TextDrawer::glyph(Uint16 ch) {
    std::unique_ptr<Glyph[]>& page = pages_[ch >> 8];
    if (!page) page.reset(new Glyph[256]);
    Glyph& g = page[ch & 0xff];
    if (g.loaded) return g.ok ? &g : nullptr;
    g.loaded = true;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics(font_, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
    g.minx = minx;
    g.maxy = maxy;
    g.advance = advance;
    g.index = face_ ? FT_Get_Char_Index(static_cast<FT_Face>(face_), ch) : 0;
    g.ox = minx < 0 ? minx : 0;
    int style = TTF_GetFontStyle(font_);
    if (style & kLineStyles) TTF_SetFontStyle(font_, style & ~kLineStyles);
    Uint16 one[2] = {ch, 0};
    SDL_Color white = {255, 255, 255, 0};
    int w = 0, h = 0;
    SDL_Surface* s = nullptr;
    bool sized = TTF_SizeUNICODE(font_, one, &w, &h) == 0;
    if (sized && (w > maxWidth || h > maxWidth)) {
        if (style & kLineStyles) TTF_SetFontStyle(font_, style);
        SDL_SetError("Glyph U+%04X is wider or taller than %d pixels", ch, maxWidth);
        return nullptr;
    }
    if (sized && w > 0) s = TTF_RenderUNICODE_Blended(font_, one, white);
    if (style & kLineStyles) TTF_SetFontStyle(font_, style);
    if (!sized || (w > 0 && s == nullptr)) return nullptr;  // SDL_ttf's error stays set
    if (s != nullptr) {
        int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                if (row[x] >> 24) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        g.h1 = s->h;
        g.cutBottom = y1 == s->h - 1;
        if (x1 >= 0) {
            g.bx = x0;
            g.by = y0;
            g.bw = x1 - x0 + 1;
            g.bh = y1 - y0 + 1;
            g.alpha.resize(static_cast<size_t>(g.bw) * g.bh);
            for (int y = 0; y < g.bh; ++y) {
                const Uint32* row =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (y + y0) * s->pitch);
                for (int x = 0; x < g.bw; ++x) g.alpha[static_cast<size_t>(y) * g.bw + x] = row[x + x0] >> 24;
            }
        }
        SDL_FreeSurface(s);
    }
    g.ok = true;
    ++count_;
    cachedBytes_ += g.alpha.size() + sizeof(Glyph);
    return &g;
}

// The rows SDL_ttf fills for underline and strikethrough: those that a
// text of one space, drawn with only those styles, has fully opaque.
void TextDrawer::loadLines() {
    linesKnown_ = true;
    lineRows_.clear();
    int style = TTF_GetFontStyle(font_);
    if (!(style & kLineStyles)) return;
    Uint16 space[2] = {' ', 0};
    SDL_Color white = {255, 255, 255, 0};
    SDL_Surface* s = TTF_RenderUNICODE_Blended(font_, space, white);
    if (s == nullptr) return;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        bool full = s->w > 0;
        for (int x = 0; x < s->w && full; ++x) full = (row[x] >> 24) == 255;
        if (full) lineRows_.push_back(y);
    }
    SDL_FreeSurface(s);
}

int TextDrawer::kerningOf(unsigned left, unsigned right) {
    uint64_t key = static_cast<uint64_t>(left) << 32 | right;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    int k = TTF_GetFontKerningSize(font_, static_cast<int>(left), static_cast<int>(right));
    if (kerning_.size() < 65536) kerning_.emplace(key, k);
    return k;
}

bool TextDrawer::layout(const Uint16* text, size_t n, int* w, int* h) {
    placed_.clear();
    // The size SDL_ttf gives the text decides the composed area.
    terminated_.assign(text, text + n);
    terminated_.push_back(0);
    if (TTF_SizeUNICODE(font_, terminated_.data(), w, h) != 0) return false;
    // Refused from the metrics alone, before any glyph is rendered and kept.
    if (*w > maxWidth || *h > maxWidth) {
        SDL_SetError("Text wider or taller than %d pixels", maxWidth);
        return false;
    }
    // The kept glyphs of a font are bounded: past the budget they are all
    // dropped before the next text is laid out (none is in use between texts).
    if (cachedBytes_ > kGlyphBudget) invalidate();
    bool kerning = face_ != nullptr && TTF_GetFontKerning(font_) != 0;
    const int ascent = TTF_FontAscent(font_), outline = TTF_GetFontOutline(font_);
    overrun_ = false;
    // Outlined glyphs are as wide as their pixmaps (not cut to their
    // metrics), so a glyph's text of its own does not hold all of it.
    needSdl_ = outline > 0;
    int pen = 0;
    unsigned prev = 0;
    bool first = true;
    disjoint_ = true;
    int covered = 0;  // columns covered so far, left to right
    for (size_t i = 0; i < n; ++i) {
        Uint16 c = text[i];
        if (c == kNativeBom) continue;
        const Glyph* g = glyph(c);
        if (g == nullptr) return false;
        if (kerning && prev != 0 && g->index != 0) pen += kerningOf(prev, g->index);
        // SDL_ttf moves the whole text right when its first glyph reaches left of the pen.
        if (first && g->minx < 0) pen -= g->minx;
        first = false;
        placed_.push_back({g, pen + g->ox, pen});
        // A glyph whose pixmap reaches below its own text's last row shows
        // more rows in taller text: only SDL_ttf itself has those.
        if (g->cutBottom && *h > g->h1) needSdl_ = true;
        int top = std::max(ascent - g->maxy - outline, 0);
        if (static_cast<long long>(top) * *w + pen + g->minx - outline < 0) overrun_ = true;
        if (g->bw > 0) {
            // Stamps side by side, inside the text: each can be blended on its own.
            int left = pen + g->ox + g->bx, right = left + g->bw;
            if (left < covered || right > *w || g->by < 0 || g->by + g->bh > *h) disjoint_ = false;
            covered = std::max(covered, right);
        }
        pen += g->advance;
        prev = g->index;
    }
    return true;
}

int TextDrawer::size(const Uint16* text, size_t n, int* w, int* h) {
    terminated_.assign(text, text + n);
    terminated_.push_back(0);
    return TTF_SizeUNICODE(font_, terminated_.data(), w, h);
}

bool TextDrawer::composeLaidOut(int W, int H) {
    if (W <= 0 || H <= 0) return true;  // SDL_ttf makes no text of zero width
    if (W > maxWidth) {
        SDL_SetError("Text wider than %d pixels", maxWidth);
        return false;
    }
    if (!linesKnown_) loadLines();
    const long long area = static_cast<long long>(W) * H;
    cover_.assign(static_cast<size_t>(area), 0);
    Uint8* cover = cover_.data();
    // Composed as SDL_ttf composes: rows outside the text are skipped, but a
    // glyph reaching past the right edge runs on into the next row (the text
    // is addressed as one array), and overlapping glyphs OR their coverage.
    for (const Placed& p : placed_) {
        const Glyph* g = p.g;
        for (int r = 0; r < g->bh; ++r) {
            int row = g->by + r;
            if (row < 0 || row >= H) continue;
            long long base = static_cast<long long>(row) * W + p.x + g->bx;
            const Uint8* a = g->alpha.data() + static_cast<size_t>(r) * g->bw;
            for (int c = 0; c < g->bw; ++c) {
                long long idx = base + c;
                if (idx < 0) continue;
                if (idx >= area) break;
                cover[idx] |= a[c];
            }
        }
    }
    for (int row : lineRows_) {
        if (row >= 0 && row < H) memset(cover + static_cast<size_t>(row) * W, 255, static_cast<size_t>(W));
    }
    return true;
}

bool TextDrawer::overrunsSdlTtf(const Uint16* text, size_t n) {
    int w = 0, h = 0;
    return layout(text, n, &w, &h) && w > 0 && overrun_;
}

SDL_Surface* TextDrawer::renderBlended(const Uint16* text, size_t n, SDL_Color fg) {
    int W = 0, H = 0;
    if (!layout(text, n, &W, &H)) return nullptr;
    if (needSdl_ && !overrun_) return TTF_RenderUNICODE_Blended(font_, terminated_.data(), fg);
    if (!composeLaidOut(W, H)) return nullptr;
    if (W <= 0 || H <= 0) {
        SDL_SetError("Text has zero width");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
    if (s == nullptr) return nullptr;
    const Uint32 rgb = static_cast<Uint32>(fg.r) << 16 | static_cast<Uint32>(fg.g) << 8 | fg.b;
    for (int r = 0; r < H; ++r) {
        Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(r) * s->pitch);
        const Uint8* a = cover_.data() + static_cast<size_t>(r) * W;
        for (int c = 0; c < W; ++c) d[c] = rgb | static_cast<Uint32>(a[c]) << 24;
    }
    return s;
}

int TextDrawer::draw(const Uint16* text, size_t n, SDL_Color fg, SDL_Surface* dst, int x, int y) {
    int W = 0, H = 0;
    if (!layout(text, n, &W, &H)) return -1;
    if (needSdl_ && !overrun_) {
        // Rare (see layout): SDL_ttf's own text, blitted by SDL.
        SDL_Surface* t = TTF_RenderUNICODE_Blended(font_, terminated_.data(), fg);
        if (t == nullptr) return W <= 0 ? 0 : -1;
        SDL_Rect to = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        int r = SDL_UpperBlit(t, nullptr, dst, &to);
        SDL_FreeSurface(t);
        return r < 0 ? -1 : 0;
    }
    if (W <= 0 || H <= 0) return 0;
    if (W > maxWidth) {
        SDL_SetError("Text wider than %d pixels", maxWidth);
        return -1;
    }
    if (!linesKnown_) loadLines();
    const Uint32 rgb = static_cast<Uint32>(fg.r) << 16 | static_cast<Uint32>(fg.g) << 8 | fg.b;
    const uint64_t colour256 = spread(rgb) + 256 * kLaneOne;
    const bool direct = dst->format != nullptr && sameRgbLayout(dst->format) && !SDL_MUSTLOCK(dst) &&
                        dst->pixels != nullptr;

    if (direct && disjoint_ && lineRows_.empty()) {
        // No glyph overlaps another or leaves the text: its coverage is the
        // text's there, so each stamp is blended straight from the cache.
        const SDL_Rect& clip = dst->clip_rect;
        const int cx0 = std::max<int>(x, clip.x), cy0 = std::max<int>(y, clip.y);
        const int cx1 = std::min<int>(x + W, clip.x + clip.w), cy1 = std::min<int>(y + H, clip.y + clip.h);
        for (const Placed& p : placed_) {
            const Glyph* g = p.g;
            const int gx = x + p.x + g->bx, gy = y + g->by;
            const int c0 = std::max(cx0 - gx, 0), c1 = std::min(cx1 - gx, g->bw);
            const int r0 = std::max(cy0 - gy, 0), r1 = std::min(cy1 - gy, g->bh);
            for (int r = r0; r < r1; ++r) {
                const Uint8* a = g->alpha.data() + static_cast<size_t>(r) * g->bw;
                Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                                      static_cast<size_t>(gy + r) * dst->pitch) + gx;
                if (c1 > c0) blendRun(d + c0, a + c0, c1 - c0, rgb, colour256);
            }
        }
        return 0;
    }
    if (!composeLaidOut(W, H)) return -1;
    Uint8* cover = cover_.data();

    if (direct) {
        const SDL_Rect& clip = dst->clip_rect;
        int x0 = std::max<int>(x, clip.x), y0 = std::max<int>(y, clip.y);
        int x1 = std::min<int>(x + W, clip.x + clip.w), y1 = std::min<int>(y + H, clip.y + clip.h);
        for (int yy = y0; yy < y1; ++yy) {
            const Uint8* a = cover + static_cast<size_t>(yy - y) * W + (x0 - x);
            Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(yy) * dst->pitch) + x0;
            if (x1 > x0) blendRun(d, a, x1 - x0, rgb, colour256);
        }
        return 0;
    }

    // Other destinations: SDL blits the composed text itself.
    if (argb_ == nullptr || argb_->w < W || argb_->h < H) {
        int nw = std::max(W, argb_ ? argb_->w : 0), nh = std::max(H, argb_ ? argb_->h : 0);
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, nw, nh, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
        if (s == nullptr) return -1;
        if (argb_ != nullptr) SDL_FreeSurface(argb_);
        argb_ = s;
    }
    for (int r = 0; r < H; ++r) {
        Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb_->pixels) + static_cast<size_t>(r) * argb_->pitch);
        const Uint8* a = cover + static_cast<size_t>(r) * W;
        for (int c = 0; c < W; ++c) d[c] = rgb | static_cast<Uint32>(a[c]) << 24;
    }
    SDL_Rect src = {0, 0, static_cast<Uint16>(W), static_cast<Uint16>(H)};
    SDL_Rect to = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    return SDL_UpperBlit(argb_, &src, dst, &to) < 0 ? -1 : 0;
}
