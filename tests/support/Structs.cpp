// Test-only natives: SDL structures owned by the test, registered so that
// the library's mirrors can read them.
#include "zuvi_testing_Structs.h"

#include <SDL.h>
#include <cstdlib>

#include "bridge/Registry.h"

// Each constructor mallocs a struct, fills it and trades it for an int handle from
// zuviRegistryAdopt, with 0 meaning failure; dispose turns a handle back into the pointer and
// frees it. The overlay writer only borrows an overlay by handle and copies bytes in under SDL's
// lock.
extern "C" int zuviRegistryAdopt(int kind, void* ptr, size_t size);
extern "C" void* zuviRegistryDisown(int handle, int kind);
extern "C" void* zuviRegistryGet(int handle, int kind);

extern "C" {

JNIEXPORT jint JNICALL Java_zuvi_testing_Structs_newRect(JNIEnv*, jclass, jint x, jint y, jint w, jint h) {
    auto* r = static_cast<SDL_Rect*>(malloc(sizeof(SDL_Rect)));
    if (!r) return 0;
    // The casts keep the low 16 bits, so an x of 40000 is stored as -25536.
    r->x = static_cast<Sint16>(x);
    r->y = static_cast<Sint16>(y);
    r->w = static_cast<Uint16>(w);
    r->h = static_cast<Uint16>(h);
    int handle = zuviRegistryAdopt(KIND_RECT, r, sizeof(SDL_Rect));
    // With no handle nothing could dispose of the block later, so it is freed here.
    if (!handle) free(r);
    return handle;
}

JNIEXPORT jint JNICALL Java_zuvi_testing_Structs_newColor(JNIEnv*, jclass, jint r, jint g, jint b, jint u) {
    auto* c = static_cast<SDL_Color*>(malloc(sizeof(SDL_Color)));
    if (!c) return 0;
    c->r = static_cast<Uint8>(r);
    c->g = static_cast<Uint8>(g);
    c->b = static_cast<Uint8>(b);
    c->unused = static_cast<Uint8>(u);
    int handle = zuviRegistryAdopt(KIND_COLORS, c, sizeof(SDL_Color));
    if (!handle) free(c);
    return handle;
}

JNIEXPORT void JNICALL Java_zuvi_testing_Structs_dispose(JNIEnv*, jclass, jint handle, jint kind) {
    free(zuviRegistryDisown(handle, kind));
}

// Writes bytes into one plane of an overlay, at most the plane's size.
JNIEXPORT jboolean JNICALL Java_zuvi_testing_Structs_fillOverlayPlane(JNIEnv* env, jclass, jint handle, jint plane,
                                                                       jbyteArray bytes) {
    auto* o = static_cast<SDL_Overlay*>(zuviRegistryGet(handle, KIND_OVERLAY));
    if (!o || plane < 0 || plane >= o->planes || !bytes) return JNI_FALSE;
    bool planar = o->format == SDL_YV12_OVERLAY || o->format == SDL_IYUV_OVERLAY;
    // The later planes of a planar format have half the rows: with h 16 and pitch 8, plane 1 takes
    // 8 * 8 = 64 bytes.
    long size = long(o->pitches[plane]) * ((plane > 0 && planar) ? o->h / 2 : o->h);
    jsize n = env->GetArrayLength(bytes);
    // The length must match exactly; a shorter array is refused too.
    if (n != size) return JNI_FALSE;
    if (SDL_LockYUVOverlay(o) != 0) return JNI_FALSE;
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(o->pixels[plane]));
    SDL_UnlockYUVOverlay(o);
    return JNI_TRUE;
}

}  // extern "C"
