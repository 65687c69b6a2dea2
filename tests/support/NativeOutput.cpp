// Test-only natives: capture what native code writes to file descriptor 1,
// and read the registry's live counts.
#include "zuvi_testing_NativeOutput.h"
#include "zuvi_testing_Registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bridge/Registry.h"
#include "bridge/LibLoad.h"

namespace {
// A value of 0 or more means a capture is running and holds the duplicate of the real descriptor
// 1; begin and end both test it.
int gSavedFd = -1;
FILE* gCapture = nullptr;
}

extern "C" {

JNIEXPORT void JNICALL Java_zuvi_testing_NativeOutput_begin(JNIEnv*, jclass) {
    // Sends text buffered before the capture to the old target, not into the capture file.
    fflush(stdout);
    // A nested begin keeps the running capture, so the saved descriptor is not replaced by the
    // capture file's.
    if (gSavedFd >= 0) return;
    gCapture = tmpfile();
    if (!gCapture) return;
    gSavedFd = dup(1);
    dup2(fileno(gCapture), 1);
}

JNIEXPORT jbyteArray JNICALL Java_zuvi_testing_NativeOutput_end(JNIEnv* env, jclass) {
    // Must come before descriptor 1 is restored, or text still buffered would miss the capture.
    fflush(stdout);
    if (gSavedFd < 0) return env->NewByteArray(0);
    dup2(gSavedFd, 1);
    close(gSavedFd);
    gSavedFd = -1;
    std::string data;
    // Descriptor 1 shared this file's offset, which the writes left at their end.
    fseek(gCapture, 0, SEEK_SET);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, gCapture)) > 0) data.append(buf, n);
    fclose(gCapture);
    gCapture = nullptr;
    // JNI checker warnings printed during the capture must still reach the
    // runner, which fails the test on them.
    if (data.find("in native method") != std::string::npos) {
        // Descriptor 1 is the real output again here; the caller still gets the same bytes.
        fwrite(data.data(), 1, data.size(), stdout);
        fflush(stdout);
    }
    jbyteArray out = env->NewByteArray(static_cast<jsize>(data.size()));
    if (out) env->SetByteArrayRegion(out, 0, static_cast<jsize>(data.size()),
                                     reinterpret_cast<const jbyte*>(data.data()));
    return out;
}

JNIEXPORT jint JNICALL Java_zuvi_testing_Registry_liveCount(JNIEnv*, jclass, jint kind) {
    return zuviRegistryLiveCount(kind);
}

extern "C" void zuviRegistryMarkCallbackThread();

JNIEXPORT void JNICALL Java_zuvi_testing_Registry_markCallbackThread(JNIEnv*, jclass) {
    zuviRegistryMarkCallbackThread();
}

JNIEXPORT jboolean JNICALL Java_zuvi_testing_NativeOutput_getEnvMatches(JNIEnv* env, jclass) {
    // A JNIEnv belongs to one thread, so both sides concern the calling thread.
    return Utils_GetEnv() == env ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
