// The pixel kernels under the library's own blits and fills (keyed and opaque
// copies, fills), at every level of vector instructions, and the one table
// that lists the levels (PixelKernels.cpp). Each level's kernels live in files of their own; a
// level without a kernel of some kind uses the one of the level below.
//
// Adding a level: write its kernels in a new file (declared below), add one
// entry to the table with the test of the processor that runs them. The
// differential tests force every level of the table in turn.
#pragma once

#include <SDL.h>

#include <cstring>

// The keyed copy of a w x h block of pixels of one size (2 or 4 bytes):
// every pixel p with (p & cmp) != key is stored as p & write, the others
// leave the target as it was. Pitches are in bytes; w, h > 0.
using KeyRectFn = void (*)(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int w, int h, Uint32 key,
                           Uint32 cmp, Uint32 write);

// Fills h rows of rowBytes bytes each, pitch bytes apart, starting at to:
// byte i of every row is byte (i % period) of pattern, least significant
// first. period is 3 or 4 (pixels of 1 and 2 bytes come as their value
// repeated through the 4 bytes). rowBytes is a multiple of period's pixel
// size; rows may start at any address. rowBytes, h > 0.
using FillRectFn = void (*)(Uint8* to, int pitch, int rowBytes, int h, int period, Uint32 pattern);

// Copies h rows of rowBytes bytes from one block to another that does not
// overlap it, with ordinary stores. Pitches are in bytes; rowBytes, h > 0.
using CopyRectFn = void (*)(const Uint8* from, int fromPitch, Uint8* to, int toPitch, int rowBytes, int h);

struct PixelKernelLevel {
    const char* name;
    bool (*runs)();  // whether this processor runs the level
    KeyRectFn key32, key16;
    FillRectFn fill;
    CopyRectFn copy;
};

// The kernels in use: those of the best level this processor runs, unless a
// test chose another.
struct PixelKernels {
    KeyRectFn key32, key16;
    FillRectFn fill;
    CopyRectFn copy;
    int level;
};
const PixelKernels& pixelKernels();

// The levels of this build, plain C (level 0) first.
int pixelKernelLevels();
const PixelKernelLevel& pixelKernelLevel(int level);

// Chooses the kernels of level (for tests, which check every level; a level
// past the best this processor runs means the best). Gives the level in use,
// which may be lower than asked.
int pixelKernelsUse(int level);

// A row of fewer than 16 bytes for the copy kernels of every level: two
// overlapping pieces of the largest size that fits, or bytes.
inline void copyShortRow(const Uint8* from, Uint8* to, int n) {
    if (n >= 8) {
        Uint64 a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
        Uint32 a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else {
        for (int i = 0; i < n; i++) to[i] = from[i];
    }
}

// ---- The kernels of each level ----------------------------------------------
// Plain C: every build.
void keyRect32C(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);
void keyRect16C(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);
void fillRectC(Uint8*, int, int, int, int, Uint32);
void copyRectC(const Uint8*, int, Uint8*, int, int, int);
// Pixels of three bytes, least significant first (as SDL reads them on a
// little-endian machine): C at every level.
void keyRect24C(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);

#if defined(__x86_64__) || defined(__i386__)
#define ZUVI_PIXEL_KERNELS_X86 1
// Compiled with target attributes, so that the 32-bit and 64-bit builds
// both carry every level whatever their base instruction set.
void keyRect32Sse2(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);
void keyRect16Sse2(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);
void keyRect32Avx2(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);
void keyRect16Avx2(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);
void keyRect32Avx512(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);
void fillRectSse2(Uint8*, int, int, int, int, Uint32);
void fillRectAvx2(Uint8*, int, int, int, int, Uint32);
void fillRectAvx512(Uint8*, int, int, int, int, Uint32);
void copyRectSse2(const Uint8*, int, Uint8*, int, int, int);
void copyRectAvx2(const Uint8*, int, Uint8*, int, int, int);
#endif

#if defined(__aarch64__)
#define ZUVI_PIXEL_KERNELS_NEON 1
// 64-bit ARM's Advanced SIMD, which every aarch64 processor has
// (NeonKernels.cpp).
void keyRect32Neon(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);
void keyRect16Neon(const Uint8*, int, Uint8*, int, int, int, Uint32, Uint32, Uint32);
void fillRectNeon(Uint8*, int, int, int, int, Uint32);
void copyRectNeon(const Uint8*, int, Uint8*, int, int, int);
#endif
