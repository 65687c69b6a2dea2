// The fill kernels of plain C and of x86's vector levels. A vector level
// writes each row as one unaligned store at its start, aligned stores after
// it and one unaligned store ending at its last byte: nothing outside the
// row is touched, whatever its length and address.
#include <cstdint>
#include <cstring>

#include "pixels/PixelKernels.h"

#ifdef ZUVI_PIXEL_KERNELS_X86
#include <immintrin.h>
#endif

namespace {

void rowC(Uint8* to, int n, int period, Uint32 pattern) {
    const Uint8 b[4] = {static_cast<Uint8>(pattern), static_cast<Uint8>(pattern >> 8),
                        static_cast<Uint8>(pattern >> 16), static_cast<Uint8>(pattern >> 24)};
    if (period == 4) {
        int i = 0;
        for (; i + 4 <= n; i += 4) std::memcpy(to + i, b, 4);
        for (; i < n; i++) to[i] = b[i & 3];
    } else {
        for (int i = 0; i + 3 <= n; i += 3) {
            to[i] = b[0];
            to[i + 1] = b[1];
            to[i + 2] = b[2];
        }
    }
}

}  // namespace

void fillRectC(Uint8* to, int pitch, int rowBytes, int h, int period, Uint32 pattern) {
    for (int y = 0; y < h; y++, to += pitch) rowC(to, rowBytes, period, pattern);
}

#ifdef ZUVI_PIXEL_KERNELS_X86

namespace {

// The pattern of a period of 4 as it stands at a byte offset.
inline Uint32 phased(Uint32 pattern, int offset) {
    const int phase = offset & 3;
    return phase == 0 ? pattern : (pattern >> (8 * phase)) | (pattern << (32 - 8 * phase));
}

// The 3-byte pattern laid out from offset 0 on, long enough for a vector of
// 64 bytes starting at any phase.
struct Pattern3 {
    alignas(64) Uint32 words[24];
    // Laid out for a period of 3 only: the vectors of 4 are made from pattern itself.
    Pattern3(int period, Uint32 pattern) {
        if (period != 3) return;
        const Uint32 b0 = pattern & 0xFF, b1 = (pattern >> 8) & 0xFF, b2 = (pattern >> 16) & 0xFF;
        const Uint32 w[3] = {b0 | b1 << 8 | b2 << 16 | b0 << 24, b1 | b2 << 8 | b0 << 16 | b1 << 24,
                             b2 | b0 << 8 | b1 << 16 | b2 << 24};
        for (int i = 0; i < 24; i++) words[i] = w[i % 3];
    }
    // The bytes as they stand at a byte offset of the row.
    const Uint8* at(int offset) const { return reinterpret_cast<const Uint8*>(words) + offset % 3; }
};

__attribute__((target("sse2"))) inline __m128i vec128(int offset, int period, Uint32 pattern, const Pattern3* p3) {
    return period == 4 ? _mm_set1_epi32(static_cast<int>(phased(pattern, offset)))
                       : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p3->at(offset)));
}

// A row of at least 16 bytes.
__attribute__((target("sse2"))) void rowSse2(Uint8* to, int n, int period, Uint32 pattern, const Pattern3* p3) {
    constexpr int V = 16;
    if (period == 4) {
        // Every vector is the pattern at its offset's phase, which is 0 at
        // the row's start and, for rows of whole 4-byte pixels, at its end.
        if (n <= 4 * V) {
            // Short rows: unaligned stores only, the last one ending at the row's end.
            const __m128i v = vec128(0, 4, pattern, p3);
            int o = 0;
            for (; o + V <= n; o += V) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o), v);
            if (o < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - V), vec128(n - V, 4, pattern, p3));
            return;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), vec128(0, 4, pattern, p3));
        int o = V - static_cast<int>(reinterpret_cast<uintptr_t>(to) & (V - 1));
        const __m128i a = vec128(o, 4, pattern, p3);
        for (; o + V <= n; o += V) _mm_store_si128(reinterpret_cast<__m128i*>(to + o), a);
        if (o < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - V), vec128(n - V, 4, pattern, p3));
        return;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), vec128(0, period, pattern, p3));
    int o = V - static_cast<int>(reinterpret_cast<uintptr_t>(to) & (V - 1));
    // Three vectors make a whole turn of either period.
    const __m128i a = vec128(o, period, pattern, p3), b = vec128(o + V, period, pattern, p3),
                  c = vec128(o + 2 * V, period, pattern, p3);
    for (; o + 3 * V <= n; o += 3 * V) {
        _mm_store_si128(reinterpret_cast<__m128i*>(to + o), a);
        _mm_store_si128(reinterpret_cast<__m128i*>(to + o + V), b);
        _mm_store_si128(reinterpret_cast<__m128i*>(to + o + 2 * V), c);
    }
    if (o + V <= n) {
        _mm_store_si128(reinterpret_cast<__m128i*>(to + o), a);
        o += V;
        if (o + V <= n) {
            _mm_store_si128(reinterpret_cast<__m128i*>(to + o), b);
            o += V;
        }
    }
    if (o < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - V), vec128(n - V, period, pattern, p3));
}

__attribute__((target("avx2"))) inline __m256i vec256(int offset, int period, Uint32 pattern, const Pattern3* p3) {
    return period == 4 ? _mm256_set1_epi32(static_cast<int>(phased(pattern, offset)))
                       : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p3->at(offset)));
}

