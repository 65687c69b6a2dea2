/*
 * Moves elements between native memory and Java byte, short and int arrays, and raises
 * RuntimeException. Each copy passes one shared guard and then makes a single region call. A copy
 * that fails the guard is skipped silently, so callers get no sign of it.
 */
#include "bridge/Exchange.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Region copies run at memcpy speed and never write back into the array,
// unlike Get/Release<Type>ArrayElements, which copy on HotSpot.
template <typename A>
bool countMatches(JNIEnv* env, jint count, const void* native, A array) {
    // The count is in elements, not bytes: 4 ints need 16 bytes of native memory. That size cannot
    // be checked here, so the caller must guarantee it.
    if (native == nullptr || count <= 0 || array == nullptr) return false;
    // JNI forbids the array calls while an exception is pending.
    if (env->ExceptionCheck()) return false;
    // An exact match keeps the region call within bounds; a count of 3 for an array of 4 copies
    // nothing rather than a part.
    return env->GetArrayLength(array) == count;
}

}  // namespace

void copyByteArray(JNIEnv* env, jobject, jint count, const void* source, jbyteArray array) {
    if (countMatches(env, count, source, array))
        env->SetByteArrayRegion(array, 0, count, static_cast<const jbyte*>(source));
}

void copyShortArray(JNIEnv* env, jobject, jint count, const void* source, jshortArray array) {
    if (countMatches(env, count, source, array))
        env->SetShortArrayRegion(array, 0, count, static_cast<const jshort*>(source));
}

void copyIntArray(JNIEnv* env, jobject, jint count, const void* source, jintArray array) {
    if (countMatches(env, count, source, array))
        env->SetIntArrayRegion(array, 0, count, static_cast<const jint*>(source));
}

void copyByteArrayFromJava(JNIEnv* env, jobject, jint count, void* destination, jbyteArray array) {
    if (countMatches(env, count, destination, array))
        env->GetByteArrayRegion(array, 0, count, static_cast<jbyte*>(destination));
}

void copyShortArrayFromJava(JNIEnv* env, jobject, jint count, void* destination, jshortArray array) {
    if (countMatches(env, count, destination, array))
        env->GetShortArrayRegion(array, 0, count, static_cast<jshort*>(destination));
}

void copyIntArrayFromJava(JNIEnv* env, jobject, jint count, void* destination, jintArray array) {
    if (countMatches(env, count, destination, array))
        env->GetIntArrayRegion(array, 0, count, static_cast<jint*>(destination));
}

void throwRuntimeException(JNIEnv* env, const char* message) {
    if (env->ExceptionCheck()) return;  // the first failure is the one Java sees
    jclass cls = env->FindClass("java/lang/RuntimeException");
    // Without the class nothing can be raised, and callers rely on an exception being pending on
    // return, so the process ends here.
    if (cls == nullptr) {
        printf("*** We're really screwed: can't find java.lang.RuntimeException\n");
        fflush(stdout);
        exit(0);
    }
    env->ThrowNew(cls, message);
    // Deleting a local reference is one of the few JNI calls allowed with an exception pending.
    env->DeleteLocalRef(cls);
}
