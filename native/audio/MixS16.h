// SDL_MixAudio for signed 16-bit samples in the machine's byte order, with
// SSE2: the same result byte for byte (each sample scaled by volume / 128,
// truncating toward zero, added to the destination and clipped), several
// times faster than SDL 1.2's one-sample-at-a-time loop. The mixer uses it
// only for devices of that format; tests/native/MixS16Test.cpp holds it to
// SDL_MixAudio over many random cases.
#pragma once

#include <SDL.h>

// Mixes len bytes of src onto dst (an odd last byte is left alone, as SDL
// does) at volume 0 to SDL_MIX_MAXVOLUME.
void mixS16(Uint8* dst, const Uint8* src, Uint32 len, int volume);
