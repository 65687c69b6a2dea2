#pragma once

#include <jni.h>

// The VM that loaded the library; set once by JNI_OnLoad, never cleared.
extern JavaVM* cached_jvm;

// The JNIEnv of the calling thread, or nullptr when the thread is not
// attached (or before the library was loaded). Never attaches.
extern "C" __attribute__((visibility("default"))) JNIEnv* Utils_GetEnv();
