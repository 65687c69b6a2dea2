// Natives of sdl.ext.gfx.Gfx: SDL_gfx's drawing primitives on surfaces.
// Every coordinate, radius, width and count is checked here before SDL_gfx
// sees it: SDL_gfx takes 16-bit coordinates (a larger int would wrap and draw
// elsewhere), and some of its loops run for the whole span of a shape
// whatever the clip rectangle, so shapes whose cost has no useful bound are
// refused instead of hanging the caller.
#include "sdl_ext_gfx_Gfx.h"

#include <SDL.h>
#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <initializer_list>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "bridge/ExtErrors.h"
#include "video/SurfaceUtil.h"
#include "video/ZuviObject.h"

namespace {

constexpr int kMaxVertices = 65536;
// Scan-line fills cost (rows spanned) x (edges): at most this much.
constexpr long long kMaxFillWork = 1LL << 26;
// SDL_gfx turns a pie into a polygon of about 2 points per pixel of radius and fills it.
constexpr int kMaxPieRadius = 4096;
constexpr int kMaxBezierWork = 1 << 22;  // control points x steps
// SDL_gfx evaluates each of the (points x steps) positions of a curve in
// time proportional to points squared (a Bernstein sum built up by repeated
// multiplication), so a call costs about points^3 x steps operations: 7.5 ns
// each here, and 2^25 of them take a quarter of a second.
constexpr long long kMaxBezierCubedWork = 1LL << 25;

// SDL_gfx's filledPolygonColor keeps its scan-line buffer in one static
// pointer that it reallocates when a polygon needs more: two threads filling
// at once free each other's buffer. The polygon fills here pass buffers of
// their own (the MT entry points); filled pies and rounded boxes, which
// reach filledPolygonColor inside SDL_gfx, are drawn under this lock.
std::mutex& sharedPolygonBuffer() {
    static std::mutex m;
    return m;
}

// The surface behind handle, pinned for the call (another thread freeing it
// waits for the drawing to end).
SurfaceRef target(JNIEnv* env, jint handle) {
    SurfaceRef s = lookupSurface(handle);
    if (!s) {
        throwIllegalState(env, "gfx: the surface is closed or was never made");
        return s;
    }
    // SDL_gfx addresses pixels as whole bytes: on a packed or empty format it
    // writes past the rows, or (0 bytes a pixel) loops for ever.
    if (!pixelsInWholeBytes(s.get())) {
        throwIllegalArgument(env, "gfx: surfaces of fewer than 8 bits a pixel are not supported");
        return SurfaceRef();
    }
    return s;
}

// Stops at the first value out of range, so one exception is raised at most. Callers chain the
// checks with ||, which keeps a later check from running while an exception is pending.
bool coords(JNIEnv* env, std::initializer_list<jint> values) {
    for (jint v : values) {
        if (!fitsSint16(v)) {
            throwIllegalArgument(env, "gfx: coordinate outside -32768 to 32767");
            return false;
        }
    }
    return true;
}

// Both ends are allowed, 0 included. The message is chosen by max and only two texts exist, so a
// limit other than 32767 or kMaxPieRadius needs a text of its own.
bool radius(JNIEnv* env, jint r, jint max = 32767) {
    if (r < 0 || r > max) {
        throwIllegalArgument(env, max == 32767 ? "gfx: radius outside 0 to 32767" : "gfx: pie radius outside 0 to 4096");
        return false;
    }
    return true;
}

// count is exclusive: with 3, kinds 0 to 2 pass. The drawing switches rely on this, as their
// default branch then stands for the last kind alone.
bool kindIn(JNIEnv* env, jint kind, jint count) {
    if (kind < 0 || kind >= count) {
        throwIllegalArgument(env, "gfx: unknown shape variant");
        return false;
    }
    return true;
}

// The vertices of a polygon or curve as SDL_gfx takes them.
struct Vertices {
    // Both arrays have the same length once ok is true.
    std::vector<Sint16> x, y;
    // Lowest and highest y, from which fillable takes the number of rows.
    int minY = 0, maxY = 0;
    // Stays false on each early return of vertices, where an exception is pending and the other
    // fields must not be used.
    bool ok = false;
};

// Turns two Java arrays into checked 16-bit vertices. Nulls, unequal lengths and counts out of
// range are refused before anything is allocated; the result's ok tells the caller whether to go
// on.
Vertices vertices(JNIEnv* env, jintArray vx, jintArray vy, int minCount) {
    Vertices v;
    if (vx == nullptr || vy == nullptr) {
        throwNullPointer(env, "gfx: vertex array is null");
        return v;
    }
    jsize n = env->GetArrayLength(vx);
    if (n != env->GetArrayLength(vy)) {
        throwIllegalArgument(env, "gfx: x and y vertex arrays differ in length");
        return v;
    }
    if (n < minCount) {
        throwIllegalArgument(env, minCount == 3 ? "gfx: fewer than 3 vertices" : "gfx: too few vertices");
        return v;
    }
    if (n > kMaxVertices) {
        throwIllegalArgument(env, "gfx: more than 65536 vertices");
        return v;
    }
    // Read at full width first, so that the range check sees the real values: 65537 cut to 16 bits
    // would pass as 1.
    std::vector<jint> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    env->GetIntArrayRegion(vx, 0, n, a.data());
    env->GetIntArrayRegion(vy, 0, n, b.data());
    // A failed region copy has already raised its own exception; v goes back with ok still false.
    if (env->ExceptionCheck()) return v;
    v.x.resize(static_cast<size_t>(n));
    v.y.resize(static_cast<size_t>(n));
    // Start at the opposite ends of the range, so the first vertex replaces both.
    v.minY = 32767;
    v.maxY = -32768;
    for (jsize i = 0; i < n; ++i) {
        if (!fitsSint16(a[i]) || !fitsSint16(b[i])) {
            throwIllegalArgument(env, "gfx: coordinate outside -32768 to 32767");
            return v;
        }
        v.x[i] = static_cast<Sint16>(a[i]);
        v.y[i] = static_cast<Sint16>(b[i]);
        v.minY = std::min(v.minY, b[i]);
        v.maxY = std::max(v.maxY, b[i]);
    }
    v.ok = true;
    return v;
}

// Estimates a scan-line fill as rows times vertices, a polygon having as many edges as vertices. A
// shape from y 0 to 599 with 4 vertices costs 600 x 4 = 2400. At the full height of 65536 rows,
// 1024 vertices reach 2^26 exactly and still pass, while 1025 are refused. The long long
// arithmetic keeps the product from overflowing.
bool fillable(JNIEnv* env, const Vertices& v) {
    long long work = (static_cast<long long>(v.maxY) - v.minY + 1) * static_cast<long long>(v.x.size());
    if (work > kMaxFillWork) {
        throwIllegalArgument(env, "gfx: filled polygon too large (rows spanned x vertices above 2^26)");
        return false;
    }
    return true;
}

// Keeps the bits: Java passes 0xFF0000FF as -16776961, and the cast restores the unsigned color.
Uint32 rgba(jint c) { return static_cast<Uint32>(c); }
// Cuts without a check, so it may only follow coords or radius on the same value.
Sint16 s16(jint v) { return static_cast<Sint16>(v); }
// Angles in degrees; SDL_gfx reduces them modulo 360 itself, but takes 16 bits.
Sint16 angle(jint a) { return static_cast<Sint16>(a % 360); }

}  // namespace

