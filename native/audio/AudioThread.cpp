#include "audio/AudioThread.h"

#include <pthread.h>

#include "bridge/LibLoad.h"
#include "bridge/Registry.h"

namespace {

// The audio thread's environment, and whether it is inside the upcall.
thread_local JNIEnv* tEnv = nullptr;
thread_local bool tInCallback = false;

// Detaches an attached thread when it ends, so the VM keeps no dead thread.
pthread_key_t gDetachKey;
pthread_once_t gDetachOnce = PTHREAD_ONCE_INIT;

void detachAtExit(void*) {
    if (cached_jvm != nullptr) cached_jvm->DetachCurrentThread();
}

void makeDetachKey() { pthread_key_create(&gDetachKey, detachAtExit); }

}  // namespace

JNIEnv* audioThreadEnv() {
    if (tEnv != nullptr) return tEnv;
    registryMarkCallbackThread();  // SDL's thread: frees nothing (NativeResource, the registry)
    if (cached_jvm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    if (cached_jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2) == JNI_OK) {
        tEnv = env;  // attached by someone else, who also detaches it
        return env;
    }
    // A daemon thread: a program that never closes the device can still exit.
    if (cached_jvm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    pthread_once(&gDetachOnce, makeDetachKey);
    pthread_setspecific(gDetachKey, env);
    tEnv = env;
    return env;
}

bool insideAudioCallback() { return tInCallback; }

AudioCallbackScope::AudioCallbackScope() : was_(tInCallback) { tInCallback = true; }
AudioCallbackScope::~AudioCallbackScope() { tInCallback = was_; }
