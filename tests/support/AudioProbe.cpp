// Test-only natives: SDL's audio calls made directly from C, to hold the
// library's audio natives to SDL's own answers, and sample buffers of any
// content.
#include "zuvi_testing_AudioProbe.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "bridge/Registry.h"

extern "C" int zuviRegistryAdopt(int kind, void* ptr, size_t size);
extern "C" void* zuviRegistryGet(int handle, int kind);

extern "C" {

JNIEXPORT jint JNICALL Java_zuvi_testing_AudioProbe_loadWavSpec(JNIEnv* env, jclass, jstring file, jintArray out) {
    const char* name = env->GetStringUTFChars(file, nullptr);
    SDL_AudioSpec spec;
    memset(&spec, 0x5a, sizeof spec);  // whatever SDL leaves alone shows
    Uint8* data = nullptr;
    Uint32 len = 0;
    bool ok = SDL_LoadWAV(name, &spec, &data, &len) != nullptr;
    env->ReleaseStringUTFChars(file, name);
    if (!ok) return -1;
    SDL_FreeWAV(data);
    jint v[6] = {spec.freq, spec.format, spec.channels, spec.silence, spec.samples, static_cast<jint>(spec.size)};
    env->SetIntArrayRegion(out, 0, 6, v);
    return static_cast<jint>(len);
}

JNIEXPORT jstring JNICALL Java_zuvi_testing_AudioProbe_sdlError(JNIEnv* env, jclass) {
    return env->NewStringUTF(SDL_GetError());
}

JNIEXPORT jint JNICALL Java_zuvi_testing_AudioProbe_status(JNIEnv*, jclass) { return SDL_GetAudioStatus(); }

JNIEXPORT jstring JNICALL Java_zuvi_testing_AudioProbe_driverName(JNIEnv* env, jclass) {
    char name[64];
    if (SDL_AudioDriverName(name, sizeof name) == nullptr) return nullptr;
    return env->NewStringUTF(name);
}

// A sample buffer holding a copy of bytes; freeByteBuffer frees it.
JNIEXPORT jint JNICALL Java_zuvi_testing_AudioProbe_sampleBuffer(JNIEnv* env, jclass, jbyteArray bytes) {
    jsize n = env->GetArrayLength(bytes);
    auto* p = static_cast<jbyte*>(malloc(n > 0 ? n : 1));
    if (p == nullptr) return 0;
    env->GetByteArrayRegion(bytes, 0, n, p);
    int h = zuviRegistryAdopt(KIND_SAMPLE_BUFFER, p, static_cast<size_t>(n));
    if (h == 0) free(p);
    return h;
}

// The first n bytes of a live sample buffer (n must not exceed its size).
JNIEXPORT jbyteArray JNICALL Java_zuvi_testing_AudioProbe_read(JNIEnv* env, jclass, jint handle, jint n) {
    auto* p = static_cast<const jbyte*>(zuviRegistryGet(handle, KIND_SAMPLE_BUFFER));
    if (p == nullptr) return nullptr;
    jbyteArray a = env->NewByteArray(n);
    if (a != nullptr) env->SetByteArrayRegion(a, 0, n, p);
    return a;
}

// SDL_MixAudio of src + offset onto dst + at, n bytes, as a C program calls it.
JNIEXPORT void JNICALL Java_zuvi_testing_AudioProbe_mix(JNIEnv* env, jclass, jbyteArray dst, jint at, jbyteArray src,
                                                        jint offset, jint n, jint volume) {
    jbyte* d = env->GetByteArrayElements(dst, nullptr);
    jbyte* s = env->GetByteArrayElements(src, nullptr);
    SDL_MixAudio(reinterpret_cast<Uint8*>(d) + at, reinterpret_cast<const Uint8*>(s) + offset,
                 static_cast<Uint32>(n), volume);
    env->ReleaseByteArrayElements(src, s, JNI_ABORT);
    env->ReleaseByteArrayElements(dst, d, 0);
}

}  // extern "C"
