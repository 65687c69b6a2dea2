/*
 * Copies colour-keyed blocks between surfaces of one pixel format and leaves every other blit to
 * SDL. keyBlit asks keyBlitApplies first, then clips, turns the format's masks into a key, a
 * compare mask and a write mask, and hands the block to keyCopyRect, which picks a kernel by pixel
 * size. On x86 with SSE2 the 16 and 32-bit kernels come from one shared table, filled from the
 * processor's features on first use; elsewhere the scalar ones serve. All kernels for a pixel size
 * must give the same pixels, since the level may change between calls.
 */
#include "video/KeyBlit.h"

#include "video/CopyBlit.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZUVI_KEYBLIT_X86 1
#endif

namespace {

// ---- Row kernels -------------------------------------------------------------
// Each copies a block: where (p & cmp) != key, the target gets p & write.

void rect32Scalar(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key,
                  Uint32 cmp, Uint32 write) {
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        for (int x = 0; x < w; x++) {
            Uint32 p;
            // memcpy reads the pixel at whatever alignment the row has, which a cast to Uint32*
            // would not allow. With key 0x00FF00FF and cmp 0x00FFFFFF, a pixel 0x80FF00FF compares
            // equal and its target is not written.
            std::memcpy(&p, from + 4 * x, 4);
            if ((p & cmp) != key) {
                p &= write;
                std::memcpy(to + 4 * x, &p, 4);
            }
        }
    }
}

void rect16Scalar(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key,
                  Uint32 cmp, Uint32 write) {
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        for (int x = 0; x < w; x++) {
            Uint16 p;
            std::memcpy(&p, from + 2 * x, 2);
            // The pixel widens to 32 bits with zeros on top, so a key with a bit above the low 16
            // matches nothing and every pixel is copied. The vector kernels have to reproduce
            // this.
            if ((p & cmp) != key) {
                p = static_cast<Uint16>(p & write);
                std::memcpy(to + 2 * x, &p, 2);
            }
        }
    }
}

// Pixels of three bytes, least significant first, as SDL reads them on a
// little-endian machine.
void rect24(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key, Uint32 cmp,
            Uint32 write) {
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        const Uint8* s = from;
        Uint8* d = to;
        for (int x = 0; x < w; x++, s += 3, d += 3) {
            // Bytes 0x11, 0x22, 0x33 give 0x332211. Reading byte by byte never touches a fourth
            // byte, which for the last pixel of a block could lie past the buffer.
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

#if defined(ZUVI_KEYBLIT_X86) && defined(__SSE2__)

void rect32Sse2(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key, Uint32 cmp,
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
            // A lane of t is all ones where the pixel matches the key, so it keeps the old target
            // o; in the other lanes t is zero and v & m gets through. All four lanes are stored,
            // which is why the target has to be read first.
            __m128i r = _mm_or_si128(_mm_and_si128(t, o), _mm_andnot_si128(t, _mm_and_si128(v, m)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x), r);
        }
        // The last w % 4 columns go out as a block one row high, so the pitches passed along move
        // nothing. For w = 10 the loop covers 0 to 7 and the scalar kernel gets 2 pixels from x =
        // 8.
        if (x < w) rect32Scalar(from + 4 * x, fromPitch, to + 4 * x, toPitch, w - x, 1, key, cmp, write);
    }
}

void rect16Sse2(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key, Uint32 cmp,
                Uint32 write) {
    // A key with bits above the pixel's 16 never matches: no lane is transparent.
    const bool keyFits = (key & ~0xFFFFu) == 0;
    // The cast drops the key's upper half: 0x1F81F would turn into 0xF81F and match real pixels.
    // In that case any is zero and clears every lane of the compare, as in the scalar kernel.
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    const __m128i c = _mm_set1_epi16(static_cast<short>(cmp));
    const __m128i m = _mm_set1_epi16(static_cast<short>(write));
    const __m128i any = keyFits ? _mm_set1_epi16(-1) : _mm_setzero_si128();
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * x));
            __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + 2 * x));
            __m128i t = _mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(v, c), k), any);
            __m128i r = _mm_or_si128(_mm_and_si128(t, o), _mm_andnot_si128(t, _mm_and_si128(v, m)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * x), r);
        }
        if (x < w) rect16Scalar(from + 2 * x, fromPitch, to + 2 * x, toPitch, w - x, 1, key, cmp, write);
    }
}

