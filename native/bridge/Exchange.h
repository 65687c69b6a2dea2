// Copies between native memory and Java primitive arrays, and the one way
// the library raises a Java exception.
#pragma once

#include <jni.h>

// Each copies count elements in one bulk region copy, and only when count
// equals the array's length; a null array or source, or a count of 0, does
// nothing. No exception is raised.
void copyByteArray(JNIEnv* env, jobject caller, jint count, const void* source, jbyteArray array);
void copyShortArray(JNIEnv* env, jobject caller, jint count, const void* source, jshortArray array);
void copyIntArray(JNIEnv* env, jobject caller, jint count, const void* source, jintArray array);
void copyByteArrayFromJava(JNIEnv* env, jobject caller, jint count, void* destination, jbyteArray array);
void copyShortArrayFromJava(JNIEnv* env, jobject caller, jint count, void* destination, jshortArray array);
void copyIntArrayFromJava(JNIEnv* env, jobject caller, jint count, void* destination, jintArray array);

// Raises java.lang.RuntimeException(message). The exception is pending when
// this returns: the caller returns to Java at once with its failure value.
void throwRuntimeException(JNIEnv* env, const char* message);
