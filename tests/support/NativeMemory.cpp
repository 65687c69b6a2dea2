// Test-only natives: bytes the C heap has handed out and not taken back, and
// a cap on the address space that makes a large allocation fail on purpose.
#include "zuvi_testing_NativeMemory.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

extern "C" JNIEXPORT jlong JNICALL Java_zuvi_testing_NativeMemory_heapInUse(JNIEnv*, jclass) {
    struct mallinfo2 mi = mallinfo2();
    return static_cast<jlong>(mi.uordblks + mi.hblkhd);
}

// The soft RLIMIT_AS becomes what the process maps now plus headroom bytes;
// the previous soft limit is returned for restoreAddressSpace (-2 when the
// mapped size or the limit could not be read or set).
extern "C" JNIEXPORT jlong JNICALL Java_zuvi_testing_NativeMemory_capAddressSpace(JNIEnv*, jclass, jlong headroom) {
    unsigned long long pages = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (f == nullptr) return -2;
    int got = fscanf(f, "%llu", &pages);
    fclose(f);
    if (got != 1) return -2;
    struct rlimit old;
    if (getrlimit(RLIMIT_AS, &old) != 0) return -2;
    struct rlimit cap = old;
    cap.rlim_cur = static_cast<rlim_t>(pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) +
                                       static_cast<unsigned long long>(headroom));
    if (old.rlim_max != RLIM_INFINITY && cap.rlim_cur > old.rlim_max) cap.rlim_cur = old.rlim_max;
    if (setrlimit(RLIMIT_AS, &cap) != 0) return -2;
    return old.rlim_cur == RLIM_INFINITY ? -1 : static_cast<jlong>(old.rlim_cur);
}

// Puts back the soft limit capAddressSpace returned (-1: none).
extern "C" JNIEXPORT void JNICALL Java_zuvi_testing_NativeMemory_restoreAddressSpace(JNIEnv*, jclass, jlong limit) {
    struct rlimit now;
    if (getrlimit(RLIMIT_AS, &now) != 0) return;
    now.rlim_cur = limit == -1 ? now.rlim_max : static_cast<rlim_t>(limit);
    setrlimit(RLIMIT_AS, &now);
}