// The target attribute allows AVX2 instructions here even when the rest of the build does not, so
// this may run only on a processor that has them; Kernels::use sees to that by capping the level.
__attribute__((target("avx2"))) void rect32Avx2(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w,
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
            // blendv takes o where the top bit of a mask byte is set. The compare leaves each lane
            // all ones or all zeros, so pixels are never mixed from both sources.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 4 * x), _mm256_blendv_epi8(_mm256_and_si256(v, m), o, t));
        }
        // The rest in groups of 4 and single pixels: a masked store of the
        // last group is slow on some processors.
        if (x < w) rect32Sse2(from + 4 * x, fromPitch, to + 4 * x, toPitch, w - x, 1, key, cmp, write);
    }
}

// With AVX-512 every group, the last one too, is a store under a mask of its
// opaque pixels: no read of the target, nothing past the block touched.
__attribute__((target("avx512f,avx512vl"))) void rect32Avx512(const Uint8* from, int fromPitch, Uint8* to,
                                                              int toPitch, int w, int h, Uint32 key, Uint32 cmp,
                                                              Uint32 write) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i c = _mm256_set1_epi32(static_cast<int>(cmp));
    const __m256i m = _mm256_set1_epi32(static_cast<int>(write));
    // One bit for each pixel left after the groups of 8: w = 13 leaves 5 and gives 0x1F, while w =
    // 16 gives 0 and skips the tail step.
    const __mmask8 tail = static_cast<__mmask8>((1u << (w & 7)) - 1);
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4 * x));
            __mmask8 opaque = _mm256_cmpneq_epu32_mask(_mm256_and_si256(v, c), k);
            _mm256_mask_storeu_epi32(to + 4 * x, opaque, _mm256_and_si256(v, m));
        }
        if (tail) {
            // Lanes outside the mask are not read and cannot fault; they come out as zero.
            __m256i v = _mm256_maskz_loadu_epi32(tail, from + 4 * x);
            // The compare must carry the tail mask too. With a key other than 0 the zeroed lanes
            // would count as opaque, and the store would write past the right edge of the block.
            __mmask8 opaque = _mm256_mask_cmpneq_epu32_mask(tail, _mm256_and_si256(v, c), k);
            _mm256_mask_storeu_epi32(to + 4 * x, opaque, _mm256_and_si256(v, m));
        }
    }
}

__attribute__((target("avx2"))) void rect16Avx2(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w,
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
        // At most 15 pixels remain, which the SSE2 kernel splits again: w = 29 is done as 16 here,
        // then 8, then 5 single pixels.
        if (x < w) rect16Sse2(from + 2 * x, fromPitch, to + 2 * x, toPitch, w - x, 1, key, cmp, write);
    }
}

using RectFn = void (*)(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);

