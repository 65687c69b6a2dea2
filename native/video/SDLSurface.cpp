// Natives of sdl.video.SDLSurface: surface lifecycle, pixel exchange and
// drawing. A handle that names no live record, or a record whose surface is
// none, is treated like the handle 0 (only freeSurface frees such a record).
#include "sdl_video_SDLSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"
#include "bridge/Subsystems.h"
#include "pixels/Fill.h"
#include "video/Overlays.h"
#include "video/SurfaceUtil.h"
#include "video/ZuviObject.h"
#include "pixels/Blit.h"
#include "video/SpanBlit.h"
#include "core/Lifecycle.h"

namespace {

constexpr const char* kNullBang = "Surface handle is NULL!";
constexpr const char* kNullDot = "Surface handle is NULL.";

// Copies between the surface's pixels and a Java array: as many bytes as the
// array holds, never more than the surface's pitch * h.
void exchangePixels(JNIEnv* env, SDL_Surface* s, jbyteArray pixels, bool toJava) {
    if (pixels == nullptr) return;
    jsize length = env->GetArrayLength(pixels);
    SurfaceLock lock(s);
    if (!lock.locked) return;
    size_t n = std::min(static_cast<size_t>(length), surfaceBytes(s));
    if (n == 0) return;
    if (toJava)
        env->SetByteArrayRegion(pixels, 0, static_cast<jsize>(n), static_cast<const jbyte*>(s->pixels));
    else
        env->GetByteArrayRegion(pixels, 0, static_cast<jsize>(n), static_cast<jbyte*>(s->pixels));
}

// SDL_UpdateRect with the rectangle cut to the surface: SDL passes a
// rectangle starting left of or above the surface on to the X server, which
// rejects it with an error that ends the process. 0 for width or height means
// the surface's whole width or height, as in SDL.
void updateClipped(SDL_Surface* s, jint x, jint y, jint w, jint h) {
    long long x0 = x, y0 = y;
    long long x1 = x0 + (w == 0 ? s->w : static_cast<Uint32>(w));
    long long y1 = y0 + (h == 0 ? s->h : static_cast<Uint32>(h));
    x0 = std::max(x0, 0LL);
    y0 = std::max(y0, 0LL);
    x1 = std::min(x1, static_cast<long long>(s->w));
    y1 = std::min(y1, static_cast<long long>(s->h));
    if (x0 >= x1 || y0 >= y1) return;
    SDL_UpdateRect(s, static_cast<Sint32>(x0), static_cast<Sint32>(y0), static_cast<Uint32>(x1 - x0),
                   static_cast<Uint32>(y1 - y0));
}

jint wrapNew(SDL_Surface* s) { return newSurfaceHandle(s, nullptr); }


}  // namespace

