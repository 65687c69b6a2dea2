// Records of the audio unit shared between its Java classes.
#pragma once

#include <SDL.h>

#include <cstdint>

// A conversion record: SDL's structure plus the handle of the sample buffer
// that loadAndConvertSDLAudio made for it (0 for none), so that Java reaches
// the buffer only through a handle that dies when the buffer is freed.
struct ZuviAudioCvt {
    SDL_AudioCVT cvt;
    int32_t buffer;
};