extern "C" {

// The pattern of the natives below: pin the surface, check the arguments, then draw. A -1 returned
// by the checks comes with a Java exception pending; any other result is SDL_gfx's own.
JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxPixel(JNIEnv* env, jclass, jint h, jint x, jint y, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !coords(env, {x, y})) return -1;
    return pixelColor(s.get(), s16(x), s16(y), rgba(c));
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxHLine(JNIEnv* env, jclass, jint h, jint x1, jint x2, jint y, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !coords(env, {x1, x2, y})) return -1;
    // SDL_gfx takes both x values before the single y here, the same order as the Java arguments.
    return hlineColor(s.get(), s16(x1), s16(x2), s16(y), rgba(c));
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxVLine(JNIEnv* env, jclass, jint h, jint x, jint y1, jint y2, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !coords(env, {x, y1, y2})) return -1;
    return vlineColor(s.get(), s16(x), s16(y1), s16(y2), rgba(c));
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxLine(JNIEnv* env, jclass, jint h, jint kind, jint x1, jint y1, jint x2,
                                                    jint y2, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !kindIn(env, kind, 2) || !coords(env, {x1, y1, x2, y2})) return -1;
    return kind == 0 ? lineColor(s.get(), s16(x1), s16(y1), s16(x2), s16(y2), rgba(c))
                     : aalineColor(s.get(), s16(x1), s16(y1), s16(x2), s16(y2), rgba(c));
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxThickLine(JNIEnv* env, jclass, jint h, jint x1, jint y1, jint x2, jint y2,
                                                         jint width, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !coords(env, {x1, y1, x2, y2})) return -1;
    // The width travels as a Uint8, so without this check 256 would become 0 and 257 would become
    // 1.
    if (width < 1 || width > 255) {
        throwIllegalArgument(env, "gfx: line width outside 1 to 255");
        return -1;
    }
    return thickLineColor(s.get(), s16(x1), s16(y1), s16(x2), s16(y2), static_cast<Uint8>(width), rgba(c));
}

