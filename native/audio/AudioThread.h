// SDL's audio thread as the library's callbacks see it: its JNI environment,
// and whether it is inside one of their upcalls into Java. The device, its
// lock and the mixer all ask; this knows none of them.
#pragma once

#include <jni.h>

// True on SDL's audio thread while it is in a callback's upcall.
bool insideAudioCallback();

// Marks the calling thread as SDL's audio thread inside a callback for the
// scope's life.
class AudioCallbackScope {
public:
    AudioCallbackScope();
    ~AudioCallbackScope();
    AudioCallbackScope(const AudioCallbackScope&) = delete;
    AudioCallbackScope& operator=(const AudioCallbackScope&) = delete;

private:
    bool was_;
};

// The audio thread's JNI environment: attached as a daemon on first use and
// detached when the thread ends. nullptr when the VM cannot attach it.
JNIEnv* audioThreadEnv();
