#include "audio/MixS16.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

inline int16_t mixOne(int16_t d, int16_t s, int volume) {
    int v = d + s * volume / SDL_MIX_MAXVOLUME;
    return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

}  // namespace

void mixS16(Uint8* dst, const Uint8* src, Uint32 len, int volume) {
    if (volume <= 0) return;  // SDL returns at once for volume 0
    size_t n = len / 2;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i vol = _mm_set1_epi16(static_cast<short>(volume));
    const __m128i bias = _mm_set1_epi32(SDL_MIX_MAXVOLUME - 1);
    for (; i + 8 <= n; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 2 * i));
        // 32-bit products s * volume, low and high four samples.
        __m128i lo16 = _mm_mullo_epi16(s, vol);
        __m128i hi16 = _mm_mulhi_epi16(s, vol);
        __m128i plo = _mm_unpacklo_epi16(lo16, hi16);
        __m128i phi = _mm_unpackhi_epi16(lo16, hi16);
        // Division by 128 truncating toward zero: add 127 to negative products, then shift.
        plo = _mm_srai_epi32(_mm_add_epi32(plo, _mm_and_si128(_mm_srai_epi32(plo, 31), bias)), 7);
        phi = _mm_srai_epi32(_mm_add_epi32(phi, _mm_and_si128(_mm_srai_epi32(phi, 31), bias)), 7);
        // Within -32768..32767 for volumes up to 128, so packing changes nothing; the add clips.
        __m128i scaled = _mm_packs_epi32(plo, phi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_adds_epi16(d, scaled));
    }
#endif
    for (; i < n; i++) {
        int16_t d, s;
        memcpy(&d, dst + 2 * i, 2);
        memcpy(&s, src + 2 * i, 2);
        d = mixOne(d, s, volume);
        memcpy(dst + 2 * i, &d, 2);
    }
}
