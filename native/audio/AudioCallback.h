// The binding between SDL's audio thread and the Java object that opened the
// device: the callback SDL calls, the target it calls into, and the handle
// of the device buffer that Java mixes into.
#pragma once

#include <SDL.h>
#include <jni.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "bridge/LockRank.h"
#include "core/Lifecycle.h"

// The SDLAudio object whose audioCallBack is called (a global reference), and
// the method's ID; both null while no device of ours is open.
extern std::atomic<jobject> objCallback;
extern std::atomic<jmethodID> midCallback;

// SDL's callback: hands the device buffer to Java as a stream handle.
void AudioCallback(void* userdata, Uint8* stream, int len);

// Makes receiver the callback target of the device just opened (paused):
// registers the stream handle and resolves audioCallBack. Prints the two
// trace lines. Returns false when the method could not be resolved; the
// VM's error is then pending and callbacks will not enter Java.
bool bindAudioCallback(JNIEnv* env, jobject receiver);

// The stream handle part of bindAudioCallback: registers a new handle for
// SDL's device buffer (repointed by each callback) and returns it.
int32_t bindAudioStream();

// Revokes the stream handle, waiting for a mix through it to end; callbacks
// after it call no Java. Before SDL_CloseAudio frees the buffer it names.
void revokeAudioStream();

// Forgets the callback target and revokes the stream handle. Call only once
// SDL's audio thread has ended.
void unbindAudioCallback(JNIEnv* env);

// Closes SDL's device (if one is open) and forgets the binding; refused
// inside the callback, where closing would wait for its own thread.
void closeAudioDevice(JNIEnv* env);

// closeAudioDevice for a caller that holds audioDeviceMutex(), taken inside
// a DeviceClosing, a held ScopeExclusion of audio or a start or stop of SDL.
void closeAudioDeviceLocked(JNIEnv* env);

// Before audio stops: closes the device and forgets the binding.
void audioOnQuit();

// Serialises opening and closing SDL's device, whichever way it is opened
// (SDLAudio, the device face): SDL 1.2 joins its audio thread twice, and
// hangs, when two threads close it at once. Never taken on SDL's audio
// thread inside a callback, where closing is refused anyway.
RankedMutex& audioDeviceMutex();

// Held while a device is opened: audioDeviceMutex(), then an SdlUse of every
// scope, since SDL_OpenAudio starts SDL's audio when it is not running, which
// changes SDL's record of what runs, shared by all subsystems (never beside a
// start or stop of SDL on another thread, which closes the device in its own
// steps and then lets SDL stop audio). The use is taken second: a close
// holding the mutex waits for audio uses, so none may wait for the mutex.
// Empty, holding neither, while such a start or stop runs: the open then fails.
class DeviceOpening {
public:
    DeviceOpening() : lock_(audioDeviceMutex()), use_(kScopeAll) {
        if (!use_) lock_.unlock();
    }
    explicit operator bool() const { return static_cast<bool>(use_); }

private:
    std::unique_lock<RankedMutex> lock_;
    SdlUse use_;
};

// Held around a close of SDL's device on a thread that is not starting or
// stopping SDL: SDL_CloseAudio stops SDL's audio, which writes SDL's record
// of what runs, shared with every start and stop: so the close is one of
// them (the change lock, with the audio paths excluded), taken before
// audioDeviceMutex() as a stop of audio takes them. The thread's movie
// display holds go back first, as around every change (mpeg/DisplayHolds.h).
// Blocks while another thread starts or stops SDL. Never on SDL's audio
// thread inside a callback (closing is refused there).
class DeviceClosing {
public:
    DeviceClosing();
    ~DeviceClosing();
    DeviceClosing(const DeviceClosing&) = delete;
    DeviceClosing& operator=(const DeviceClosing&) = delete;

private:
    struct HoldsGivenBack {
        HoldsGivenBack();
        ~HoldsGivenBack();
    } holds_;
    ScopeExclusion audio_;
    std::unique_lock<RankedMutex> lock_;
};

// SDL opens the dummy and disk drivers with any rate, and their thread then
// sleeps one buffer's duration at a time: a negative or absurd rate, or a
// buffer lasting minutes, makes closing the device hang. 0 asks SDL for its
// default and is fine.
bool deviceFormatUsable(const SDL_AudioSpec& s);