// kind 0 outline, 1 filled; rad 0 square corners.
JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxRect(JNIEnv* env, jclass, jint h, jint kind, jint x1, jint y1, jint x2,
                                                    jint y2, jint rad, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !kindIn(env, kind, 2) || !coords(env, {x1, y1, x2, y2}) || !radius(env, rad)) return -1;
    if (rad == 0) {
        return kind == 0 ? rectangleColor(s.get(), s16(x1), s16(y1), s16(x2), s16(y2), rgba(c))
                         : boxColor(s.get(), s16(x1), s16(y1), s16(x2), s16(y2), rgba(c));
    }
    if (kind == 0) return roundedRectangleColor(s.get(), s16(x1), s16(y1), s16(x2), s16(y2), s16(rad), rgba(c));
    std::lock_guard<std::mutex> shared(sharedPolygonBuffer());  // its corners are filled pies
    return roundedBoxColor(s.get(), s16(x1), s16(y1), s16(x2), s16(y2), s16(rad), rgba(c));
}

// kind 0 outline, 1 antialiased, 2 filled.
JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxCircle(JNIEnv* env, jclass, jint h, jint kind, jint x, jint y, jint r,
                                                      jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !kindIn(env, kind, 3) || !coords(env, {x, y}) || !radius(env, r)) return -1;
    // kindIn has let only 0 to 2 through, so default means filled.
    switch (kind) {
        case 0: return circleColor(s.get(), s16(x), s16(y), s16(r), rgba(c));
        case 1: return aacircleColor(s.get(), s16(x), s16(y), s16(r), rgba(c));
        default: return filledCircleColor(s.get(), s16(x), s16(y), s16(r), rgba(c));
    }
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxEllipse(JNIEnv* env, jclass, jint h, jint kind, jint x, jint y, jint rx,
                                                       jint ry, jint c) {
    SurfaceRef s = target(env, h);
    // Each radius is checked by itself; either may be 0.
    if (!s || !kindIn(env, kind, 3) || !coords(env, {x, y}) || !radius(env, rx) || !radius(env, ry))
        return -1;
    switch (kind) {
        case 0: return ellipseColor(s.get(), s16(x), s16(y), s16(rx), s16(ry), rgba(c));
        case 1: return aaellipseColor(s.get(), s16(x), s16(y), s16(rx), s16(ry), rgba(c));
        default: return filledEllipseColor(s.get(), s16(x), s16(y), s16(rx), s16(ry), rgba(c));
    }
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxArc(JNIEnv* env, jclass, jint h, jint x, jint y, jint r, jint start,
                                                   jint end, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !coords(env, {x, y}) || !radius(env, r)) return -1;
    // Angles are reduced before the cut to 16 bits: 40000 becomes 40, whereas cutting first would
    // give -25536, the same direction as 24 degrees. The sign is kept, so -90 stays -90, and an
    // end of 360 is passed as 0.
    return arcColor(s.get(), s16(x), s16(y), s16(r), angle(start), angle(end), rgba(c));
}

// kind 0 outline, 1 filled.
JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxPie(JNIEnv* env, jclass, jint h, jint kind, jint x, jint y, jint r,
                                                   jint start, jint end, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !kindIn(env, kind, 2) || !coords(env, {x, y}) || !radius(env, r, kMaxPieRadius)) return -1;
    if (kind == 0) return pieColor(s.get(), s16(x), s16(y), s16(r), angle(start), angle(end), rgba(c));
    std::lock_guard<std::mutex> shared(sharedPolygonBuffer());
    return filledPieColor(s.get(), s16(x), s16(y), s16(r), angle(start), angle(end), rgba(c));
}

