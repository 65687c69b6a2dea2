/*
 * Picks the fastest pixel kernels this processor can run and hands them out as one set of function
 * pointers. The first call to pixelKernels or pixelKernelsUse builds the shared Chooser, which
 * walks kLevels upwards to find the best level. Later calls of pixelKernelsUse rewrite that same
 * set.
 */
#include "pixels/PixelKernels.h"

namespace {

bool always() { return true; }

#ifdef ZUVI_PIXEL_KERNELS_X86
bool hasSse2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2");
}
bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
bool hasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}
#endif

// Every level of this build, lowest first. A null kernel is the level
// below's.
const PixelKernelLevel kLevels[] = {
    {"C", always, keyRect32C, keyRect16C, fillRectC, copyRectC},
#ifdef ZUVI_PIXEL_KERNELS_X86
    {"SSE2", hasSse2, keyRect32Sse2, keyRect16Sse2, fillRectSse2, copyRectSse2},
    {"AVX2", hasAvx2, keyRect32Avx2, keyRect16Avx2, fillRectAvx2, copyRectAvx2},
    {"AVX-512", hasAvx512, keyRect32Avx512, nullptr, fillRectAvx512, nullptr},
#endif
#ifdef ZUVI_PIXEL_KERNELS_NEON
    {"NEON", always, keyRect32Neon, keyRect16Neon, fillRectNeon, copyRectNeon},
#endif
};
constexpr int kLevelCount = sizeof kLevels / sizeof kLevels[0];

struct Chooser {
    PixelKernels in{};
    int best = 0;
    Chooser() {
        // Levels build on each other: the best is the last of the unbroken
        // run of levels this processor runs.
        while (best + 1 < kLevelCount && kLevels[best + 1].runs()) best++;
        use(best);
    }
    int use(int level) {
        // Capping at best keeps a forced level from installing instructions this processor lacks.
        if (level > best) level = best;
        if (level < 0) level = 0;
        in = PixelKernels{nullptr, nullptr, nullptr, nullptr, level};
        // Going up from 0 lets a null entry keep the lower level's pointer: level 3 on x86 takes
        // key32 and fill from AVX-512, key16 and copy from AVX2.
        for (int i = 0; i <= level; i++) {
            const PixelKernelLevel& l = kLevels[i];
            if (l.key32) in.key32 = l.key32;
            if (l.key16) in.key16 = l.key16;
            if (l.fill) in.fill = l.fill;
            if (l.copy) in.copy = l.copy;
        }
        return level;
    }
};

Chooser& chooser() {
    static Chooser c;
    return c;
}

}  // namespace

// The reference stays live: a later pixelKernelsUse changes what its holder sees, without a lock.
const PixelKernels& pixelKernels() { return chooser().in; }

int pixelKernelLevels() { return kLevelCount; }

// Clamps to the table, not to best, so check runs() before calling the kernels.
const PixelKernelLevel& pixelKernelLevel(int level) {
    return kLevels[level < 0 ? 0 : level >= kLevelCount ? kLevelCount - 1 : level];
}

int pixelKernelsUse(int level) { return chooser().use(level); }
