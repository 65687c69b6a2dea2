// The library's entry: JNI_OnLoad / JNI_OnUnload and the cached VM.
#include "bridge/LibLoad.h"

#include <SDL.h>

#include <cstdio>

#include "bridge/Trace.h"

// The VM pointer is valid on every thread, unlike a JNIEnv, which belongs to one; hence this is
// what gets cached.
JavaVM* cached_jvm = nullptr;

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    printf("SDL Version used: %d.%d.%d\n", SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    printf("-JNI- JNI_OnLoad \n");
    fflush(stdout);
    cached_jvm = vm;
    JNIEnv* env = nullptr;
    // Failing to get an environment only skips the trace switch; loading still succeeds.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2) == JNI_OK) readTraceSwitch(env);
    return JNI_VERSION_1_2;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {}

extern "C" JNIEnv* Utils_GetEnv() {
    if (cached_jvm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    // GetEnv does not attach the thread: on an unattached one env comes back null, so callers must
    // check.
    cached_jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2);
    return env;
}
