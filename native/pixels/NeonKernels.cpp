// The keyed-copy, fill and opaque-copy kernels of 64-bit ARM's Advanced SIMD (NEON), which
// every aarch64 processor has. Same contracts as the plain C kernels
// (PixelKernels.h); loads and stores go through bytes, so no pixel needs an
// alignment of its own.
#include "pixels/PixelKernels.h"

#ifdef ZUVI_PIXEL_KERNELS_NEON

#include <arm_neon.h>

void keyRect32Neon(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key, Uint32 cmp,
                   Uint32 write) {
    const uint32x4_t k = vdupq_n_u32(key);
    const uint32x4_t c = vdupq_n_u32(cmp);
    const uint32x4_t m = vdupq_n_u32(write);
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            const uint32x4_t v0 = vreinterpretq_u32_u8(vld1q_u8(from + 4 * x));
            const uint32x4_t v1 = vreinterpretq_u32_u8(vld1q_u8(from + 4 * x + 16));
            const uint32x4_t o0 = vreinterpretq_u32_u8(vld1q_u8(to + 4 * x));
            const uint32x4_t o1 = vreinterpretq_u32_u8(vld1q_u8(to + 4 * x + 16));
            // Transparent lanes keep the target's pixel.
            const uint32x4_t t0 = vceqq_u32(vandq_u32(v0, c), k);
            const uint32x4_t t1 = vceqq_u32(vandq_u32(v1, c), k);
            vst1q_u8(to + 4 * x, vreinterpretq_u8_u32(vbslq_u32(t0, o0, vandq_u32(v0, m))));
            vst1q_u8(to + 4 * x + 16, vreinterpretq_u8_u32(vbslq_u32(t1, o1, vandq_u32(v1, m))));
        }
        if (x + 4 <= w) {
            const uint32x4_t v = vreinterpretq_u32_u8(vld1q_u8(from + 4 * x));
            const uint32x4_t o = vreinterpretq_u32_u8(vld1q_u8(to + 4 * x));
            const uint32x4_t t = vceqq_u32(vandq_u32(v, c), k);
            vst1q_u8(to + 4 * x, vreinterpretq_u8_u32(vbslq_u32(t, o, vandq_u32(v, m))));
            x += 4;
        }
        if (x < w) keyRect32C(from + 4 * x, fromPitch, to + 4 * x, toPitch, w - x, 1, key, cmp, write);
    }
}

void keyRect16Neon(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key, Uint32 cmp,
                   Uint32 write) {
    // A key with bits above the pixel's 16 never matches: no lane is transparent.
    const bool keyFits = (key & ~0xFFFFu) == 0;
    const uint16x8_t k = vdupq_n_u16(static_cast<uint16_t>(key));
    const uint16x8_t c = vdupq_n_u16(static_cast<uint16_t>(cmp));
    const uint16x8_t m = vdupq_n_u16(static_cast<uint16_t>(write));
    const uint16x8_t any = vdupq_n_u16(keyFits ? 0xFFFF : 0);
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            const uint16x8_t v = vreinterpretq_u16_u8(vld1q_u8(from + 2 * x));
            const uint16x8_t o = vreinterpretq_u16_u8(vld1q_u8(to + 2 * x));
            const uint16x8_t t = vandq_u16(vceqq_u16(vandq_u16(v, c), k), any);
            vst1q_u8(to + 2 * x, vreinterpretq_u8_u16(vbslq_u16(t, o, vandq_u16(v, m))));
        }
        if (x < w) keyRect16C(from + 2 * x, fromPitch, to + 2 * x, toPitch, w - x, 1, key, cmp, write);
    }
}

void fillRectNeon(Uint8* to, int pitch, int rowBytes, int h, int period, Uint32 pattern) {
    constexpr int V = 16;
    if (rowBytes < V) {
        fillRectC(to, pitch, rowBytes, h, period, pattern);
        return;
    }
    // The pattern laid out from a row's first byte on: the vector that stands
    // at byte offset o of a row starts at bytes + o % period.
    Uint8 bytes[V + 4];
    for (int i = 0; i < V + 4; i++) bytes[i] = static_cast<Uint8>(pattern >> (8 * (i % period)));
    // Three vectors make a whole turn of either period (48 bytes).
    const uint8x16_t a = vld1q_u8(bytes);
    const uint8x16_t b = vld1q_u8(bytes + V % period);
    const uint8x16_t c = vld1q_u8(bytes + 2 * V % period);
    // The row's last vector, ending at its last byte (over bytes already
    // written with the same values).
    const uint8x16_t last = vld1q_u8(bytes + (rowBytes - V) % period);
    for (int y = 0; y < h; y++, to += pitch) {
        int o = 0;
        for (; o + 3 * V <= rowBytes; o += 3 * V) {
            vst1q_u8(to + o, a);
            vst1q_u8(to + o + V, b);
            vst1q_u8(to + o + 2 * V, c);
        }
        if (o + V <= rowBytes) {
            vst1q_u8(to + o, a);
            o += V;
            if (o + V <= rowBytes) {
                vst1q_u8(to + o, b);
                o += V;
            }
        }
        if (o < rowBytes) vst1q_u8(to + rowBytes - V, last);
    }
}

// Rows copied with ordinary stores, two vectors at a time, the last piece
// overlapping the one before it (as the x86 levels do).
void copyRectNeon(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int rowBytes, int h) {
    constexpr int V = 16;
    for (int y = 0; y < h; y++, from += fromPitch, to += toPitch) {
        if (rowBytes < V) {
            copyShortRow(from, to, rowBytes);
            continue;
        }
        int o = 0;
        for (; o + 2 * V <= rowBytes; o += 2 * V) {
            const uint8x16_t a = vld1q_u8(from + o);
            const uint8x16_t b = vld1q_u8(from + o + V);
            vst1q_u8(to + o, a);
            vst1q_u8(to + o + V, b);
        }
        if (o + V <= rowBytes) {
            vst1q_u8(to + o, vld1q_u8(from + o));
            o += V;
        }
        if (o < rowBytes) vst1q_u8(to + rowBytes - V, vld1q_u8(from + rowBytes - V));
    }
}

#endif
