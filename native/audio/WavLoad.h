// Loading a WAV file and converting all of it to one audio format, shared by
// the SDLAudio natives and the device face. Owns every intermediate buffer,
// so no failure path leaks SDL's WAV data or the conversion buffer.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <memory>

struct FreeDeleter {
    void operator()(void* p) const { free(p); }
};

// SDL's WAV data, released with SDL_FreeWAV.
struct WavDeleter {
    void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};
using WavData = std::unique_ptr<Uint8, WavDeleter>;

// Where a load stopped; the reason is SDL's error text.
enum class WavStage { Ok, Load, Build, Memory, Convert };

struct ConvertedWav {
    SDL_AudioSpec source{};                    // the file's format, as SDL_LoadWAV read it
    SDL_AudioCVT cvt{};                        // the conversion, with buf cleared
    std::unique_ptr<Uint8, FreeDeleter> buf;   // len_mult * len bytes, len_cvt of sound
};

// Reads the file's format and sound (refusing ADPCM headers SDL's decoder
// would crash on).
WavStage loadWav(const char* path, SDL_AudioSpec* spec, WavData* data, Uint32* length);

// Loads path and converts it to the target's rate, format and channels.
WavStage loadConvertedWav(const char* path, const SDL_AudioSpec& target, ConvertedWav* out);

// The same for every format SDL_mixer decodes into a sound: WAV (SDL's own
// loader, as above), OGG Vorbis, FLAC, VOC and AIFF, told apart by their first
// bytes as Mix_LoadWAV_RW does; the conversion is the guarded one above.
WavStage loadConvertedSound(const char* path, const SDL_AudioSpec& target, ConvertedWav* out);

// A read-only stream of the file for SDL_mixer's decoders, or null (SDL's
// error says why). A read that comes short leaves zeros where nothing was
// read: SDL 1.2's SDL_ReadLE32/SDL_ReadBE32 otherwise return whatever their
// local variable held, and SDL_mixer's AIFF decoder walks chunks until it
// reads a length of 0 (its seek test never ends the walk), so past the end
// of a cut file it looped for ever on that stale value (on arm64, where it
// is seldom 0). The counts returned are the file's own.
SDL_RWops* openSoundFile(const char* path);

// Converts samples already loaded (in out->source's format).
WavStage convertLoaded(WavData data, Uint32 dataLen, const SDL_AudioSpec& target, ConvertedWav* out);
