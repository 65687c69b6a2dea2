// The keyed-copy kernels of plain C and of x86's vector levels. Each copies a
// block: where (p & cmp) != key, the target gets p & write.
#include <cstring>

#include "pixels/PixelKernels.h"

#ifdef ZUVI_PIXEL_KERNELS_X86
#include <immintrin.h>
#endif

// Copies a block pixel by pixel, skipping those that equal the key once cmp has dropped the bits
// that don't count: with cmp 0x00FFFFFF and key 0x00FF00FF, the pixel 0x80FF00FF is skipped. The
// key itself is not masked here, so a key with bits outside cmp matches nothing and the whole
// block is copied; keyBlit masks it beforehand. The plain loops define the result, and the vector
// kernels give the same pixels in groups. keyRect32Sse2 and the 16-bit vector kernels pass
// leftover columns to a narrower kernel, while the wider 32-bit ones finish their rows themselves.
void keyRect32C(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key,
                  Uint32 cmp, Uint32 write) {
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        for (int x = 0; x < w; x++) {
            Uint32 p;
            std::memcpy(&p, from + 4 * x, 4);
            if ((p & cmp) != key) {
                p &= write;
                std::memcpy(to + 4 * x, &p, 4);
            }
        }
    }
}

// The pixel is widened to 32 bits for the compare, so a key above 0xFFFF matches no pixel and all
// are copied. The 16-bit vector kernels have to reproduce this.
void keyRect16C(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key,
                  Uint32 cmp, Uint32 write) {
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        for (int x = 0; x < w; x++) {
            Uint16 p;
            std::memcpy(&p, from + 2 * x, 2);
            if ((p & cmp) != key) {
                p = static_cast<Uint16>(p & write);
                std::memcpy(to + 2 * x, &p, 2);
            }
        }
    }
}

// Pixels of three bytes, least significant first, as SDL reads them on a
// little-endian machine.
void keyRect24C(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key, Uint32 cmp,
            Uint32 write) {
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        const Uint8* s = from;
        Uint8* d = to;
        for (int x = 0; x < w; x++, s += 3, d += 3) {
            // Built from single bytes because a 4-byte load would read one byte past the last
            // pixel of the row.
            Uint32 p = static_cast<Uint32>(s[0]) | static_cast<Uint32>(s[1]) << 8 | static_cast<Uint32>(s[2]) << 16;
            if ((p & cmp) != key) {
                p &= write;
                d[0] = static_cast<Uint8>(p);
                d[1] = static_cast<Uint8>(p >> 8);
                d[2] = static_cast<Uint8>(p >> 16);
            }
        }
    }
}

#ifdef ZUVI_PIXEL_KERNELS_X86

// SSE2 has no masked store by pixel that suits this, so each group reads the target, merges and
// writes all four pixels back. Transparent pixels are therefore rewritten with their old value,
// and the target must be readable.
__attribute__((target("sse2"))) void keyRect32Sse2(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key, Uint32 cmp,
                Uint32 write) {
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    const __m128i c = _mm_set1_epi32(static_cast<int>(cmp));
    const __m128i m = _mm_set1_epi32(static_cast<int>(write));
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
            __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + 4 * x));
            __m128i t = _mm_cmpeq_epi32(_mm_and_si128(v, c), k);  // transparent lanes
            // t is all ones in a transparent lane and zero elsewhere, so the first half keeps the
            // target's pixel there and the second puts the masked source pixel in the other lanes.
            __m128i r = _mm_or_si128(_mm_and_si128(t, o), _mm_andnot_si128(t, _mm_and_si128(v, m)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x), r);
        }
        // At most 3 pixels remain. They go as a block one row high, so the pitches passed along
        // have no effect on which pixels are reached.
        if (x < w) keyRect32C(from + 4 * x, fromPitch, to + 4 * x, toPitch, w - x, 1, key, cmp, write);
    }
}

__attribute__((target("sse2"))) void keyRect16Sse2(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key, Uint32 cmp,
                Uint32 write) {
    // A key with bits above the pixel's 16 never matches: no lane is transparent.
    const bool keyFits = (key & ~0xFFFFu) == 0;
    // The cast keeps only the low 16 bits: a key of 0x1F81F becomes 0xF81F here and would match
    // pixels that keyRect16C copies. That is why the match is also cut by the vector below.
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    const __m128i c = _mm_set1_epi16(static_cast<short>(cmp));
    const __m128i m = _mm_set1_epi16(static_cast<short>(write));
    const __m128i any = keyFits ? _mm_set1_epi16(-1) : _mm_setzero_si128();
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * x));
            __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + 2 * x));
            // With a key that doesn't fit, this clears every lane of the match, and the whole
            // group is copied.
            __m128i t = _mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(v, c), k), any);
            __m128i r = _mm_or_si128(_mm_and_si128(t, o), _mm_andnot_si128(t, _mm_and_si128(v, m)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * x), r);
        }
        if (x < w) keyRect16C(from + 2 * x, fromPitch, to + 2 * x, toPitch, w - x, 1, key, cmp, write);
    }
}

