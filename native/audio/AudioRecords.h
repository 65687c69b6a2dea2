// Records of the audio unit shared between its Java classes.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "bridge/Lookup.h"

// A conversion record: SDL's structure plus the handle of the sample buffer
// that loadAndConvertSDLAudio made for it (0 for none), so that Java reaches
// the buffer only through a handle that dies when the buffer is freed.
// given: the handle went out through getBufferHandle; until then nobody but
// the record can free the buffer, so freeing the record frees it too.
struct ZuviAudioCvt {
    SDL_AudioCVT cvt;
    int32_t buffer;
    bool given;
};

ZUVI_HANDLE_KIND(ZuviAudioCvt, KIND_AUDIO_CVT);

// Revokes a sample buffer's handle; the bytes are freed once no mix from
// them runs (on the audio thread or any other): at once by the freeing thread
// when none does, else at the registry's next safe point (never on SDL's
// audio thread).
void freeSampleBuffer(int32_t buffer);