__attribute__((target("avx2"))) void rowAvx2(Uint8* to, int n, int period, Uint32 pattern, const Pattern3* p3) {
    constexpr int V = 32;
    if (n < V) {
        if (n >= 16) {
            rowSse2(to, n, period, pattern, p3);
        } else {
            rowC(to, n, period, pattern);
        }
        return;
    }
    if (period == 4) {
        if (n <= 4 * V) {
            // Short rows: unaligned stores only, the last one ending at the row's end.
            const __m256i v = vec256(0, 4, pattern, p3);
            int o = 0;
            for (; o + V <= n; o += V) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + o), v);
            if (o < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n - V), vec256(n - V, 4, pattern, p3));
            return;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), vec256(0, 4, pattern, p3));
        int o = V - static_cast<int>(reinterpret_cast<uintptr_t>(to) & (V - 1));
        const __m256i a = vec256(o, 4, pattern, p3);
        for (; o + V <= n; o += V) _mm256_store_si256(reinterpret_cast<__m256i*>(to + o), a);
        if (o < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n - V), vec256(n - V, 4, pattern, p3));
        return;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), vec256(0, period, pattern, p3));
    int o = V - static_cast<int>(reinterpret_cast<uintptr_t>(to) & (V - 1));
    const __m256i a = vec256(o, period, pattern, p3), b = vec256(o + V, period, pattern, p3),
                  c = vec256(o + 2 * V, period, pattern, p3);
    for (; o + 3 * V <= n; o += 3 * V) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + o), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + o + V), b);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + o + 2 * V), c);
    }
    if (o + V <= n) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + o), a);
        o += V;
        if (o + V <= n) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(to + o), b);
            o += V;
        }
    }
    if (o < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n - V), vec256(n - V, period, pattern, p3));
}

__attribute__((target("avx512f"))) inline __m512i vec512(int offset, int period, Uint32 pattern,
                                                         const Pattern3* p3) {
    return period == 4 ? _mm512_set1_epi32(static_cast<int>(phased(pattern, offset)))
                       : _mm512_loadu_si512(p3->at(offset));
}

__attribute__((target("avx512f"))) void rowAvx512(Uint8* to, int n, int period, Uint32 pattern,
                                                  const Pattern3* p3) {
    constexpr int V = 64;
    if (n < V) return rowAvx2(to, n, period, pattern, p3);
    if (period == 4) {
        if (n <= 4 * V) {
            // Short rows: unaligned stores only, the last one ending at the row's end.
            const __m512i v = vec512(0, 4, pattern, p3);
            int o = 0;
            for (; o + V <= n; o += V) _mm512_storeu_si512(to + o, v);
            if (o < n) _mm512_storeu_si512(to + n - V, vec512(n - V, 4, pattern, p3));
            return;
        }
        _mm512_storeu_si512(to, vec512(0, 4, pattern, p3));
        int o = V - static_cast<int>(reinterpret_cast<uintptr_t>(to) & (V - 1));
        const __m512i a = vec512(o, 4, pattern, p3);
        for (; o + V <= n; o += V) _mm512_store_si512(to + o, a);
        if (o < n) _mm512_storeu_si512(to + n - V, vec512(n - V, 4, pattern, p3));
        return;
    }
    _mm512_storeu_si512(to, vec512(0, period, pattern, p3));
    int o = V - static_cast<int>(reinterpret_cast<uintptr_t>(to) & (V - 1));
    const __m512i a = vec512(o, period, pattern, p3), b = vec512(o + V, period, pattern, p3),
                  c = vec512(o + 2 * V, period, pattern, p3);
    for (; o + 3 * V <= n; o += 3 * V) {
        _mm512_store_si512(to + o, a);
        _mm512_store_si512(to + o + V, b);
        _mm512_store_si512(to + o + 2 * V, c);
    }
    if (o + V <= n) {
        _mm512_store_si512(to + o, a);
        o += V;
        if (o + V <= n) {
            _mm512_store_si512(to + o, b);
            o += V;
        }
    }
    if (o < n) _mm512_storeu_si512(to + n - V, vec512(n - V, period, pattern, p3));
}

}  // namespace

__attribute__((target("sse2"))) void fillRectSse2(Uint8* to, int pitch, int rowBytes, int h, int period,
                                                  Uint32 pattern) {
    const Pattern3 p3(period, pattern);
    for (int y = 0; y < h; y++, to += pitch) {
        if (rowBytes >= 16) {
            rowSse2(to, rowBytes, period, pattern, &p3);
        } else {
            rowC(to, rowBytes, period, pattern);
        }
    }
}

__attribute__((target("avx2"))) void fillRectAvx2(Uint8* to, int pitch, int rowBytes, int h, int period,
                                                  Uint32 pattern) {
    const Pattern3 p3(period, pattern);
    for (int y = 0; y < h; y++, to += pitch) rowAvx2(to, rowBytes, period, pattern, &p3);
}

__attribute__((target("avx512f"))) void fillRectAvx512(Uint8* to, int pitch, int rowBytes, int h, int period,
                                                       Uint32 pattern) {
    const Pattern3 p3(period, pattern);
    for (int y = 0; y < h; y++, to += pitch) rowAvx512(to, rowBytes, period, pattern, &p3);
}

#endif
