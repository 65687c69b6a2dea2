// A player's sound, played without letting SMPEG own SDL's audio. SMPEG given
// its audio flag opens SDL's device itself and, when deleted, closes it, which
// in SDL 1.2 stops the whole audio subsystem: behind the program's back (audio
// it started is down), and racing another thread's quit or start (SDL then
// joins its audio thread twice and hangs). So players are made without that
// flag and their sound goes out through the library's own device:
// - while the face's AudioDevice is open, through SDL_mixer's music hook
//   (SMPEG_playAudio, as SDL_mixer documents for SMPEG), beside its channels;
// - otherwise through a device the library opens in the movie's format, under
//   the same device lock as every other open and close, and closes when the
//   player goes; audio that was running before is running after.
#pragma once

#include <smpeg.h>

#include <string>

// Starts feeding a new player's sound (SMPEG made with its audio flag off).
// False, with *why, when the device is held by other sound.
bool movieSoundStart(SMPEG* mpeg, std::string* why);

// Stops feeding it, before SMPEG_delete; closes the library's movie device
// if it opened one for this player.
void movieSoundStop(SMPEG* mpeg);

// closeAudioDeviceLocked: SDL's device closed (any way): no player's sound
// is fed any more.
void movieSoundDeviceClosed();
