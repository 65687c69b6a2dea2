// Natives of sdl.ext.gfx.Rotozoom: SDL_gfx's rotation, zoom and shrink, each
// result a new surface with a handle of its own. Factors and result sizes are
// checked before SDL_gfx allocates anything: SDL_gfx computes the result size
// in doubles and casts it to int, so an unbounded factor means an undefined
// size or a gigantic allocation.
#include "sdl_ext_gfx_Rotozoom.h"

#include <SDL.h>
#include <SDL_rotozoom.h>

#include <cmath>
#include <initializer_list>

#include <algorithm>
#include <cstring>

#include "bridge/ExtErrors.h"
#include "video/SurfaceUtil.h"
#include "video/ZuviObject.h"

namespace {

constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 24;
constexpr double kMaxZoom = 16384.0;
// SDL_gfx rotates only when |angle| is above this (its VALUE_LIMIT); below,
// rotozoom is a plain zoom.
constexpr double kNoRotation = 0.001;

// The source surface, pinned for the call.
SurfaceRef source(JNIEnv* env, jint handle) {
    SurfaceRef s = lookupSurface(handle);
    if (!s) {
        throwIllegalState(env, "rotozoom: the surface is closed or was never made");
        return SurfaceRef();
    }
    if (s->w <= 0 || s->h <= 0 || s->pixels == nullptr || s->format == nullptr) {
        throwIllegalArgument(env, "rotozoom: the surface has no pixels");
        return SurfaceRef();
    }
    if (!pixelsInWholeBytes(s.get())) {
        throwIllegalArgument(env, "rotozoom: surfaces of fewer than 8 bits a pixel are not supported");
        return SurfaceRef();
    }
    return s;
}

// SDL_gfx's 8-bit zoom (_zoomSurfaceY) reads outside the source when asked
// to mirror (a negative factor), in zoomSurface and in rotozoom's plain-zoom
// path alike; its 32-bit zoom and its rotations mirror correctly. So 8-bit
// zooms run with the factors' sizes and are mirrored here.
bool eightBitMirror(const SDL_Surface* s, double zoomx, double zoomy) {
    return s->format->BitsPerPixel == 8 && (zoomx < 0 || zoomy < 0);
}

void mirror(SDL_Surface* r, bool flipx, bool flipy) {
    if (r == nullptr) return;
    SurfaceLock lock(r);
    if (!lock.locked || r->pixels == nullptr) return;
    Uint8* p = static_cast<Uint8*>(r->pixels);
    const size_t w = static_cast<size_t>(r->w);
    auto row = [&](int y) { return p + static_cast<size_t>(y) * static_cast<size_t>(r->pitch); };
    for (int y = 0; flipx && y < r->h; ++y) std::reverse(row(y), row(y) + w);
    for (int y = 0; flipy && y < r->h / 2; ++y) std::swap_ranges(row(y), row(y) + w, row(r->h - 1 - y));
}

SDL_Surface* zoomed(SDL_Surface* s, double zoomx, double zoomy, int smooth) {
    if (!eightBitMirror(s, zoomx, zoomy)) return zoomSurface(s, zoomx, zoomy, smooth);
    SDL_Surface* r = zoomSurface(s, std::fabs(zoomx), std::fabs(zoomy), smooth);
    mirror(r, zoomx < 0, zoomy < 0);
    return r;
}

// Only the magnitude is bounded, so 0 and negative factors such as -2.0 pass. The isfinite test is
// needed for NaN, which compares false against any limit.
bool factors(JNIEnv* env, std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v) || std::fabs(v) > kMaxZoom) {
            throwIllegalArgument(env, "rotozoom: zoom factor not finite or beyond 16384");
            return false;
        }
    }
    return true;
}

// Angles in degrees, any finite value (reduced to one turn, as SDL_gfx does).
bool angleOk(JNIEnv* env, double angle) {
    if (!std::isfinite(angle)) {
        throwIllegalArgument(env, "rotozoom: angle not finite");
        return false;
    }
    return true;
}

// Both limits are inclusive: 4096 x 4096 is exactly 2^24 and passes, while 16384 x 1025 has
// allowed sides but too many pixels.
bool sizeOk(JNIEnv* env, int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        static_cast<long long>(w) * static_cast<long long>(h) > kMaxPixels) {
        throwIllegalArgument(env, "rotozoom: result larger than 16384 pixels a side or 2^24 pixels");
        return false;
    }
    return true;
}

bool smoothFlag(JNIEnv* env, jint smooth) {
    if (smooth != SMOOTHING_OFF && smooth != SMOOTHING_ON) {
        throwIllegalArgument(env, "rotozoom: smoothing must be 0 or 1");
        return false;
    }
    return true;
}

// Last step of the four makers: a null result or a failed registration raises an exception and
// gives 0.
jint wrap(JNIEnv* env, SDL_Surface* result, const char* what) {
    if (result == nullptr) {
        throwSdlFailure(env, what);
        return 0;
    }
    jint h = newSurfaceHandle(result, nullptr);
    if (h == 0) throwSdlException(env, what, "no handle left for the new surface");
    return h;
}

