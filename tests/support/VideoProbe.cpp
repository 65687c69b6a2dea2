// Test-only natives: the same SDL calls the video face makes, made straight
// from C on the surfaces behind the library's handles, for side-by-side checks.
#include "zuvi_testing_VideoProbe.h"

#include <SDL.h>

#include "video/ZuviObject.h"

// Most natives here resolve a handle through surface(), make one SDL call on the result and return
// what SDL gave, or -100 when the handle yields no surface. linkedVersion needs no surface and
// reports the version of the SDL library loaded at run time.
extern "C" void* zuviRegistryGet(int handle, int kind);

namespace {

SDL_Surface* surface(jint handle) {
    // The registry holds the ZuviSurface wrapper, so the SDL pointer is one step further in and
    // may itself be null.
    auto* z = static_cast<ZuviSurface*>(zuviRegistryGet(handle, 1 /* KIND_SURFACE */));
    return z ? z->surface : nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_zuvi_testing_VideoProbe_upperBlit(JNIEnv* env, jclass, jint src, jint sx, jint sy,
                                                              jint sw, jint sh, jint dst, jint dx, jint dy,
                                                              jintArray rect) {
    SDL_Surface* a = surface(src);
    SDL_Surface* b = surface(dst);
    if (a == nullptr || b == nullptr) return -100;
    SDL_Rect sr = {Sint16(sx), Sint16(sy), Uint16(sw), Uint16(sh)};
    SDL_Rect dr = {Sint16(dx), Sint16(dy), Uint16(sw), Uint16(sh)};
    int r = SDL_UpperBlit(a, &sr, b, &dr);
    // SDL has by now overwritten dr with the clipped area: a 10 wide blit at x -5, clipped at 0,
    // reports x 0 and w 5.
    jint v[4] = {dr.x, dr.y, dr.w, dr.h};
    env->SetIntArrayRegion(rect, 0, 4, v);
    return r;
}

JNIEXPORT jlong JNICALL Java_zuvi_testing_VideoProbe_mapRGBA(JNIEnv*, jclass, jint s, jint r, jint g, jint b,
                                                             jint a) {
    SDL_Surface* x = surface(s);
    // The 64-bit result keeps pixels non-negative, so 0xFF000000 comes back as 4278190080 and
    // cannot be confused with -100.
    return x ? static_cast<jlong>(SDL_MapRGBA(x->format, Uint8(r), Uint8(g), Uint8(b), Uint8(a))) : -100;
}

JNIEXPORT jlong JNICALL Java_zuvi_testing_VideoProbe_getRGBA(JNIEnv*, jclass, jint s, jint pixel) {
    SDL_Surface* x = surface(s);
    if (x == nullptr) return -100;
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32>(pixel), x->format, &r, &g, &b, &a);
    // Red goes in the lowest byte: 1, 2, 3, 4 packs to 0x04030201.
    return static_cast<jlong>(Uint32(r) | Uint32(g) << 8 | Uint32(b) << 16 | Uint32(a) << 24);
}

JNIEXPORT jint JNICALL Java_zuvi_testing_VideoProbe_setPalette(JNIEnv* env, jclass, jint s, jint flags,
                                                               jintArray colors, jint first, jint n) {
    SDL_Surface* x = surface(s);
    if (x == nullptr) return -100;
    SDL_Color c[256];
    // Each int lands on one four-byte SDL_Color in memory order, so on a little-endian machine
    // 0x00030201 becomes r 1, g 2, b 3.
    env->GetIntArrayRegion(colors, 0, n, reinterpret_cast<jint*>(c));
    return SDL_SetPalette(x, flags, c, first, n);
}

JNIEXPORT jintArray JNICALL Java_zuvi_testing_VideoProbe_linkedVersion(JNIEnv* env, jclass) {
    const SDL_version* v = SDL_Linked_Version();
    jint a[3] = {v->major, v->minor, v->patch};
    jintArray out = env->NewIntArray(3);
    env->SetIntArrayRegion(out, 0, 3, a);
    return out;
}

JNIEXPORT jint JNICALL Java_zuvi_testing_VideoProbe_fillRect(JNIEnv*, jclass, jint s, jint x, jint y, jint w,
                                                             jint h, jint color) {
    SDL_Surface* t = surface(s);
    if (t == nullptr) return -100;
    SDL_Rect r = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    // The color is a pixel value already in the surface's format, as mapRGBA returns, and not
    // packed RGBA.
    return SDL_FillRect(t, &r, static_cast<Uint32>(color));
}

}  // extern "C"