// The kernels in use and the highest level this processor can run. The pointers are plain fields
// without a lock, so the level must not be changed while another thread is copying.
struct Kernels {
    RectFn r32, r16;
    int best;
    Kernels() {
        // Fills the data that __builtin_cpu_supports reads; needed in case the table is first used
        // from a static initialiser, before the runtime has done it.
        __builtin_cpu_init();
        // The AVX-512 kernel works on 256-bit registers with masks, which takes avx512vl besides
        // avx512f. Level 1 needs no test, as this part is built only when SSE2 is assumed
        // throughout.
        best = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") ? 3
               : __builtin_cpu_supports("avx2")                                        ? 2
                                                                                       : 1;
        use(best);
    }
    // Cuts the level down to best, so asking for 3 on an AVX2 processor sets and returns 2. A
    // negative level selects the scalar kernels and returns 0. Level 3 still uses the AVX2 kernel
    // for 16-bit pixels.
    int use(int level) {
        if (level > best) level = best;
        r32 = level >= 3 ? rect32Avx512 : level == 2 ? rect32Avx2 : level == 1 ? rect32Sse2 : rect32Scalar;
        r16 = level >= 2 ? rect16Avx2 : level == 1 ? rect16Sse2 : rect16Scalar;
        return level < 0 ? 0 : level;
    }
};

Kernels& kernels() {
    // Built on the first call, and the language makes that happen once even when threads race for
    // it.
    static Kernels k;
    return k;
}

// Looks the pointer up at each copy, so a level set by keyBlitUseKernel holds from the next block
// on.
#define ZUVI_RECT32 kernels().r32
#define ZUVI_RECT16 kernels().r16
#else
#define ZUVI_RECT32 rect32Scalar
#define ZUVI_RECT16 rect16Scalar
#endif

}  // namespace

int keyBlitUseKernel(int level) {
#if defined(ZUVI_KEYBLIT_X86) && defined(__SSE2__)
    return kernels().use(level);
#else
    (void)level;
    // Only the scalar kernels are built here, so the level is 0 whatever was asked.
    return 0;
#endif
}

namespace {

// SDL's blitters assemble channels through 8-bit values: a format whose
// channels are wider is left to SDL.
bool channelsFit(const SDL_PixelFormat* f) {
    // SDL starts each loss at 8 and takes off one per mask bit in a Uint8: 5 bits give 3, while 10
    // bits wrap round to 254 and fail the test. The bit counts check the masks themselves as well.
    return f->Rloss <= 8 && f->Gloss <= 8 && f->Bloss <= 8 && f->Aloss <= 8 &&
           __builtin_popcount(f->Rmask) <= 8 && __builtin_popcount(f->Gmask) <= 8 &&
           __builtin_popcount(f->Bmask) <= 8 && __builtin_popcount(f->Amask) <= 8;
}

}  // namespace

void keyCopyRect(const void* from, int fromPitch, void* to, int toPitch, int w, int h, int bpp, Uint32 key,
                 Uint32 cmpMask, Uint32 writeMask) {
    // An empty or negative size copies nothing; the AVX-512 tail mask, for one, is worked out from
    // w before any loop tests it.
    if (w <= 0 || h <= 0) return;
    const Uint8* s = static_cast<const Uint8*>(from);
    Uint8* d = static_cast<Uint8*>(to);
    switch (bpp) {
        case 4:
            ZUVI_RECT32(s, fromPitch, d, toPitch, w, h, key, cmpMask, writeMask);
            break;
        case 2:
            ZUVI_RECT16(s, fromPitch, d, toPitch, w, h, key, cmpMask, writeMask);
            break;
        case 3:
            rect24(s, fromPitch, d, toPitch, w, h, key, cmpMask, writeMask);
            break;
        default:
            break;
    }
}

