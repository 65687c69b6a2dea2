// The device face on SDL_mixer: SDL_mixer opens SDL's device and mixes its
// channels and music on SDL's audio thread; this unit keeps SDL_mixer's
// global state safe for many Java threads and for SDL's device closing by
// any of its ways (the face, SDLCloseAudio, SDL quitting).
//
// One device exists: a mixer id names the device the face opened, and dies
// when that device closes. Every operation given an id that names no open
// mixer fails with the reason set (AudioError.h). Music ids name SDL_mixer
// music loaded for the open device; they die with it.
//
// Threads: every function may be called from any Java thread, and from SDL's
// audio thread inside the face's own synth callback (where SDL's audio
// mutex is already this thread's), except where said.
#pragma once

#include <SDL.h>
#include <jni.h>

#include <cstdint>
#include <string>

constexpr int kMixerMaxChannels = 64;

// Opens SDL's device through Mix_OpenAudio with the given number of
// channels, and starts it playing. Fills granted; returns the mixer id, or
// 0 with the reason set.
int32_t mixerOpen(const SDL_AudioSpec& wanted, int channels, SDL_AudioSpec* granted);

// Closes the device the mixer opened. False (reason set) for a dead id, or
// on the audio thread inside a callback.
bool mixerClose(JNIEnv* env, int32_t id);

// For closeAudioDeviceLocked (device lock held, not on the audio thread):
// when the mixer owns SDL's device, closes it through Mix_CloseAudio (which
// closes SDL's device) and frees its music; true then. False when the
// mixer holds no device (the caller closes SDL's device itself).
bool mixerShutDevice();

// For closeAudioDeviceLocked, once SDL's device is closed (any way; device
// lock held, not on the audio thread): the device face's synthesizer target
// and its buffers go.
void mixerDeviceClosed(JNIEnv* env);

// The device format the mixer runs with.
bool mixerSpec(int32_t id, SDL_AudioSpec* spec);

// The result of a play that found no channel: every channel of the group is busy.
constexpr int kMixerNoChannel = -2;

// Starts a sound (a sample buffer handle) on channel, or for -1 on the first
// idle channel that is not reserved. loops: plays after the first, -1 for
// ever; fadeMs > 0 fades it in; ticks > 0 stops it after that many ms.
// Returns the channel, kMixerNoChannel when none is idle, or -1 with the
// reason set.
int mixerPlaySound(int32_t id, int channel, int32_t buffer, int volume, int loops, int fadeMs, int ticks);

// Channel operations; channel -1 means every channel where noted. False,
// with the reason set, for a dead id or a channel out of range.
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
// buffer after the channels (SDL_mixer's post-mix); buffer (the device
// buffer's size) is then mixed on top at full volume. Refused inside a callback.
bool mixerSetSynth(JNIEnv* env, int32_t id, jobject target, jbyteArray buffer);

// Frees a sample buffer handle (what SDLAudioCvt.freeByteBuffer does), after
// stopping every channel that plays it: SDL_mixer reads a playing sound's
// bytes on the audio thread.
void mixerReleaseSampleBuffer(int32_t buffer);

// ---- Music (SDL_mixer's one music stream beside the channels).

// Loads a music file (any format SDL_mixer reads) for the open device.
// Returns a music id, or 0 with the reason set.
int32_t mixerLoadMusic(int32_t id, const char* path);
// Frees a music (stopping it first if it plays). False for a dead id.
bool mixerFreeMusic(int32_t music);
// Mix_MusicType of a music; -1 for a dead id.
int mixerMusicType(int32_t music);
// Plays music (replacing what plays), loops: plays after the first, -1 for
// ever; fadeMs > 0 fades in; position >= 0 starts there (seconds, or the
// pattern for tracker music).
bool mixerPlayMusic(int32_t id, int32_t music, int loops, int fadeMs, double position);
bool mixerHaltMusic(int32_t id);
bool mixerFadeOutMusic(int32_t id, int ms);
bool mixerPauseMusic(int32_t id, bool pause);
bool mixerRewindMusic(int32_t id);
bool mixerSetMusicPosition(int32_t id, double position);
bool mixerSetMusicVolume(int32_t id, int volume);
int mixerMusicVolume(int32_t id);   // -1 error
int mixerMusicPlaying(int32_t id);  // 1 playing (paused counts), 0 not, -1 error
// ---- Channel groups and reserved channels (Mix_ReserveChannels, Mix_Group*).

// Keeps channels 0 to count - 1 out of plays on "the first idle channel";
// returns how many are reserved, -1 on error.
int mixerReserveChannels(int32_t id, int count);
// Tags channels from..to with tag (-1: no group).
bool mixerGroupChannels(int32_t id, int from, int to, int tag);
enum GroupQuery { kGroupCount, kGroupAvailable, kGroupOldest, kGroupNewest };
// The answer (a channel, -1 for none; a count), or -2 on error.
int mixerGroupQuery(int32_t id, int tag, int what);
// Stops (fadeMs 0) or fades out every channel of a group.
bool mixerGroupStop(int32_t id, int tag, int fadeMs);
// Plays on an idle channel of the group, or its oldest when takeOldest;
// returns as mixerPlaySound.
int mixerPlayInGroup(int32_t id, int tag, bool takeOldest, int32_t buffer, int volume, int loops, int fadeMs,
                     int ticks);

// ---- Placement (SDL_mixer's position effects), per channel or, for channel
// MIX_CHANNEL_POST (-2), on the whole mix. kPlaceNone removes them all.
enum Placement { kPlaceNone, kPlacePanning, kPlacePosition, kPlaceDistance, kPlaceReverse };
bool mixerPlace(int32_t id, int channel, int what, int a, int b);

// Moves pending finished notifications (a channel number, or
// kMixerEventMusic) into out, oldest first; -1 for a dead id.
int mixerDrainFinished(int32_t id, int* out, int max, int* lost);

// Music ids alive (for tests: nothing is left behind).
int mixerLiveMusicCount();

// True when some thread holds the mixer's lock now (for tests: what runs
// under it). Never waits.
bool mixerLockTaken();

// ---- A movie's sound through SDL_mixer's music hook (mpeg/MovieSound.*).
struct _SMPEG;
// With the face's device open: tells SMPEG the device's format and hooks the
// movie's sound in place of music (1); 0 when no device of the face is
// open; -1 with *why when the device cannot play it (SMPEG converts only to
// the stream's rate or half of it, signed 16-bit).
int mixerHookMovie(struct _SMPEG* mpeg, const SDL_AudioSpec& wanted, std::string* why);
// Unhooks it (SDL_mixer's music plays again); the audio thread has let go
// of the player when this returns.
void mixerUnhookMovie(struct _SMPEG* mpeg);
