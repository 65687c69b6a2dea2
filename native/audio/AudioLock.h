// The audio lock that SDLLockAudio takes: while a Java thread holds it, no
// callback of the library (the SDLAudio face's nor the mixer's) runs.
//
// It is the library's own lock, not SDL's mixer mutex: SDL frees that mutex
// with the device, so a Java thread locking or unlocking it could race a
// close on another thread, and a close while a thread held it would wait for
// ever on SDL's audio thread. This lock lives as long as the process; the
// library's callbacks wait for it on entry, and a close never waits for it.
//
// - A lock while no device of the library is open does nothing and records
//   nothing. Locks nest on the thread that holds the lock; other threads
//   wait for it (Java threads only: never the audio thread inside a
//   callback, where locking does nothing, as in SDL).
// - An unlock by a thread that holds nothing does nothing.
// - Closing the device drops the closing thread's own holds; the holds of
//   other threads stay (their critical sections go on) but no longer keep
//   the closing device's audio thread waiting: its callbacks return at once,
//   so SDL can join it. A device opened later calls back once they unlock.
// - A thread that ends while holding the lock gives it back.
#pragma once

// SDLLockAudio / SDLUnlockAudio on a Java thread.
void audioLockAcquire();
void audioLockRelease();

// Called with audioDeviceMutex() held: a device with one of the library's
// callbacks has opened; the device is about to close (drops the caller's
// holds, lets waiting callbacks return); it has closed.
void audioLockDeviceOpened();
void audioLockDeviceClosing();
void audioLockDeviceClosed();

// For the library's callbacks, first thing: waits while a Java thread holds
// the lock. False when the device is closing: the callback then returns
// without mixing.
class AudioCallbackTurn {
public:
    AudioCallbackTurn();
    ~AudioCallbackTurn();
    AudioCallbackTurn(const AudioCallbackTurn&) = delete;
    AudioCallbackTurn& operator=(const AudioCallbackTurn&) = delete;
    explicit operator bool() const { return ok_; }

private:
    bool ok_;
};

// For a callback that must not wait (SDL_mixer's post-mix, which runs with
// SDL's audio mutex held while a Java thread holding this lock may wait for
// that mutex): true when no Java thread holds the lock and the device is
// not closing; the callback then skips its Java part otherwise.
class AudioCallbackTry {
public:
    AudioCallbackTry();
    ~AudioCallbackTry();
    AudioCallbackTry(const AudioCallbackTry&) = delete;
    AudioCallbackTry& operator=(const AudioCallbackTry&) = delete;
    explicit operator bool() const { return ok_; }

private:
    bool ok_;
};
