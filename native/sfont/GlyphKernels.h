// The font engine's copy of glyph ink onto a target. A glyph's opaque pixels
// are known when the font's copy for a format is made, one bit a pixel, one
// 64-bit mask a row of ink: drawing stores those pixels and compares nothing.
// A draw is cut to the clip rectangle first (rows dropped, columns shifted
// out of the masks), and then goes to the kernel in one call for the whole
// string.
#pragma once

#include <SDL.h>

// One glyph's ink, cut to the clip rectangle.
struct GlyphSpan {
    const Uint8* from;    // the cut ink's top-left pixel in the font's copy
    int fromPitch;        // bytes from one of its rows to the next
    Uint8* to;            // where that pixel goes in the target
    const Uint64* masks;  // one a row: bit i is the ink row's pixel i, set where opaque
    int shift;            // columns cut off at the ink's left: the row's pixel 0 is bit shift
    int w, h;             // the cut rectangle: w in 1..64, h > 0
};

// Draws the n spans onto a target of toPitch bytes a row, pixels of bytes (2,
// 3 or 4) bytes.
// none is the value of the copy's pixels that are not ink (for kernels that
// compare instead of reading the masks). The font's copy has
// kGlyphRowPadding bytes after its last row, which the vector kernels may
// read (never store).
using GlyphDrawFn = void (*)(const GlyphSpan* spans, int n, int toPitch, int bytes, Uint32 none);

// The kernel for the pixel kernels' level in use (PixelKernels.h): a level
// that has no glyph kernel of its own uses the one of the level below.
GlyphDrawFn glyphKernel();

// Bytes the vector kernels may read past a row's end.
constexpr int kGlyphRowPadding = 64;