bool keyBlitApplies(const SDL_Surface* src, const SDL_Surface* dst) {
    if (src == nullptr || dst == nullptr || src == dst) return false;
    if (src->pixels == nullptr || dst->pixels == nullptr) return false;
    if (src->locked || dst->locked) return false;  // SDL reports that error
    // keyBlit computes addresses from pixels alone, so a surface whose data starts at an offset
    // must go to SDL.
    if (src->offset != 0 || dst->offset != 0) return false;
    if ((src->flags | dst->flags) & (SDL_HWSURFACE | SDL_ASYNCBLIT)) return false;
    if (dst->flags & SDL_RLEACCEL) return false;  // SDL decodes the target around the blit
    const Uint32 f = src->flags;
    if (!(f & SDL_SRCCOLORKEY)) return false;
    const SDL_PixelFormat* a = src->format;
    const SDL_PixelFormat* b = dst->format;
    if (a == nullptr || b == nullptr) return false;
    // SDL's own test for an alpha blit.
    if ((f & SDL_SRCALPHA) && (a->alpha != SDL_ALPHA_OPAQUE || a->Amask)) return false;
    // SDL encodes a source allowed RLE on its first blit and then frees its
    // pixels (they come back only while it is locked): SDL blits those.
    if (f & (SDL_RLEACCELOK | SDL_RLEACCEL)) return false;
    // With a palette the pixels are indices, and equal masks would not mean equal colours.
    if (a->palette != nullptr || b->palette != nullptr) return false;
    if (a->BytesPerPixel < 2 || a->BytesPerPixel > 4) return false;
    // The kernels move raw bits without shifting channels, which gives the right colours only if
    // depth and all four masks agree.
    if (a->BitsPerPixel != b->BitsPerPixel || a->BytesPerPixel != b->BytesPerPixel || a->Rmask != b->Rmask ||
        a->Gmask != b->Gmask || a->Bmask != b->Bmask || a->Amask != b->Amask)
        return false;
    if (a->BytesPerPixel == 3 && a->Amask != 0) return false;
    return channelsFit(a);
}

int keyBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    // Past this point both rectangles are read and dstrect is written, so null ones, which SDL
    // takes to mean a whole surface or the origin, go to SDL.
    if (srcrect == nullptr || dstrect == nullptr || !keyBlitApplies(src, dst)) {
        return SDL_UpperBlit(src, srcrect, dst, dstrect);
    }
    int sx, sy;
    // On success sx and sy hold the source corner and dstrect the clipped target block, whose w
    // and h become the copy size. With nothing left to copy, the result is still 0, as for a
    // finished blit.
    if (!upperBlitClip(src->w, src->h, srcrect, dst->clip_rect, dstrect, &sx, &sy)) return 0;

    const SDL_PixelFormat* f = src->format;
    const int bpp = f->BytesPerPixel;
    Uint32 key, cmp, write;
    if (bpp == 2) {
        // The 16-bit key loop copies whole pixels.
        cmp = ~f->Amask;
        // The alpha bits leave both sides of the compare; a key that kept them could never match.
        // With Amask 0x8000 a key of 0xFC1F becomes 0x7C1F, and the pixels 0x7C1F and 0xFC1F are
        // both transparent.
        key = f->colorkey & cmp;
        write = ~0u;
    } else {
        // The general key loop takes each pixel apart into its channels and
        // puts it together again: bits outside the masks come out 0.
        cmp = ~f->Amask;
        key = f->colorkey & cmp;
        // With 8-bit red, green and blue masks and no alpha this is 0x00FFFFFF: a pixel 0xAA123456
        // is stored as 0x00123456. The compare still sees the unused top byte, as cmp is then all
        // ones, so 0xAAFF00FF does not match a key of 0x00FF00FF.
        write = f->Rmask | f->Gmask | f->Bmask | f->Amask;
    }
    // Rows count in bytes of pitch, columns in pixels: sx = 3, sy = 2 with pitch 640 and 4-byte
    // pixels starts at 2 * 640 + 12 = 1292.
    const Uint8* from = static_cast<const Uint8*>(src->pixels) + static_cast<size_t>(sy) * src->pitch +
                        static_cast<size_t>(sx) * bpp;
    // Must follow the clipping: a negative x or y in the caller's rectangle would turn into a huge
    // size_t.
    Uint8* to = static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(dstrect->y) * dst->pitch +
                static_cast<size_t>(dstrect->x) * bpp;
    keyCopyRect(from, src->pitch, to, dst->pitch, dstrect->w, dstrect->h, bpp, key, cmp, write);
    return 0;
}