// Takes 8 pixels at a time, then at most one group of 4, then up to 3 single ones: a row of 15 is
// done as 8, 4 and 3.
__attribute__((target("avx2"))) void keyRect32Avx2(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w,
                                                int h, Uint32 key, Uint32 cmp, Uint32 write) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i c = _mm256_set1_epi32(static_cast<int>(cmp));
    const __m256i m = _mm256_set1_epi32(static_cast<int>(write));
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4 * x));
            __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + 4 * x));
            __m256i t = _mm256_cmpeq_epi32(_mm256_and_si256(v, c), k);
            // The blend picks each byte by the top bit of its mask byte. The compare sets whole
            // lanes to ones or zeros, so a pixel is never split between source and target.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 4 * x), _mm256_blendv_epi8(_mm256_and_si256(v, m), o, t));
        }
        // The rest in a group of 4 and single pixels, here rather than in a
        // call a row (glyph rows are 8 to 16 pixels): a masked store of the
        // last group is slow on some processors.
        if (x + 4 <= w) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
            __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + 4 * x));
            // The constants hold the same value in every lane, so their lower halves serve as the
            // 128-bit ones.
            __m128i t = _mm_cmpeq_epi32(_mm_and_si128(v, _mm256_castsi256_si128(c)), _mm256_castsi256_si128(k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x),
                             _mm_blendv_epi8(_mm_and_si128(v, _mm256_castsi256_si128(m)), o, t));
            x += 4;
        }
        for (; x < w; x++) {
            Uint32 p;
            std::memcpy(&p, from + 4 * x, 4);
            if ((p & cmp) != key) {
                p &= write;
                std::memcpy(to + 4 * x, &p, 4);
            }
        }
    }
}

// With AVX-512 every group, the last one too, is a store under a mask of its
// opaque pixels: no read of the target, nothing past the block touched.
__attribute__((target("avx512f,avx512vl"))) void keyRect32Avx512(const Uint8* from, int fromPitch, Uint8* to,
                                                              int toPitch, int w, int h, Uint32 key, Uint32 cmp,
                                                              Uint32 write) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    // One bit for each pixel left after the groups of 8: for w = 13, w & 7 is 5 and the mask 0x1F.
    // A width that is a multiple of 8 gives 0, and the tail step is skipped.
    const __mmask8 tail = static_cast<__mmask8>((1u << (w & 7)) - 1);
    if (cmp == ~0u && write == ~0u) {
        // Whole pixels compared and stored (the font engine's copies): no masking of channels.
        for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
            int x = 0;
            for (; x + 8 <= w; x += 8) {
                __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4 * x));
                _mm256_mask_storeu_epi32(to + 4 * x, _mm256_cmpneq_epu32_mask(v, k), v);
            }
            if (tail) {
                // Lanes outside the mask are not read and come out as 0, so the load can't fault
                // beyond the row's end.
                __m256i v = _mm256_maskz_loadu_epi32(tail, from + 4 * x);
                // The compare has to be under the tail mask too: the zeroed lanes differ from a
                // nonzero key, and would otherwise count as opaque and be stored past the row.
                _mm256_mask_storeu_epi32(to + 4 * x, _mm256_mask_cmpneq_epu32_mask(tail, v, k), v);
            }
        }
        return;
    }
    const __m256i c = _mm256_set1_epi32(static_cast<int>(cmp));
    const __m256i m = _mm256_set1_epi32(static_cast<int>(write));
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4 * x));
            // The test uses the pixel cut by cmp, while the store takes the original cut by write:
            // the two masks are independent, and bits ignored in the compare may still be copied.
            __mmask8 opaque = _mm256_cmpneq_epu32_mask(_mm256_and_si256(v, c), k);
            _mm256_mask_storeu_epi32(to + 4 * x, opaque, _mm256_and_si256(v, m));
        }
        if (tail) {
            __m256i v = _mm256_maskz_loadu_epi32(tail, from + 4 * x);
            __mmask8 opaque = _mm256_mask_cmpneq_epu32_mask(tail, _mm256_and_si256(v, c), k);
            _mm256_mask_storeu_epi32(to + 4 * x, opaque, _mm256_and_si256(v, m));
        }
    }
}

// Takes 16 pixels at a time with the same merge and the same guard for oversized keys as
// keyRect16Sse2.
__attribute__((target("avx2"))) void keyRect16Avx2(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w,
                                                int h, Uint32 key, Uint32 cmp, Uint32 write) {
    const bool keyFits = (key & ~0xFFFFu) == 0;
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    const __m256i c = _mm256_set1_epi16(static_cast<short>(cmp));
    const __m256i m = _mm256_set1_epi16(static_cast<short>(write));
    const __m256i any = keyFits ? _mm256_set1_epi16(-1) : _mm256_setzero_si256();
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        int x = 0;
        for (; x + 16 <= w; x += 16) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 2 * x));
            __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + 2 * x));
            __m256i t = _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_and_si256(v, c), k), any);
            __m256i r = _mm256_blendv_epi8(_mm256_and_si256(v, m), o, t);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 2 * x), r);
        }
        // Up to 15 pixels remain, and keyRect16Sse2 splits them again: a row of 27 is done as 16
        // here, 8 there and 3 in keyRect16C. The uncut key is passed on, so each kernel makes its
        // own check of whether it fits.
        if (x < w) keyRect16Sse2(from + 2 * x, fromPitch, to + 2 * x, toPitch, w - x, 1, key, cmp, write);
    }
}

#endif
