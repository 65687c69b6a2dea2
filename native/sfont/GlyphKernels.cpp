/*
 * Copies the opaque pixels of a batch of glyphs onto a target, one row at a time, with the widest
 * vector instructions the level in use offers. glyphKernel picks a function by that level; the
 * function then chooses a routine by bytes per pixel, falling back to the keyed copy and from
 * there to plain C. A span's from and to already point at the first kept pixel, while its masks
 * still describe the uncut ink row, so every routine that reads masks shifts them first. Spans are
 * drawn in order, and the only state kept between calls is what is worked out once about levels
 * and the processor.
 */
#include "sfont/GlyphKernels.h"

#include <cstring>

#include "pixels/PixelKernels.h"

#ifdef ZUVI_PIXEL_KERNELS_X86
#include <immintrin.h>
#endif

namespace {

// Moves the span's first column to bit 0 and clears the columns past its right edge. With shift 3
// and w 5, inside is 0x1F and bits 3 to 7 of the stored mask become bits 0 to 4.
inline Uint64 rowMask(const GlyphSpan& s, int row) {
    // A 64-bit value shifted by 64 is undefined in C++, so a full-width span takes all ones
    // instead.
    const Uint64 inside = s.w >= 64 ? ~Uint64{0} : (Uint64{1} << s.w) - 1;
    return (s.masks[row] >> s.shift) & inside;
}

// Plain C: one store per opaque pixel, found by the mask's bits.
template <int Bytes>
void drawSpansC(const GlyphSpan* spans, int n, int toPitch) {
    for (int i = 0; i < n; i++) {
        const GlyphSpan& s = spans[i];
        const int fromPitch = s.fromPitch;
        const Uint8* from = s.from;
        Uint8* to = s.to;
        for (int y = 0; y < s.h; y++, from += fromPitch, to += toPitch) {
            // m &= m - 1 clears the lowest set bit, so the loop runs once per opaque pixel: 0b1010
            // gives x 1, then 3, then ends. An empty row costs one test.
            for (Uint64 m = rowMask(s, y); m != 0; m &= m - 1) {
                const int x = __builtin_ctzll(m);
                std::memcpy(to + Bytes * x, from + Bytes * x, Bytes);
            }
        }
    }
}

// The key value is left unnamed because the masks alone decide here. A pixel size other than 2, 3
// or 4 draws nothing.
void glyphsC(const GlyphSpan* spans, int n, int toPitch, int bytes, Uint32) {
    switch (bytes) {
        case 4:
            return drawSpansC<4>(spans, n, toPitch);
        case 3:
            return drawSpansC<3>(spans, n, toPitch);
        case 2:
            return drawSpansC<2>(spans, n, toPitch);
        default:
            return;
    }
}

// The levels without a masked store of their own (SSE2 has none; AVX2's is
// slow on some processors; NEON has none): the keyed copy of each span's
// rectangle, whose pixels that are not ink hold none.
void glyphsKeyed(const GlyphSpan* spans, int n, int toPitch, int bytes, Uint32 none) {
    const PixelKernels& k = pixelKernels();
    // There is no keyed copy for 3-byte pixels, so they end in plain C, as do sizes for which the
    // level in use supplies no function.
    const KeyRectFn copy = bytes == 4 ? k.key32 : bytes == 2 ? k.key16 : nullptr;
    if (copy == nullptr) return glyphsC(spans, n, toPitch, bytes, none);
    for (int i = 0; i < n; i++) {
        const GlyphSpan& s = spans[i];
        // The masks and shift are not used: the rectangle is already cut, and the comparison with
        // none skips the pixels that are not ink. It works only if none is the very value the
        // font's copy was filled with.
        copy(s.from, s.fromPitch, s.to, toPitch, s.w, s.h, none, ~0u, ~0u);
    }
}

#ifdef ZUVI_PIXEL_KERNELS_X86

// AVX2's masked store is slow on some processors: each row is read, blended
// with the glyph under its mask and written back whole, in two vectors that
// may overlap, both read before either is written, so that nothing outside
// the span (the ink cut to the clip rectangle) is touched.
__attribute__((target("avx2"))) inline __m256i lanes8(Uint32 bits) {
    const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    // Each lane keeps just its own bit and compares equal when that bit is set, giving all ones or
    // all zeros for the blend. Bits 0b101 turn on lanes 0 and 2; bits above the eighth are
    // ignored, so callers need not trim the mask.
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)), bit), bit);
}

