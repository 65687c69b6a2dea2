// Natives of sdl.video.SurfaceCalls: the surface face's work, quiet on
// standard output. Each returns its failure value (0, -1 or -1L) with SDL's
// error text set, by SDL or here for a refusal, so that the face can say why;
// none raises a Java exception. A handle that names no live surface fails
// like SDL's own refusals, with "the surface is gone" as its reason.
#include "sdl_video_SurfaceCalls.h"
#include "sdl_ext_png_PNG.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "bridge/ExtErrors.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Subsystems.h"
#include "core/Lifecycle.h"
#include "pixels/Fill.h"
#include "pixels/Blit.h"
#include "video/SpanBlit.h"
#include "video/Overlays.h"
#include "video/SurfaceMake.h"
#include "video/SurfaceUtil.h"
#include "video/ZuviObject.h"

namespace {

constexpr int kInfoLength = 12;    // SurfaceCalls.INFO_LENGTH
constexpr int kSpriteStride = 6;   // sx, sy, sw, sh, dx, dy
constexpr int kResultStride = 5;   // result, x, y, w, h
constexpr int kBatchChunk = 128;   // sprites copied from Java at a time

// The surface behind handle, pinned while the native runs; empty with the
// reason set when the handle names none.
SurfaceRef live(jint handle, SurfaceRef::Access access = SurfaceRef::kWrites) {
    SurfaceRef s = lookupSurface(handle, access);
    if (!s) refuse("the surface is gone (closed, or its display was closed or replaced)");
    return s;
}

bool isDisplay(const SDL_Surface* s) { return videoUp() && s != nullptr && s == SDL_GetVideoSurface(); }

jint wrap(SDL_Surface* s, Uint8* buffer = nullptr) {
    if (!s) return 0;
    jint h = newSurfaceHandle(s, buffer);
    if (h == 0) refuse("too many live handles");
    return h;
}

// The clipped destination rectangle and SDL's result in one value: x, y, w
// and h in 16 bits each (bits 0, 16, 32, 48). SDL never clips to a width of 0
// with a height other than 0, so w 0 with h 1 or 2 carries the results -1
// and -2.
jlong packBlit(int result, const SDL_Rect& r) {
    if (result < 0) return static_cast<jlong>(static_cast<uint64_t>(-result & 0xffff) << 48);
    return static_cast<jlong>(static_cast<uint64_t>(static_cast<Uint16>(r.x)) |
                              static_cast<uint64_t>(static_cast<Uint16>(r.y)) << 16 |
                              static_cast<uint64_t>(r.w) << 32 | static_cast<uint64_t>(r.h) << 48);
}

// The address of pixel (x, y), or nullptr with the reason set.
Uint8* pixelAt(SDL_Surface* s, jint x, jint y) {
    if (s->pixels == nullptr || s->format == nullptr || s->format->BitsPerPixel < 8) {
        refuse("the surface has no pixels of whole bytes");
        return nullptr;
    }
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
        refuse("pixel (%d, %d) is outside the %dx%d surface", x, y, s->w, s->h);
        return nullptr;
    }
    return static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch +
           static_cast<size_t>(x) * s->format->BytesPerPixel;
}

// A rectangle cut to the surface (SDL passes one that starts off-surface on
// to the X server, which ends the process for it); false when nothing is left.
bool cutToSurface(const SDL_Surface* s, long long x, long long y, long long w, long long h, SDL_Rect* out) {
    long long x0 = std::max(x, 0LL), y0 = std::max(y, 0LL);
    long long x1 = std::min(x + w, static_cast<long long>(s->w));
    long long y1 = std::min(y + h, static_cast<long long>(s->h));
    if (w <= 0 || h <= 0 || x0 >= x1 || y0 >= y1) return false;
    out->x = static_cast<Sint16>(x0);
    out->y = static_cast<Sint16>(y0);
    out->w = static_cast<Uint16>(x1 - x0);
    out->h = static_cast<Uint16>(y1 - y0);
    return true;
}

}  // namespace

