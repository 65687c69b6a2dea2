// The library's own mixer: N channels of sounds (converted sample buffers)
// or music, mixed on SDL's audio thread with SDL_MixAudio. No Java runs per
// buffer and nothing is allocated per buffer; an optional Java callback adds
// synthesised samples on top.
//
// One device exists: a mixer id names the device the mixer opened, and dies
// when that device closes (by the face, SDLCloseAudio or SDL quitting). Every
// operation given an id that names no open mixer fails with SDL's error set.
#pragma once

#include <SDL.h>
#include <jni.h>

#include <cstdint>

struct Music;

constexpr int kMixerMaxChannels = 64;

// Opens SDL's device with the mixer as its callback (unpaused). Fills
// granted; returns the mixer id, or 0 with SDL's error set.
int32_t mixerOpen(const SDL_AudioSpec& wanted, int channels, SDL_AudioSpec* granted);

// Closes the device the mixer opened. False (error set) for a dead id, or on
// the audio thread inside a callback.
bool mixerClose(JNIEnv* env, int32_t id);

// The device format the mixer runs with.
bool mixerSpec(int32_t id, SDL_AudioSpec* spec);

// Starts a sound (a sample buffer handle) or music on channel (or, for -1,
// the first idle channel). loops: plays after the first, -1 for ever.
// Returns the channel, or -1 with SDL's error set. On failure music is
// closed.
int mixerPlaySound(int32_t id, int channel, int32_t buffer, int volume, int loops);
int mixerPlayMusic(int32_t id, int channel, Music* music, int volume);

// Channel operations; channel -1 means every channel where noted. False,
// with SDL's error set, for a dead id or a channel out of range.
bool mixerStop(int32_t id, int channel);                     // -1: all
bool mixerPauseChannel(int32_t id, int channel, bool pause);  // -1: all
bool mixerSetVolume(int32_t id, int channel, int volume);     // -1: all
bool mixerFadeOut(int32_t id, int channel, int ms);           // -1: all
// 1 playing (paused channels count), 0 idle, -1 error.
int mixerIsPlaying(int32_t id, int channel);
int mixerVolume(int32_t id, int channel);  // -1 error

// Pauses or resumes the whole device.
bool mixerPauseDevice(int32_t id, bool pause);

// Device buffers the mixer has filled since it opened; -1 for a dead id.
long long mixerBuffersMixed(int32_t id);

// Sets (target non-null) or removes the Java callback: target is a
// sdl.audio.SynthBridge whose fill(byte[]) runs on the audio thread once per
// buffer after the channels; buffer (the device buffer's size) is then mixed
// on top at full volume. Refused inside a callback.
bool mixerSetSynth(JNIEnv* env, int32_t id, jobject target, jbyteArray buffer);
