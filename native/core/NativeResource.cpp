// Natives of sdl.core.NativeResource: the registry's safe point that the
// Java face reaches each time a face object is made or closed.
#include "sdl_core_NativeResource.h"

#include "bridge/Registry.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_sdl_core_NativeResource_safePoint(JNIEnv*, jclass) {
    if (registryOnCallbackThread()) return JNI_FALSE;
    registrySafePoint();
    return JNI_TRUE;
}

}  // extern "C"