extern "C" {

// ---- Making and keeping surfaces ----------------------------------------------

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_loadBMP(JNIEnv* env, jclass, jstring path) {
    if (!path) {
        refuse("no file name");
        return 0;
    }
    SDL_Surface* s = nullptr;
    {
        ScopedUtfChars p(env, path);
        if (p.c_str() == nullptr) return 0;
        if (SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb")) s = SDL_LoadBMP_RW(rw, 1);
    }
    return wrap(s);
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_saveBMP(JNIEnv* env, jclass, jint handle, jstring path) {
    SurfaceRef s = live(handle);
    if (!s) return -1;
    if (!path) {
        refuse("no file name");
        return -1;
    }
    ScopedUtfChars p(env, path);
    if (p.c_str() == nullptr) return -1;
    SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "wb");
    if (!rw) return -1;
    return SDL_SaveBMP_RW(s.get(), rw, 1);
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_createRGB(JNIEnv*, jclass, jint flags, jint width, jint height,
                                                             jint depth, jint rmask, jint gmask, jint bmask,
                                                             jint amask) {
    return wrap(makeRGBSurface(static_cast<Uint32>(flags), width, height, depth, static_cast<Uint32>(rmask),
                               static_cast<Uint32>(gmask), static_cast<Uint32>(bmask), static_cast<Uint32>(amask)));
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_createRGBFrom(JNIEnv* env, jclass, jbyteArray pixels, jint width,
                                                                 jint height, jint depth, jint pitch, jint rmask,
                                                                 jint gmask, jint bmask, jint amask) {
    Uint8* buffer = nullptr;
    bool refused = false;
    SDL_Surface* s = makeRGBSurfaceFrom(env, pixels, width, height, depth, pitch, static_cast<Uint32>(rmask),
                                        static_cast<Uint32>(gmask), static_cast<Uint32>(bmask),
                                        static_cast<Uint32>(amask), &buffer, &refused);
    return wrap(s, buffer);
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_setVideoMode(JNIEnv*, jclass, jint width, jint height, jint bpp,
                                                                jint flags) {
    return openVideoMode(width, height, bpp, static_cast<Uint32>(flags), false);
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_videoSurface(JNIEnv*, jclass) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SDL_Surface* s = video ? SDL_GetVideoSurface() : nullptr;
    if (!s) {
        refuse("no video mode is set");
        return 0;
    }
    jint h = newDisplayHandle(s);
    if (h == 0) refuse("too many live handles");
    return h;
}

// 1 when the handle names SDL's current display surface, else 0.
JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_isDisplay(JNIEnv*, jclass, jint handle) {
    return isDisplay(lookupSurface(handle, SurfaceRef::kReads).get()) ? 1 : 0;
}

// kind 0: SDL_DisplayFormat, 1: SDL_DisplayFormatAlpha.
JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_displayFormat(JNIEnv*, jclass, jint handle, jint kind) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = live(handle);
    if (!s) return 0;
    if (!videoOrRefuse(video)) return 0;
    if (kind == 1)  // drops the key: never reads it
        return wrap(convertGuarded(s, [](SDL_Surface* from) { return SDL_DisplayFormatAlpha(from); }));
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen != nullptr && !keyReadableForConversion(s.get(), screen->format, s->flags)) return 0;
    return wrap(convertGuarded(s, [](SDL_Surface* from) { return SDL_DisplayFormat(from); }));
}

// A copy of the surface in the pixel format of another surface.
JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_convertLike(JNIEnv*, jclass, jint handle, jint like, jint flags) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = live(handle);
    SurfaceRef l = s ? live(like, SurfaceRef::kReads) : SurfaceRef();
    if (!l || l->format == nullptr) return 0;
    // SDL reads the video device for hardware surfaces only.
    Uint32 f = static_cast<Uint32>(flags);
    if (!video) f &= ~static_cast<Uint32>(SDL_HWSURFACE);
    if (!keyReadableForConversion(s.get(), l->format, f)) return 0;  // SDL's error says why
    return wrap(convertGuarded(s, [&](SDL_Surface* from) { return SDL_ConvertSurface(from, l->format, f); }));
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_createOverlay(JNIEnv*, jclass, jint handle, jint width,
                                                                 jint height, jint format) {
    return makeOverlayHandle(handle, width, height, format);
}

// ---- Reading ----------------------------------------------------------------------

// flags, w, h, pitch, clip x, y, w, h, bits per pixel, lock count, is the
// display (1/0), palette colours (0 without palette). 0, or -1 for a dead
// handle or an array shorter than the record.
JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_info(JNIEnv* env, jclass, jint handle, jintArray out) {
    Ref<ZuviSurface> z = lookup<ZuviSurface>(handle);
    if (!z) {
        refuse("the handle names no surface");
        return -1;
    }
    // A record that SDL made no surface for keeps SDL's reason in the error text.
    SurfaceRef s = lookupSurface(handle, SurfaceRef::kReads);
    if (!s) return -1;
    if (out == nullptr || env->GetArrayLength(out) < kInfoLength) {
        refuse("the info array holds fewer than %d ints", kInfoLength);
        return -1;
    }
    const SDL_PixelFormat* f = s->format;
    jint v[kInfoLength] = {static_cast<jint>(s->flags), s->w, s->h, s->pitch, s->clip_rect.x, s->clip_rect.y,
                           s->clip_rect.w, s->clip_rect.h, f ? f->BitsPerPixel : 0, static_cast<jint>(s->locked),
                           isDisplay(s.get()) ? 1 : 0, (f && f->palette) ? f->palette->ncolors : 0};
    env->SetIntArrayRegion(out, 0, kInfoLength, v);
    return 0;
}

// SDL's flags as they are now (unsigned), or -1 for a dead handle.
JNIEXPORT jlong JNICALL Java_sdl_video_SurfaceCalls_flags(JNIEnv*, jclass, jint handle) {
    SurfaceRef s = live(handle, SurfaceRef::kReads);
    return s ? static_cast<jlong>(s->flags) : -1;
}

// ---- Pixels -------------------------------------------------------------------------

// Copies min(array length, pitch * h) bytes between the pixels and the array,
// inside a critical section that holds only the copy (no JNI call and no SDL
// call inside it). The number of bytes copied, or -1.
JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_exchange(JNIEnv* env, jclass, jint handle, jbyteArray pixels,
                                                            jboolean toJava) {
    SurfaceRef s = live(handle, toJava ? SurfaceRef::kReads : SurfaceRef::kWrites);
    if (!s) return -1;
    if (!pixels) {
        refuse("no pixel array");
        return -1;
    }
    jsize length = env->GetArrayLength(pixels);
    SurfaceLock lock(s.get());
    if (!lock.locked) return -1;
    size_t n = std::min(static_cast<size_t>(length), surfaceBytes(s.get()));
    if (n == 0) return 0;
    void* a = env->GetPrimitiveArrayCritical(pixels, nullptr);
    if (!a) return -1;  // OutOfMemoryError pending
    if (toJava)
        memcpy(a, s->pixels, n);
    else
        memcpy(s->pixels, a, n);
    env->ReleasePrimitiveArrayCritical(pixels, a, toJava ? 0 : JNI_ABORT);
    return static_cast<jint>(n);
}

// Pixel (x, y) as an unsigned value, or -1.
JNIEXPORT jlong JNICALL Java_sdl_video_SurfaceCalls_getPixel(JNIEnv*, jclass, jint handle, jint x, jint y) {
    SurfaceRef s = live(handle, SurfaceRef::kReads);
    if (!s) return -1;
    SurfaceLock lock(s.get());
    if (!lock.locked) return -1;
    const Uint8* p = pixelAt(s.get(), x, y);
    return p ? static_cast<jlong>(readPixel(p, s->format->BytesPerPixel)) : -1;
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_setPixel(JNIEnv*, jclass, jint handle, jint x, jint y,
                                                            jint pixel) {
    SurfaceRef s = live(handle);
    if (!s) return -1;
    SurfaceLock lock(s.get());
    if (!lock.locked) return -1;
    Uint8* p = pixelAt(s.get(), x, y);
    if (!p) return -1;
    writePixel(p, s->format->BytesPerPixel, static_cast<Uint32>(pixel));
    return 0;
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_lock(JNIEnv*, jclass, jint handle) {
    SurfaceRef s = live(handle);
    return s ? SDL_LockSurface(s.get()) : -1;
}

// Undoes one lock; a surface that is not locked stays as it is.
JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_unlock(JNIEnv*, jclass, jint handle) {
    SurfaceRef s = live(handle);
    if (!s) return -1;
    if (s->locked > 0) SDL_UnlockSurface(s.get());
    return 0;
}

// ---- Colours --------------------------------------------------------------------------

JNIEXPORT jlong JNICALL Java_sdl_video_SurfaceCalls_mapRGBA(JNIEnv*, jclass, jint handle, jint r, jint g, jint b,
                                                            jint a) {
    SurfaceRef s = live(handle, SurfaceRef::kReads);
    if (!s || s->format == nullptr) return -1;
    return static_cast<jlong>(SDL_MapRGBA(s->format, Uint8(r), Uint8(g), Uint8(b), Uint8(a)));
}

// Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31 (unsigned), or -1.
JNIEXPORT jlong JNICALL Java_sdl_video_SurfaceCalls_getRGBA(JNIEnv*, jclass, jint handle, jint pixel) {
    SurfaceRef s = live(handle, SurfaceRef::kReads);
    if (!s || s->format == nullptr) return -1;
    if (!pixelInPalette(s->format, static_cast<Uint32>(pixel))) {
        refuse("pixel value %u is not in the palette of %d colours", static_cast<Uint32>(pixel),
                     s->format->palette->ncolors);
        return -1;
    }
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32>(pixel), s->format, &r, &g, &b, &a);
    return static_cast<jlong>(Uint32(r) | Uint32(g) << 8 | Uint32(b) << 16 | Uint32(a) << 24);
}

// SDL_SetPalette of colours[0 .. count) (0x00BBGGRR) at first, which must lie
// inside the surface's palette. SDL's result (1 all set, 0 not), or -1.
static jint setPaletteBody(JNIEnv* env, jint handle, jint flags, jintArray colors, jint first, jint count) {
    // SDL's palette update reads the display (SDL_VideoSurface) whatever the
    // surface: not while another thread stops video or changes the mode.
    SdlUse use;
    SurfaceRef s = live(handle);
    if (!s) return -1;
    SDL_Palette* pal = s->format ? s->format->palette : nullptr;
    if (!pal) {
        refuse("the surface has no palette");
        return -1;
    }
    if (flags == 0 || (flags & ~(SDL_LOGPAL | SDL_PHYSPAL)) != 0) {
        refuse("palette flags 0x%x are not SDL_LOGPAL and/or SDL_PHYSPAL", flags);
        return -1;
    }
    jsize length = colors ? env->GetArrayLength(colors) : 0;
    if (colors == nullptr || count < 0 || count > length || first < 0 ||
        static_cast<long long>(first) + count > pal->ncolors) {
        refuse("colours %d to %lld are outside the palette of %d (or the array of %d)", first,
                     static_cast<long long>(first) + count - 1, pal->ncolors, static_cast<int>(length));
        return -1;
    }
    if (count == 0) return 1;
    if (!use) {
        refuse("video is changing on another thread");
        return -1;
    }
    static_assert(sizeof(SDL_Color) == sizeof(jint), "one colour per int");
    std::vector<SDL_Color> table(static_cast<size_t>(count));
    env->GetIntArrayRegion(colors, 0, count, reinterpret_cast<jint*>(table.data()));
    std::lock_guard<std::mutex> g(paletteLock());
    return SDL_SetPalette(s.get(), flags, table.data(), first, count);
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_setPalette(JNIEnv* env, jclass, jint handle, jint flags, jintArray colors, jint first, jint count) {
    return javaBoundary(env, "surface: setting the palette", static_cast<jint>(-1), [&] { return setPaletteBody(env, handle, flags, colors, first, count); });
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_setColorKey(JNIEnv*, jclass, jint handle, jint flags, jint key) {
    SurfaceRef s = live(handle);
    if (!s) return -1;
    SpanGuard guard(s.record());
    noteRleAsked(s.record(), static_cast<Uint32>(flags));
    return SDL_SetColorKey(s.get(), static_cast<Uint32>(flags), static_cast<Uint32>(key));
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_setAlpha(JNIEnv*, jclass, jint handle, jint flags, jint alpha) {
    SurfaceRef s = live(handle);
    if (!s) return -1;
    SpanGuard guard(s.record());
    noteRleAsked(s.record(), static_cast<Uint32>(flags));
    return SDL_SetAlpha(s.get(), static_cast<Uint32>(flags), static_cast<Uint8>(alpha));
}

// ---- Drawing ----------------------------------------------------------------------------

// whole: SDL_SetClipRect(NULL), the whole surface.
JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_setClip(JNIEnv*, jclass, jint handle, jint x, jint y, jint w,
                                                           jint h, jboolean whole) {
    SurfaceRef s = live(handle);
    if (!s) return -1;
    SDL_Rect r = packRect(x, y, w, h);
    return SDL_SetClipRect(s.get(), whole ? nullptr : &r) ? 1 : 0;
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_fill(JNIEnv*, jclass, jint handle, jint x, jint y, jint w, jint h,
                                                        jint color, jboolean whole) {
    SurfaceRef s = live(handle);
    if (!s) return -1;
    SDL_Rect r = packRect(x, y, w, h);
    return fillRect(s.get(), whole ? nullptr : &r, static_cast<Uint32>(color));
}

// One blit through the library's blit path; the clipped rectangle and SDL's
// result packed as packBlit says, or the result -1 for a dead handle.
JNIEXPORT jlong JNICALL Java_sdl_video_SurfaceCalls_blit(JNIEnv*, jclass, jint source, jint sx, jint sy, jint sw,
                                                         jint sh, jint destination, jint dx, jint dy) {
    SurfaceRef src = live(source, SurfaceRef::kReads);
    SurfaceRef dst = src ? live(destination) : SurfaceRef();
    SDL_Rect dr = packRect(dx, dy, sw, sh);
    if (!dst) return packBlit(-1, dr);
    SDL_Rect sr = packRect(sx, sy, sw, sh);
    return packBlit(recordBlit(src.record(), src.get(), &sr, dst.get(), &dr), dr);
}

// count blits of the source onto the destination, sprite k being
// sprites[6k .. 6k + 6) = sx, sy, sw, sh, dx, dy, each exactly as one blit.
// results (or null) receives per blit SDL's result and the clipped
// rectangle, results[5k .. 5k + 5). The number of blits that drew without
// error, or -1 (nothing drawn) for a dead handle or arrays too short.
JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_blitBatch(JNIEnv* env, jclass, jint source, jint destination,
                                                             jintArray sprites, jint count, jintArray results) {
    SurfaceRef src = live(source, SurfaceRef::kReads);
    SurfaceRef dst = src ? live(destination) : SurfaceRef();
    if (!dst) return -1;
    long long need = static_cast<long long>(count) * kSpriteStride;
    long long needOut = static_cast<long long>(count) * kResultStride;
    if (count < 0 || sprites == nullptr || env->GetArrayLength(sprites) < need ||
        (results != nullptr && env->GetArrayLength(results) < needOut)) {
        refuse("%d sprites do not fit the arrays given", count);
        return -1;
    }
    jint in[kBatchChunk * kSpriteStride];
    jint out[kBatchChunk * kResultStride];
    jint drawn = 0;
    for (jint done = 0; done < count;) {
        jint n = std::min(count - done, kBatchChunk);
        env->GetIntArrayRegion(sprites, done * kSpriteStride, n * kSpriteStride, in);
        for (jint k = 0; k < n; k++) {
            const jint* p = in + k * kSpriteStride;
            SDL_Rect sr = packRect(p[0], p[1], p[2], p[3]);
            SDL_Rect dr = packRect(p[4], p[5], p[2], p[3]);
            int r = recordBlit(src.record(), src.get(), &sr, dst.get(), &dr);
            if (r == 0) drawn++;
            jint* o = out + k * kResultStride;
            o[0] = r;
            o[1] = dr.x;
            o[2] = dr.y;
            o[3] = dr.w;
            o[4] = dr.h;
        }
        if (results != nullptr) env->SetIntArrayRegion(results, done * kResultStride, n * kResultStride, out);
        done += n;
    }
    return drawn;
}

// ---- Bringing to the screen ---------------------------------------------------------

// SDL_UpdateRects of count rectangles rects[4k .. 4k + 4) = x, y, w, h, each
// cut to the surface; empty ones are left out. 0, or -1.
static jint updateRectsBody(JNIEnv* env, jint handle, jintArray rects, jint count) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = live(handle);
    if (!s) return -1;
    if (count < 0 || rects == nullptr || env->GetArrayLength(rects) / 4 < count) {
        refuse("%d rectangles do not fit the array given", count);
        return -1;
    }
    if (!videoOrRefuse(video)) return -1;
    std::vector<jint> raw(static_cast<size_t>(count) * 4);
    if (count > 0) env->GetIntArrayRegion(rects, 0, count * 4, raw.data());
    std::vector<SDL_Rect> cut;
    cut.reserve(static_cast<size_t>(count));
    for (jint k = 0; k < count; k++) {
        SDL_Rect r;
        const jint* p = raw.data() + 4 * k;
        if (cutToSurface(s.get(), p[0], p[1], p[2], p[3], &r)) cut.push_back(r);
    }
    if (!cut.empty()) SDL_UpdateRects(s.get(), static_cast<int>(cut.size()), cut.data());
    return 0;
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_updateRects(JNIEnv* env, jclass, jint handle, jintArray rects, jint count) {
    return javaBoundary(env, "surface: updating rectangles", static_cast<jint>(-1), [&] { return updateRectsBody(env, handle, rects, count); });
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_updateAll(JNIEnv*, jclass, jint handle) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = live(handle);
    if (!s) return -1;
    if (!videoOrRefuse(video)) return -1;
    SDL_UpdateRect(s.get(), 0, 0, 0, 0);
    return 0;
}

JNIEXPORT jint JNICALL Java_sdl_video_SurfaceCalls_flip(JNIEnv*, jclass, jint handle) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = live(handle);
    if (!s) return -1;
    if (!videoOrRefuse(video)) return -1;
    return SDL_Flip(s.get());
}

// SDLSurface.savePNG: the PNG unit's own save (which raises its exceptions
// itself), reached here so that the video package needs nothing of the PNG
// extension's Java classes.
JNIEXPORT void JNICALL Java_sdl_video_SurfaceCalls_savePng(JNIEnv* env, jclass cls, jint surface, jstring path,
                                                           jint level) {
    Java_sdl_ext_png_PNG_savePNG(env, cls, surface, path, level);
}

}  // extern "C"
