// Music for the mixer: an MPEG-1 audio stream that SMPEG decodes into a
// buffer the mixer owns, instead of opening SDL's device itself.
#pragma once

#include <SDL.h>

struct Music;

// Opens an MPEG-1 audio file (layers I to III, or a program stream with
// sound) for a device of the given format, and starts decoding. The file is
// opened once, as a regular file, and handed to SMPEG as an open stream; a file
// that does not begin like an MPEG stream never reaches SMPEG. loop: SMPEG
// starts again at the end. nullptr with SDL's error set on failure.
Music* musicOpen(const char* path, const SDL_AudioSpec& device, bool loop);

// Mixes the next len bytes of music onto stream at volume 0..128. Returns
// false once the music has ended (nothing more will come). Audio thread.
bool musicMix(Music* m, Uint8* stream, int len, int volume);

// Stops the decoder, waits for its threads and frees everything. Never on
// the audio thread (SMPEG joins its threads).
void musicClose(Music* m);
