// Test-only natives that drive the array copy functions and the exception
// helper with native buffers made from Java arrays.
#include "zuvi_testing_ExchangeProbe.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/Exchange.h"
#include "bridge/LibLoad.h"

namespace {

// The element size selects the JNI call at compile time: 1 byte reads a byte array, 2 a short
// array, 4 an int array. T must match the real array type, since the casts hide a mismatch from
// the compiler.
template <typename T, typename A>
std::vector<T> nativeCopy(JNIEnv* env, A src) {
    std::vector<T> v;
    // A null array gives an empty vector, just like an empty array; callers test src again to tell
    // the two apart.
    if (src == nullptr) return v;
    jsize n = env->GetArrayLength(src);
    v.resize(static_cast<size_t>(n));
    if constexpr (sizeof(T) == 1) env->GetByteArrayRegion(reinterpret_cast<jbyteArray>(src), 0, n, reinterpret_cast<jbyte*>(v.data()));
    if constexpr (sizeof(T) == 2) env->GetShortArrayRegion(reinterpret_cast<jshortArray>(src), 0, n, reinterpret_cast<jshort*>(v.data()));
    if constexpr (sizeof(T) == 4) env->GetIntArrayRegion(reinterpret_cast<jintArray>(src), 0, n, reinterpret_cast<jint*>(v.data()));
    return v;
}

// Runs on a plain pthread that never attaches to the Java VM and stores what Utils_GetEnv returns
// there.
void* probeThread(void* out) {
    *static_cast<JNIEnv**>(out) = Utils_GetEnv();
    return nullptr;
}

}  // namespace

extern "C" {

// A null src is handed on as a null native pointer, so the copy function's handling of it can be
// tested. The count is passed as given and may differ from the length of src.
JNIEXPORT void JNICALL Java_zuvi_testing_ExchangeProbe_toJavaBytes(JNIEnv* env, jclass c, jint count, jbyteArray src, jbyteArray array) {
    std::vector<jbyte> v = nativeCopy<jbyte>(env, src);
    copyByteArray(env, c, count, src ? v.data() : nullptr, array);
}

JNIEXPORT void JNICALL Java_zuvi_testing_ExchangeProbe_toJavaShorts(JNIEnv* env, jclass c, jint count, jshortArray src, jshortArray array) {
    std::vector<jshort> v = nativeCopy<jshort>(env, src);
    copyShortArray(env, c, count, src ? v.data() : nullptr, array);
}

JNIEXPORT void JNICALL Java_zuvi_testing_ExchangeProbe_toJavaInts(JNIEnv* env, jclass c, jint count, jintArray src, jintArray array) {
    std::vector<jint> v = nativeCopy<jint>(env, src);
    copyIntArray(env, c, count, src ? v.data() : nullptr, array);
}

// Returns the whole native buffer, prefilled with 0x55, so the caller sees which elements were
// written: with nativeSize 4 and two bytes copied, the last two still read 0x55. The vector bounds
// nothing in the copy, so count must not exceed nativeSize.
JNIEXPORT jbyteArray JNICALL Java_zuvi_testing_ExchangeProbe_fromJavaBytes(JNIEnv* env, jclass c, jint count, jbyteArray array, jint nativeSize) {
    std::vector<jbyte> buf(static_cast<size_t>(nativeSize), 0x55);
    copyByteArrayFromJava(env, c, count, buf.data(), array);
    jbyteArray out = env->NewByteArray(nativeSize);
    if (out) env->SetByteArrayRegion(out, 0, nativeSize, buf.data());
    return out;
}

// The filler repeats 0x55 in both bytes, so a half-written element would show as well.
JNIEXPORT jshortArray JNICALL Java_zuvi_testing_ExchangeProbe_fromJavaShorts(JNIEnv* env, jclass c, jint count, jshortArray array, jint nativeSize) {
    std::vector<jshort> buf(static_cast<size_t>(nativeSize), 0x5555);
    copyShortArrayFromJava(env, c, count, buf.data(), array);
    jshortArray out = env->NewShortArray(nativeSize);
    if (out) env->SetShortArrayRegion(out, 0, nativeSize, buf.data());
    return out;
}

// Here nativeSize and count are in ints, not bytes.
JNIEXPORT jintArray JNICALL Java_zuvi_testing_ExchangeProbe_fromJavaInts(JNIEnv* env, jclass c, jint count, jintArray array, jint nativeSize) {
    std::vector<jint> buf(static_cast<size_t>(nativeSize), 0x55555555);
    copyIntArrayFromJava(env, c, count, buf.data(), array);
    jintArray out = env->NewIntArray(nativeSize);
    if (out) env->SetIntArrayRegion(out, 0, nativeSize, buf.data());
    return out;
}

JNIEXPORT void JNICALL Java_zuvi_testing_ExchangeProbe_throwRuntime(JNIEnv* env, jclass, jstring msg) {
    const char* m = env->GetStringUTFChars(msg, nullptr);
    // The text is copied so that the JNI characters can be given back before the exception is
    // raised; no JNI call follows the throw.
    std::string copy(m);
    env->ReleaseStringUTFChars(msg, m);
    throwRuntimeException(env, copy.c_str());
}

JNIEXPORT jboolean JNICALL Java_zuvi_testing_ExchangeProbe_unattachedThreadGetsNoEnv(JNIEnv*, jclass) {
    // Starts as a non-null marker, so the test passes only if the thread really stored null.
    JNIEnv* seen = reinterpret_cast<JNIEnv*>(1);
    pthread_t t;
    if (pthread_create(&t, nullptr, probeThread, &seen) != 0) return JNI_FALSE;
    // The thread writes into this function's stack, so it must have ended before seen is read or
    // goes out of scope.
    pthread_join(t, nullptr);
    return seen == nullptr ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
