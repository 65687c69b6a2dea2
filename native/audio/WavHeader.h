// A look at a WAV file's format chunk before SDL decodes it. SDL 1.2's ADPCM
// decoders divide by the block size and index per-channel state for at most
// two channels without checking either, so a damaged header crashes them.
#pragma once

// False when the file declares ADPCM sound that SDL's decoder cannot take
// safely (no block size, no channel or more than two, or more samples per
// block than a block holds); true otherwise, also when the file cannot be
// read or parsed (SDL then reports its own error).
bool wavHeaderIsSafe(const char* path);
