// What SDL_mixer says finished (a channel, the music), kept for the program
// to read on its own thread: SDL_mixer says it on SDL's audio thread (or on
// the thread that halts), where no Java may run. A small queue under a lock
// of its own that no holder ever waits inside.
#pragma once

// Event codes as the face reads them: channel number for a channel, this for music.
constexpr int kMixerEventMusic = -1;

// The device opened with this many channels / closed (pending events go).
void mixerEventsOpened(int channels);
void mixerEventsClosed();

// From SDL_mixer's callbacks.
void mixerEventChannelFinished(int channel);
void mixerEventMusicFinished();

// Moves up to max pending events, oldest first, into out; returns how many.
// Events beyond the queue's room are counted in *lost (then reset).
int mixerEventsDrain(int* out, int max, int* lost);