__attribute__((target("avx2"))) inline __m128i lanes4(Uint32 bits) {
    const __m128i bit = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(bits)), bit), bit);
}

__attribute__((target("avx2"))) void glyphs32Avx2(const GlyphSpan* spans, int n, int toPitch) {
    for (int i = 0; i < n; i++) {
        const Uint8* from = spans[i].from;
        Uint8* to = spans[i].to;
        const Uint64* masks = spans[i].masks;
        const int shift = spans[i].shift, w = spans[i].w, h = spans[i].h, fromPitch = spans[i].fromPitch;
        const Uint64 inside = w >= 64 ? ~Uint64{0} : (Uint64{1} << w) - 1;
        if (w >= 8 && w <= 16) {
            // The second vector ends exactly at the span's right edge. For w 11, last is 3 and the
            // vectors cover pixels 0 to 7 and 3 to 10. Pixels 3 to 7 get the same result in both,
            // so the second store does not undo the first.
            const int last = w - 8;
            for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
                const Uint64 m = (masks[y] >> shift) & inside;
                const __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to));
                const __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + 4 * last));
                const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
                const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4 * last));
                const __m256i r0 = _mm256_blendv_epi8(d0, s0, lanes8(static_cast<Uint32>(m)));
                const __m256i r1 = _mm256_blendv_epi8(d1, s1, lanes8(static_cast<Uint32>(m >> last)));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), r0);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 4 * last), r1);
            }
        } else if (w >= 4 && w < 8) {
            // The same overlap with 4-pixel vectors: for w 6, last is 2 and they cover pixels 0 to
            // 3 and 2 to 5.
            const int last = w - 4;
            for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
                const Uint64 m = (masks[y] >> shift) & inside;
                const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
                const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + 4 * last));
                const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
                const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * last));
                const __m128i r0 = _mm_blendv_epi8(d0, s0, lanes4(static_cast<Uint32>(m)));
                const __m128i r1 = _mm_blendv_epi8(d1, s1, lanes4(static_cast<Uint32>(m >> last)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), r0);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * last), r1);
            }
        } else if (w > 16) {
            // Whole groups of 8, then the last 8 again (read after the
            // groups before were written, so it blends onto them).
            for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
                const Uint64 m = (masks[y] >> shift) & inside;
                int x = 0;
                for (; x + 8 <= w; x += 8) {
                    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + 4 * x));
                    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4 * x));
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 4 * x),
                                        _mm256_blendv_epi8(d, v, lanes8(static_cast<Uint32>(m >> x))));
                }
                if (x < w) {
                    // Steps back so that the last vector ends at the right edge. For w 20 the
                    // groups cover 0 to 15 and this one 12 to 19; pixels 12 to 15 are blended a
                    // second time from the same source and mask, which changes nothing.
                    x = w - 8;
                    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + 4 * x));
                    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4 * x));
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 4 * x),
                                        _mm256_blendv_epi8(d, v, lanes8(static_cast<Uint32>(m >> x))));
                }
            }
        } else {
            // Under 4 pixels even the smaller vector would write back target pixels beyond the
            // span, so this one span goes through the plain loop.
            drawSpansC<4>(spans + i, 1, toPitch);
        }
    }
}

void glyphsAvx2(const GlyphSpan* spans, int n, int toPitch, int bytes, Uint32 none) {
    if (bytes == 4) return glyphs32Avx2(spans, n, toPitch);
    glyphsKeyed(spans, n, toPitch, bytes, none);
}

