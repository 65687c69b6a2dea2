// The opaque-copy kernels of plain C and of x86's vector levels: rows copied
// with ordinary stores (SDL's non-temporal ones make the JVM's return fence
// wait for them), the last piece of a row overlapping the one before it.
#include <cstring>

#include "pixels/PixelKernels.h"

#ifdef ZUVI_PIXEL_KERNELS_X86
#include <immintrin.h>
#endif

// Copies a block row by row, stepping source and target by their own pitches, so target bytes
// between rows keep their values. The entry points differ only in the row copy: memcpy, or rowSse2
// and rowAvx2, where a row shorter than one vector goes to the next narrower copy. Source and
// target must not overlap, and rowBytes must not be negative, as the cast to size_t would make it
// huge.
void copyRectC(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int rowBytes, int h) {
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) std::memcpy(to, from, static_cast<size_t>(rowBytes));
}

#ifdef ZUVI_PIXEL_KERNELS_X86

namespace {

__attribute__((target("sse2"))) inline void rowSse2(const Uint8* from, Uint8* to, int n) {
    constexpr int V = 16;
    if (n < V) return copyShortRow(from, to, n);
    int o = 0;
    for (; o + V <= n; o += V)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + o)));
    // Ends exactly at byte n, which needs n >= V: for n = 40 the loop writes bytes 0 to 31 and
    // this store 24 to 39, the shared 8 getting the same values twice.
    if (o < n)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - V),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - V)));
}

__attribute__((target("avx2"))) inline void rowAvx2(const Uint8* from, Uint8* to, int n) {
    constexpr int V = 32;
    // Keeps the final store below from starting before the row.
    if (n < V) return rowSse2(from, to, n);
    int o = 0;
    for (; o + V <= n; o += V)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + o),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + o)));
    if (o < n)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n - V),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n - V)));
}

}  // namespace

__attribute__((target("sse2"))) void copyRectSse2(const Uint8* from, int fromPitch, Uint8* to, int toPitch,
                                                  int rowBytes, int h) {
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) rowSse2(from, to, rowBytes);
}

__attribute__((target("avx2"))) void copyRectAvx2(const Uint8* from, int fromPitch, Uint8* to, int toPitch,
                                                  int rowBytes, int h) {
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) rowAvx2(from, to, rowBytes);
}

#endif
