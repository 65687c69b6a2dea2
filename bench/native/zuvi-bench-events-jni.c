/* Reference natives for the event batch benchmark (libzuvibench.so): the same
 * drain of SDL's queue into an int[] and into a direct ByteBuffer, to pick
 * the record transport. Both decode only what a user event carries. */
#include <SDL.h>
#include <jni.h>
#include <string.h>

#define REF_RECORD_INTS 8
#define REF_CHUNK 128

static int ref_drain(jint *out, int max) {
    SDL_Event events[REF_CHUNK];
    if (max > REF_CHUNK) max = REF_CHUNK;
    SDL_PumpEvents();
    int got = SDL_PeepEvents(events, max, SDL_GETEVENT, SDL_ALLEVENTS);
    if (got < 0) return 0;
    for (int i = 0; i < got; i++) {
        jint *r = out + i * REF_RECORD_INTS;
        memset(r, 0, sizeof(jint) * REF_RECORD_INTS);
        r[0] = events[i].type;
        r[1] = events[i].user.code;
    }
    return got;
}

JNIEXPORT jint JNICALL Java_zuvi_bench_NativeRef_drainArray(JNIEnv *env, jclass cls, jintArray records, jint max) {
    (void)cls;
    jint out[REF_CHUNK * REF_RECORD_INTS];
    if (records == NULL || max < 0 || max > (*env)->GetArrayLength(env, records) / REF_RECORD_INTS) return 0;
    int got = ref_drain(out, max);
    (*env)->SetIntArrayRegion(env, records, 0, got * REF_RECORD_INTS, out);
    return got;
}

JNIEXPORT jint JNICALL Java_zuvi_bench_NativeRef_drainDirect(JNIEnv *env, jclass cls, jobject buffer, jint max) {
    (void)cls;
    jint *out = (*env)->GetDirectBufferAddress(env, buffer);
    jlong cap = (*env)->GetDirectBufferCapacity(env, buffer);
    if (out == NULL || max < 0 || (jlong)max * REF_RECORD_INTS * 4 > cap) return 0;
    return ref_drain(out, max);
}