extern "C" {

// ---- Lifecycle -------------------------------------------------------------

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_loadFromBitmap(JNIEnv* env, jclass, jstring path) {
    SDL_Surface* s = nullptr;
    {
        ScopedUtfChars p(env, path);
        if (p.c_str() != nullptr) {
            if (SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb")) s = SDL_LoadBMP_RW(rw, 1);
        }
    }
    if (!s) {
        throwRuntimeException(env, "cannot load bmp");
        return -1;
    }
    return wrapNew(s);
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLSaveBMP(JNIEnv* env, jclass, jint handle, jstring path) {
    SurfaceRef s = surfaceOrRaise(env, handle, kNullDot);
    if (!s) return -1;
    ScopedUtfChars p(env, path);
    if (p.c_str() == nullptr) return -1;
    SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "wb");
    if (rw == nullptr) return -1;
    return SDL_SaveBMP_RW(s.get(), rw, 1);
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_loadSurface(JNIEnv* env, jobject self, jint handle) {
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang, SurfaceRef::kReads);
    if (!s) return -1;
    setIntField(env, self, "m_Flags", static_cast<jint>(s->flags));
    setIntField(env, self, "m_Width", s->w);
    setIntField(env, self, "m_Height", s->h);
    setShortField(env, self, "m_Pitch", static_cast<jshort>(s->pitch));
    return 0;
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_loadSurfacePixels(JNIEnv* env, jclass, jint handle,
                                                                   jbyteArray pixels) {
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang, SurfaceRef::kReads);
    if (!s) return -1;
    exchangePixels(env, s.get(), pixels, true);
    return 0;
}

JNIEXPORT void JNICALL Java_sdl_video_SDLSurface_updateRawPixels(JNIEnv* env, jclass, jint handle,
                                                                 jbyteArray pixels) {
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s) return;
    exchangePixels(env, s.get(), pixels, false);
}

JNIEXPORT void JNICALL Java_sdl_video_SDLSurface_updateRawPixelsAndAllArea(JNIEnv* env, jclass, jint handle,
                                                                           jbyteArray pixels) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s) return;
    exchangePixels(env, s.get(), pixels, false);
    if (video) updateClipped(s.get(), 0, 0, 0, 0);
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_getPixelFormatHandle(JNIEnv* env, jclass, jint handle) {
    auto z = lookupOrRaise<ZuviSurface>(env, handle, kNullBang);
    if (!z) return -1;
    jint h = recordSurface(z.get()) ? formatHandleOf(handle) : 0;
    if (h == 0) {
        throwRuntimeException(env, "Surface handle from ZuviSurface is NULL");
        return -1;
    }
    return h;
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_getClipRectHandle(JNIEnv* env, jclass) {
    throwRuntimeException(env, "Implement me!");
    return 0;
}

JNIEXPORT void JNICALL Java_sdl_video_SDLSurface_freeSurface(JNIEnv* env, jclass, jint handle) {
    // Retiring revokes the handle and the handles it owns (its pixel format)
    // exactly once, even if two threads free it together; the record goes at
    // once when no native uses it, else at the registry's next safe point.
    if (!retireSurface(handle)) throwRuntimeException(env, kNullBang);
}

// ---- Drawing ---------------------------------------------------------------

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLFlip(JNIEnv* env, jclass, jint handle) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s) return -1;
    if (!video) return -1;
    return SDL_Flip(s.get());
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLSetColor(JNIEnv* env, jclass, jint handle, jintArray colors,
                                                             jint first, jint number) {
    SurfaceRef s = surfaceOrRaise(env, handle, "Handle to surface is NULL.");
    if (!s) return -1;
    ZuviSurface* z = s.record();
    // A table shorter than number would hand SDL unfilled colours: refused,
    // with SDL's own "not every colour was set" answer.
    if (colors == nullptr || number <= 0 || env->GetArrayLength(colors) < number) return 0;
    SDL_Color* table = static_cast<SDL_Color*>(malloc(sizeof(SDL_Color) * static_cast<size_t>(number)));
    if (table == nullptr) {
        throwRuntimeException(env, "Out of memory.");
        return -1;
    }
    static_assert(sizeof(SDL_Color) == sizeof(jint), "one colour per int");
    env->GetIntArrayRegion(colors, 0, number, reinterpret_cast<jint*>(table));
    // Two threads setting colours of one surface would both free the old
    // table, and SDL's palette update is not safe to run twice at once.
    std::lock_guard<std::mutex> g(paletteLock());
    free(z->color_buffer);
    z->color_buffer = table;
    // SDL trusts first and cuts number against 1 << bpp, not against the
    // palette's own size: keep the range inside the palette, and answer 0
    // ("not every colour was set") for what was cut.
    SDL_Palette* pal = s->format ? s->format->palette : nullptr;
    if (pal == nullptr) return SDL_SetColors(s.get(), table, first, number);
    if (first < 0 || first >= pal->ncolors) return 0;
    int n = std::min(number, pal->ncolors - first);
    int all = SDL_SetColors(s.get(), table, first, n);
    return n == number ? all : 0;
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLDisplayFormat(JNIEnv* env, jclass, jint handle) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s) return -1;
    if (!video) return wrapNew(nullptr);
    // SDL_DisplayFormat converts with the source's colour key kept.
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen != nullptr && !keyReadableForConversion(s.get(), screen->format, s->flags)) return wrapNew(nullptr);
    return wrapNew(convertGuarded(s, [](SDL_Surface* from) { return SDL_DisplayFormat(from); }));
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLDisplayFormatAlpha(JNIEnv* env, jclass, jint handle) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s) return -1;
    return wrapNew(video ? convertGuarded(s, [](SDL_Surface* from) { return SDL_DisplayFormatAlpha(from); })
                         : nullptr);
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLConvertSurface(JNIEnv* env, jclass, jint handle, jint format,
                                                                   jint flags) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s) return -1;
    Ref<SDL_PixelFormat> fmt = lookup<SDL_PixelFormat>(format);
    if (!fmt) return 0;
    // SDL reads the video device for hardware surfaces only.
    Uint32 f = static_cast<Uint32>(flags);
    if (!video) f &= ~static_cast<Uint32>(SDL_HWSURFACE);
    if (!keyReadableForConversion(s.get(), fmt.get(), f)) return wrapNew(nullptr);
    return wrapNew(convertGuarded(s, [&](SDL_Surface* from) { return SDL_ConvertSurface(from, fmt.get(), f); }));
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLSetAlpha(JNIEnv* env, jclass, jint handle, jint flags,
                                                             jbyte alpha) {
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s) return -1;
    SpanGuard guard(s.record());
    noteRleAsked(s.record(), static_cast<Uint32>(flags));
    return SDL_SetAlpha(s.get(), static_cast<Uint32>(flags), static_cast<Uint8>(alpha));
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLSetColorKey(JNIEnv* env, jclass, jint handle, jint flags,
                                                                jint key) {
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s) return -1;
    SpanGuard guard(s.record());
    noteRleAsked(s.record(), static_cast<Uint32>(flags));
    return SDL_SetColorKey(s.get(), static_cast<Uint32>(flags), static_cast<Uint32>(key));
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLMapRGB(JNIEnv* env, jclass, jint format, jbyte r, jbyte g,
                                                           jbyte b) {
    auto fmt = lookupOrRaise<SDL_PixelFormat>(env, format, "Pixel format handle is NULL!");
    if (!fmt) return -1;
    return static_cast<jint>(SDL_MapRGB(fmt.get(), static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b)));
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_blitSurface(JNIEnv* env, jclass, jint source, jint sx, jint sy,
                                                             jint sw, jint sh, jint destination, jint dx, jint dy,
                                                             jint dw, jint dh) {
    SurfacePair s(source, destination);
    if (!s) {
        throwRuntimeException(env, kNullBang);
        return -1;
    }
    SDL_Rect sr = packRect(sx, sy, sw, sh);
    SDL_Rect dr = packRect(dx, dy, dw, dh);
    return recordBlit(s.firstRecord(), s.first(), &sr, s.second(), &dr);
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLFillRect(JNIEnv* env, jclass, jint handle, jint x, jint y,
                                                             jint w, jint h, jint color) {
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s) return -1;
    SDL_Rect r = packRect(x, y, w, h);
    return fillRect(s.get(), &r, static_cast<Uint32>(color));
}

JNIEXPORT void JNICALL Java_sdl_video_SDLSurface_updateRect(JNIEnv* env, jclass, jint handle, jint x, jint y,
                                                            jint w, jint h) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = surfaceOrRaise(env, handle, kNullBang);
    if (!s || !video) return;
    updateClipped(s.get(), x, y, w, h);
}

JNIEXPORT void JNICALL Java_sdl_video_SDLSurface_SDLSetClipRect(JNIEnv* env, jclass, jint handle, jint x, jint y,
                                                                jint w, jint h) {
    SurfaceRef s = surfaceOrRaise(env, handle, kNullDot);
    if (!s) return;
    SDL_Rect r = packRect(x, y, w, h);
    SDL_SetClipRect(s.get(), &r);
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLGetClipRect(JNIEnv* env, jclass) {
    throwRuntimeException(env, "Not implemented!");
    return -1;
}

// ---- YUV overlays ------------------------------------------------------------

JNIEXPORT jint JNICALL Java_sdl_video_SDLSurface_SDLCreateYUVOverlay(JNIEnv* env, jclass, jint handle, jint width,
                                                                     jint height, jint format) {
    return createOverlayHandle(env, handle, width, height, format);
}

}  // extern "C"