// kind 0 outline, 1 antialiased, 2 filled.
JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxTrigon(JNIEnv* env, jclass, jint h, jint kind, jint x1, jint y1, jint x2,
                                                      jint y2, jint x3, jint y3, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !kindIn(env, kind, 3) || !coords(env, {x1, y1, x2, y2, x3, y3})) return -1;
    switch (kind) {
        case 0: return trigonColor(s.get(), s16(x1), s16(y1), s16(x2), s16(y2), s16(x3), s16(y3), rgba(c));
        case 1: return aatrigonColor(s.get(), s16(x1), s16(y1), s16(x2), s16(y2), s16(x3), s16(y3), rgba(c));
        default: {
            // No fillable check is needed: three vertices over at most 65536 rows make 196608, far
            // below kMaxFillWork.
            Sint16 vx[3] = {s16(x1), s16(x2), s16(x3)};
            Sint16 vy[3] = {s16(y1), s16(y2), s16(y3)};
            // The MT call keeps its scratch array of edge crossings in these two variables instead
            // of SDL_gfx's shared one, so fills on different threads do not disturb each other.
            // The array is allocated inside the call and is ours to free; free accepts null if
            // none was made.
            int* ints = nullptr;
            int allocated = 0;
            int r = filledPolygonColorMT(s.get(), vx, vy, 3, rgba(c), &ints, &allocated);
            free(ints);
            return r;
        }
    }
}

// kind 0 outline, 1 antialiased, 2 filled.
static jint gfxPolygonBody(JNIEnv* env, jint h, jint kind, jintArray vx, jintArray vy, jint c) {
    SurfaceRef s = target(env, h);
    if (!s || !kindIn(env, kind, 3)) return -1;
    Vertices v = vertices(env, vx, vy, 3);
    if (!v.ok) return -1;
    int n = static_cast<int>(v.x.size());
    switch (kind) {
        case 0: return polygonColor(s.get(), v.x.data(), v.y.data(), n, rgba(c));
        case 1: return aapolygonColor(s.get(), v.x.data(), v.y.data(), n, rgba(c));
        default: {
            if (!fillable(env, v)) return -1;
            int* ints = nullptr;
            int allocated = 0;
            int r = filledPolygonColorMT(s.get(), v.x.data(), v.y.data(), n, rgba(c), &ints, &allocated);
            free(ints);
            return r;
        }
    }
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxPolygon(JNIEnv* env, jclass, jint h, jint kind, jintArray vx, jintArray vy, jint c) {
    return javaBoundary(env, "gfx: polygon", static_cast<jint>(-1), [&] { return gfxPolygonBody(env, h, kind, vx, vy, c); });
}

static jint gfxTexturedPolygonBody(JNIEnv* env, jint h, jintArray vx, jintArray vy, jint texture, jint dx, jint dy) {
    SurfaceRef s = target(env, h);
    if (!s) return -1;
    SurfaceRef t = lookupSurface(texture);
    if (!t) {
        throwIllegalState(env, "gfx: the texture surface is closed or was never made");
        return -1;
    }
    if (t->w <= 0 || t->h <= 0 || t->pixels == nullptr) {
        throwIllegalArgument(env, "gfx: the texture has no pixels");
        return -1;
    }
    Vertices v = vertices(env, vx, vy, 3);
    if (!v.ok || !fillable(env, v) || !coords(env, {dx, dy})) return -1;
    int* ints = nullptr;
    int allocated = 0;
    int r = texturedPolygonMT(s.get(), v.x.data(), v.y.data(), static_cast<int>(v.x.size()), t.get(), dx, dy, &ints, &allocated);
    free(ints);
    return r;
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxTexturedPolygon(JNIEnv* env, jclass, jint h, jintArray vx, jintArray vy, jint texture, jint dx, jint dy) {
    return javaBoundary(env, "gfx: textured polygon", static_cast<jint>(-1), [&] { return gfxTexturedPolygonBody(env, h, vx, vy, texture, dx, dy); });
}

static jint gfxBezierBody(JNIEnv* env, jint h, jintArray vx, jintArray vy, jint steps, jint c) {
    SurfaceRef s = target(env, h);
    if (!s) return -1;
    Vertices v = vertices(env, vx, vy, 3);
    if (!v.ok) return -1;
    const long long n = static_cast<long long>(v.x.size());
    if (steps < 2 || steps * n > kMaxBezierWork || steps > kMaxBezierCubedWork / (n * n * n)) {
        throwIllegalArgument(env,
                             "gfx: Bezier steps below 2, or control points x steps above 2^22, or control points^3 x "
                             "steps above 2^25");
        return -1;
    }
    return bezierColor(s.get(), v.x.data(), v.y.data(), static_cast<int>(v.x.size()), steps, rgba(c));
}

JNIEXPORT jint JNICALL Java_sdl_ext_gfx_Gfx_gfxBezier(JNIEnv* env, jclass, jint h, jintArray vx, jintArray vy, jint steps, jint c) {
    return javaBoundary(env, "gfx: Bezier curve", static_cast<jint>(-1), [&] { return gfxBezierBody(env, h, vx, vy, steps, c); });
}

}  // extern "C"