// Sixteen 32-bit or thirty-two 16-bit pixels a store, under the row's mask:
// nothing but the opaque pixels is written, nothing of the target read.
__attribute__((target("avx512f,avx512vl"))) void glyphs32Avx512(const GlyphSpan* spans, int n, int toPitch) {
    for (int i = 0; i < n; i++) {
        const Uint8* from = spans[i].from;
        Uint8* to = spans[i].to;
        const Uint64* masks = spans[i].masks;
        const int shift = spans[i].shift, w = spans[i].w, h = spans[i].h, fromPitch = spans[i].fromPitch;
        const Uint64 inside = w >= 64 ? ~Uint64{0} : (Uint64{1} << w) - 1;
        if (w <= 8) {
            for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
                // Reads 8 pixels however narrow the span is, so the load can run into the next
                // packed row or, after the last, into the padding. The mask keeps those extra
                // pixels from being stored.
                const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
                _mm256_mask_storeu_epi32(to, static_cast<__mmask8>((masks[y] >> shift) & inside), v);
            }
        } else if (w <= 16) {
            for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
                const __m512i v = _mm512_loadu_si512(from);
                _mm512_mask_storeu_epi32(to, static_cast<__mmask16>((masks[y] >> shift) & inside), v);
            }
        } else {
            for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
                Uint64 m = (masks[y] >> shift) & inside;
                // Stops once no ink is left in the row, so a blank tail is neither read nor
                // stored. Since a set bit remains, x is below w and at least one loaded pixel
                // belongs to the row: the load passes the row's end by at most 15 pixels, 60
                // bytes, within kGlyphRowPadding.
                for (int x = 0; m != 0; x += 16, m >>= 16) {
                    const __m512i v = _mm512_loadu_si512(from + 4 * x);
                    _mm512_mask_storeu_epi32(to + 4 * x, static_cast<__mmask16>(m), v);
                }
            }
        }
    }
}

__attribute__((target("avx512f,avx512bw"))) void glyphs16Avx512(const GlyphSpan* spans, int n, int toPitch) {
    for (int i = 0; i < n; i++) {
        const GlyphSpan& s = spans[i];
        const int fromPitch = s.fromPitch;
        const Uint8* from = s.from;
        Uint8* to = s.to;
        for (int y = 0; y < s.h; y++, from += fromPitch, to += toPitch) {
            Uint64 m = rowMask(s, y);
            // As in the 32-bit loop, at least one loaded pixel lies in the row, so at most 31
            // pixels, 62 bytes, are read past its end. A 64-wide row needs two stores at most.
            for (int x = 0; m != 0; x += 32, m >>= 32) {
                const __m512i v = _mm512_loadu_si512(from + 2 * x);
                _mm512_mask_storeu_epi16(to + 2 * x, static_cast<__mmask32>(m), v);
            }
        }
    }
}

// Masked stores of 16-bit pixels need AVX512BW, a separate feature from the AVX512F and AVX512VL
// used for 32-bit pixels, so it is asked for on its own.
bool hasAvx512bw() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw");
}

void glyphsAvx512(const GlyphSpan* spans, int n, int toPitch, int bytes, Uint32 none) {
    // Asked once, on the first call; C++ makes the initialisation of a local static thread-safe.
    static const bool bw = hasAvx512bw();
    if (bytes == 4) return glyphs32Avx512(spans, n, toPitch);
    if (bytes == 2 && bw) return glyphs16Avx512(spans, n, toPitch);
    glyphsKeyed(spans, n, toPitch, bytes, none);
}

#endif

}  // namespace

namespace {

// Matches levels by name, so these strings must equal the names in the pixel kernels' table. A
// name not listed here still draws, but through the keyed copy.
GlyphDrawFn kernelOfLevel(int level) {
    const char* name = pixelKernelLevel(level).name;
    if (std::strcmp(name, "C") == 0) return glyphsC;
#ifdef ZUVI_PIXEL_KERNELS_X86
    if (std::strcmp(name, "AVX2") == 0) return glyphsAvx2;
    if (std::strcmp(name, "AVX-512") == 0) return glyphsAvx512;
#endif
    return glyphsKeyed;
}

struct LevelTable {
    GlyphDrawFn fn[16];
    LevelTable() {
        // Slots past the last level repeat it: with 5 levels, slots 5 to 15 hold the kernel of
        // level 4, so each of the 16 slots can be called.
        for (int i = 0; i < 16; i++) fn[i] = kernelOfLevel(i < pixelKernelLevels() ? i : pixelKernelLevels() - 1);
    }
};

}  // namespace

GlyphDrawFn glyphKernel() {
    static const LevelTable table;
    // The level is read on every call while the table is built once, so a change of level takes
    // effect at the next lookup without comparing names again. A level outside 0 to 15 uses slot
    // 0.
    const int level = pixelKernels().level;
    return table.fn[level >= 0 && level < 16 ? level : 0];
}