// Null is tested before GetArrayLength, which needs a real array. Exactly 2 elements means the
// later region write cannot go out of range.
bool sizeOut(JNIEnv* env, jintArray out) {
    if (out == nullptr || env->GetArrayLength(out) != 2) {
        throwIllegalArgument(env, "rotozoom: the size array must hold 2 ints");
        return false;
    }
    return true;
}

// With the factor limit this keeps computed sizes inside an int: 65535 x 16384 is 1,073,725,440,
// and a rotation widens that by at most about 1.42 times.
bool dims(JNIEnv* env, jint w, jint h) {
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) {
        throwIllegalArgument(env, "rotozoom: width and height must be 1 to 65535");
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Rotozoom_rotozoom(JNIEnv* env, jclass, jint handle, jdouble angle,
                                                          jdouble zoomx, jdouble zoomy, jint smooth) {
    if (!angleOk(env, angle) || !factors(env, {zoomx, zoomy}) || !smoothFlag(env, smooth)) return 0;
    angle = std::fmod(angle, 360.0);
    SurfaceRef s = source(env, handle);
    if (!s) return 0;
    int w = 0, h = 0;
    rotozoomSurfaceSizeXY(s->w, s->h, angle, zoomx, zoomy, &w, &h);
    if (!sizeOk(env, w, h)) return 0;
    if (std::fabs(angle) <= kNoRotation && eightBitMirror(s.get(), zoomx, zoomy))
        return wrap(env, zoomed(s.get(), zoomx, zoomy, smooth), "rotozoom failed");
    return wrap(env, rotozoomSurfaceXY(s.get(), angle, zoomx, zoomy, smooth), "rotozoom failed");
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Rotozoom_zoom(JNIEnv* env, jclass, jint handle, jdouble zoomx, jdouble zoomy,
                                                      jint smooth) {
    if (!factors(env, {zoomx, zoomy}) || !smoothFlag(env, smooth)) return 0;
    SurfaceRef s = source(env, handle);
    if (!s) return 0;
    int w = 0, h = 0;
    zoomSurfaceSize(s->w, s->h, zoomx, zoomy, &w, &h);
    if (!sizeOk(env, w, h)) return 0;
    return wrap(env, zoomed(s.get(), zoomx, zoomy, smooth), "zoom failed");
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Rotozoom_shrink(JNIEnv* env, jclass, jint handle, jint fx, jint fy) {
    SurfaceRef s = source(env, handle);
    if (!s) return 0;
    // The bounds depend on the surface, so it is looked up first. A factor no larger than the side
    // leaves at least one pixel: width 10 by 3 gives 3.
    if (fx < 1 || fy < 1 || fx > s->w || fy > s->h) {
        throwIllegalArgument(env, "shrink: factors must be 1 to the surface's width and height");
        return 0;
    }
    return wrap(env, shrinkSurface(s.get(), fx, fy), "shrink failed");
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Rotozoom_rotate90(JNIEnv* env, jclass, jint handle, jint turns) {
    SurfaceRef s = source(env, handle);
    if (!s) return 0;
    // Any number of quarter turns, negative ones counter-clockwise.
    int t = ((turns % 4) + 4) % 4;
    // Adding 4 is needed because % keeps the sign: -1 becomes 3, and 5 becomes 1. A quarter turn
    // only swaps the sides, so no size check is made.
    return wrap(env, rotateSurface90Degrees(s.get(), t), "rotate90 failed");
}

JNIEXPORT void JNICALL Java_sdl_ext_gfx_Rotozoom_rotozoomSize(JNIEnv* env, jclass, jint width, jint height,
                                                              jdouble angle, jdouble zoomx, jdouble zoomy,
                                                              jintArray out) {
    if (!sizeOut(env, out) || !dims(env, width, height) || !angleOk(env, angle) || !factors(env, {zoomx, zoomy}))
        return;
    angle = std::fmod(angle, 360.0);
    jint wh[2] = {0, 0};
    rotozoomSurfaceSizeXY(width, height, angle, zoomx, zoomy, &wh[0], &wh[1]);
    // The size is reported without the sizeOk limits, so it may be one that rotozoom refuses to
    // make.
    env->SetIntArrayRegion(out, 0, 2, wh);
}

JNIEXPORT void JNICALL Java_sdl_ext_gfx_Rotozoom_zoomSize(JNIEnv* env, jclass, jint width, jint height, jdouble zoomx,
                                                          jdouble zoomy, jintArray out) {
    if (!sizeOut(env, out) || !dims(env, width, height) || !factors(env, {zoomx, zoomy})) return;
    jint wh[2] = {0, 0};
    // For example, 1000 x 1000 at factor 10 reports 10000 x 10000, although zoom would reject
    // those 10^8 pixels.
    zoomSurfaceSize(width, height, zoomx, zoomy, &wh[0], &wh[1]);
    env->SetIntArrayRegion(out, 0, 2, wh);
}

}  // extern "C"
