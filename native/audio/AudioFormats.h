// Sample formats and channel counts the audio face accepts before SDL sees
// them (SDL builds odd conversions, or divides by a sample size of 0, for
// codes it does not know).
#pragma once

#include <SDL.h>

inline bool knownAudioFormat(int format) {
    switch (format) {
        case AUDIO_U8:
        case AUDIO_S8:
        case AUDIO_U16LSB:
        case AUDIO_S16LSB:
        case AUDIO_U16MSB:
        case AUDIO_S16MSB:
            return true;
        default:
            return false;
    }
}

inline bool knownChannelCount(int channels) {
    return channels == 1 || channels == 2 || channels == 4 || channels == 6;
}
