// Test-only native: bytes the C heap has handed out and not taken back.
#include "zuvi_testing_NativeMemory.h"

#include <malloc.h>

extern "C" JNIEXPORT jlong JNICALL Java_zuvi_testing_NativeMemory_heapInUse(JNIEnv*, jclass) {
    struct mallinfo2 mi = mallinfo2();
    return static_cast<jlong>(mi.uordblks + mi.hblkhd);
}
