// Records of the audio unit shared between its Java classes.
#pragma once

#include <SDL.h>

#include <cstdint>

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

// Revokes a sample buffer's handle and frees it, under the audio lock so
// that the callback is not mixing from it at that moment.
void freeSampleBuffer(int32_t buffer);
