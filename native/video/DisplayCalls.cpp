// Natives of sdl.video.DisplayCalls: the face's reads of SDL's structures
// (pixel formats, palettes, video information, cursors, overlays), one
// native per structure filling a Java array, plus gamma, versions and modes.
// Quiet on standard output; failures return -1 (or 0 where said) with SDL's
// error text set, never a Java exception.
#include "sdl_video_DisplayCalls.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bridge/Registry.h"
#include "bridge/Subsystems.h"
#include "core/Lifecycle.h"
#include "video/Overlays.h"
#include "video/SurfaceMake.h"
#include "video/ZuviObject.h"

namespace {

constexpr int kFormatLength = 17;      // DisplayCalls.FORMAT_LENGTH
constexpr int kInfoLength = 13 + kFormatLength;
constexpr int kOverlayLength = 8;
constexpr int kRampSize = 256;

bool fits(JNIEnv* env, jintArray a, int n) {
    if (a != nullptr && env->GetArrayLength(a) >= n) return true;
    refuse("the array holds fewer than %d ints", n);
    return false;
}

void formatRecord(const SDL_PixelFormat* f, jint* v) {
    if (f == nullptr) {
        std::fill(v, v + kFormatLength, 0);
        return;
    }
    jint r[kFormatLength] = {f->BitsPerPixel, f->BytesPerPixel, static_cast<jint>(f->Rmask),
                             static_cast<jint>(f->Gmask), static_cast<jint>(f->Bmask), static_cast<jint>(f->Amask),
                             f->Rshift, f->Gshift, f->Bshift, f->Ashift, f->Rloss, f->Gloss, f->Bloss, f->Aloss,
                             static_cast<jint>(f->colorkey), f->alpha, f->palette ? f->palette->ncolors : 0};
    std::copy(r, r + kFormatLength, v);
}

// SDL's video information, or nullptr with the reason set; video is the
// caller's VideoCall.
const SDL_VideoInfo* videoInfo(const VideoCall& video) {
    return videoOrRefuse(video) ? SDL_GetVideoInfo() : nullptr;
}

// The display format of SDL's video information, or nullptr while SDL leaves
// it pointing at freed memory (after a failed mode change).
const SDL_PixelFormat* infoFormat(const SDL_VideoInfo* info) {
    return videoInfoFormatTrusted(info) ? info->vfmt : nullptr;
}

bool isRamp(JNIEnv* env, jshortArray a) {
    if (a == nullptr || env->GetArrayLength(a) == kRampSize) return true;
    refuse("a gamma ramp has %d entries", kRampSize);
    return false;
}

Ref<SDL_Cursor> liveCursor(jint handle) {
    Ref<SDL_Cursor> c = lookup<SDL_Cursor>(handle);
    if (!c) refuse("the cursor is gone (freed, or video stopped)");
    return c;
}

Ref<SDL_Overlay> liveOverlay(jint handle) {
    Ref<SDL_Overlay> o = lookup<SDL_Overlay>(handle);
    if (!o) refuse("the overlay is gone (freed, video stopped, or its display was replaced)");
    return o;
}

// Writes a format's record into out; -1 with the reason set for none.
jint writeFormat(JNIEnv* env, const SDL_PixelFormat* f, jintArray out) {
    if (f == nullptr) {
        refuse("the pixel format is gone");
        return -1;
    }
    if (!fits(env, out, kFormatLength)) return -1;
    jint v[kFormatLength];
    formatRecord(f, v);
    env->SetIntArrayRegion(out, 0, kFormatLength, v);
    return 0;
}

// Copies as many colours as the array holds; the palette's colour count.
jint writePalette(JNIEnv* env, const SDL_Palette* p, jintArray colors) {
    static_assert(sizeof(SDL_Color) == sizeof(jint), "one colour per int");
    if (colors != nullptr && p->colors != nullptr) {
        jsize n = std::min<jsize>(env->GetArrayLength(colors), std::max(p->ncolors, 0));
        if (n > 0) env->SetIntArrayRegion(colors, 0, n, reinterpret_cast<const jint*>(p->colors));
    }
    return p->ncolors;
}

}  // namespace

extern "C" {

// ---- Pixel formats and palettes -------------------------------------------------------

// kind 0: the format of a surface handle; 1: a pixel-format handle; 2: the
// display format of SDL's video information (handle ignored). Fills
// bits and bytes per pixel, R, G, B, A masks, shifts and losses, the colour
// key, the alpha and the palette's colour count (0 without palette).
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_readFormat(JNIEnv* env, jclass, jint handle, jint kind,
                                                              jintArray out) {
    // Each pin keeps its structure alive until the record is written.
    if (kind == 0) {
        SurfaceRef surface = lookupSurface(handle);
        return writeFormat(env, surface ? surface->format : nullptr, out);
    }
    if (kind == 1) {
        Ref<SDL_PixelFormat> format = lookup<SDL_PixelFormat>(handle);
        return writeFormat(env, format.get(), out);
    }
    VideoCall video;  // empty without video, or while it changes on another thread
    return writeFormat(env, infoFormat(videoInfo(video)), out);
}

// The colours (0x00BBGGRR, SDL's unused byte on top) of a surface's palette
// (isPalette false) or of a palette handle, as many as the array holds; the
// palette's colour count, 0 for a surface without palette, -1 for a dead handle.
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_readPalette(JNIEnv* env, jclass, jint handle, jboolean isPalette,
                                                               jintArray colors) {
    if (isPalette) {
        Ref<SDL_Palette> palette = lookup<SDL_Palette>(handle);
        if (!palette) {
            refuse("the palette is gone");
            return -1;
        }
        return writePalette(env, palette.get(), colors);
    }
    SurfaceRef surface = lookupSurface(handle);
    if (!surface) {
        refuse("the surface is gone (closed, or its display was closed or replaced)");
        return -1;
    }
    const SDL_Palette* p = surface->format ? surface->format->palette : nullptr;
    return p ? writePalette(env, p, colors) : 0;
}

// ---- Video information -----------------------------------------------------------------

// hw_available, wm_available, blit_hw, blit_hw_CC, blit_hw_A, blit_sw,
// blit_sw_CC, blit_sw_A, blit_fill, video_mem, current_w, current_h, 1 when
// the display format can be read (else 0), then the display format's record
// (all 0 without one). 0, or -1 without video.
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_readVideoInfo(JNIEnv* env, jclass, jintArray out) {
    VideoCall video;  // empty without video, or while it changes on another thread
    const SDL_VideoInfo* i = videoInfo(video);
    if (i == nullptr || !fits(env, out, kInfoLength)) return -1;
    jint v[kInfoLength] = {static_cast<jint>(i->hw_available), static_cast<jint>(i->wm_available),
                           static_cast<jint>(i->blit_hw),      static_cast<jint>(i->blit_hw_CC),
                           static_cast<jint>(i->blit_hw_A),    static_cast<jint>(i->blit_sw),
                           static_cast<jint>(i->blit_sw_CC),   static_cast<jint>(i->blit_sw_A),
                           static_cast<jint>(i->blit_fill),    static_cast<jint>(i->video_mem),
                           i->current_w,                       i->current_h};
    const SDL_PixelFormat* f = infoFormat(i);
    v[12] = f != nullptr ? 1 : 0;
    formatRecord(f, v + 13);
    env->SetIntArrayRegion(out, 0, kInfoLength, v);
    return 0;
}

// The handle of the display format, as SDLVideoInfo.LoadData hands it out
// (it lives as long as the video information does); 0 without one.
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_videoFormatHandle(JNIEnv*, jclass) {
    VideoCall video;  // empty without video, or while it changes on another thread
    const SDL_VideoInfo* info = videoInfo(video);
    if (infoFormat(info) == nullptr) return 0;
    jint owner = registryIntern(KIND_VIDEO_INFO, const_cast<SDL_VideoInfo*>(info), sizeof(SDL_VideoInfo));
    if (owner == 0) return 0;
    return registryIntern(KIND_PIXEL_FORMAT, info->vfmt, sizeof(SDL_PixelFormat), owner);
}

// Every mode of SDL_ListModes, width in bits 0-15 and height in 16-31, as
// many as the array holds. The number of modes, 0 when any size will do, -1
// when none is available.
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_listModes(JNIEnv* env, jclass, jint format, jint flags,
                                                             jintArray modes) {
    VideoCall video;  // empty without video, or while it changes on another thread
    if (!videoOrRefuse(video)) return -1;
    Ref<SDL_PixelFormat> fmt = lookup<SDL_PixelFormat>(format);
    SDL_Rect** list = SDL_ListModes(fmt.get(), static_cast<Uint32>(flags));
    if (list == nullptr) return -1;
    if (list == reinterpret_cast<SDL_Rect**>(-1)) return 0;
    jint count = 0;
    while (list[count] != nullptr) count++;
    jsize n = modes ? std::min<jsize>(env->GetArrayLength(modes), count) : 0;
    for (jint k = 0; k < n; k++) {
        jint packed = static_cast<jint>(static_cast<Uint32>(list[k]->w) | static_cast<Uint32>(list[k]->h) << 16);
        env->SetIntArrayRegion(modes, k, 1, &packed);
    }
    return count;
}

// ---- Gamma -------------------------------------------------------------------------------

JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_setGamma(JNIEnv*, jclass, jfloat r, jfloat g, jfloat b) {
    VideoCall video;  // empty without video, or while it changes on another thread
    if (!videoOrRefuse(video)) return -1;
    // SDL turns each value into a ramp through an int conversion that a NaN
    // leaves undefined.
    if (std::isnan(r) || std::isnan(g) || std::isnan(b)) {
        refuse("a gamma value is not a number");
        return -1;
    }
    return SDL_SetGamma(r, g, b) < 0 ? -1 : 0;
}

// A null array is SDL's NULL: that channel is not read (or left unchanged).
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_gammaRamp(JNIEnv* env, jclass, jshortArray red, jshortArray green,
                                                             jshortArray blue, jboolean set) {
    VideoCall video;  // empty without video, or while it changes on another thread
    if (!videoOrRefuse(video)) return -1;
    if (!isRamp(env, red) || !isRamp(env, green) || !isRamp(env, blue)) return -1;
    Uint16 table[3][kRampSize];
    jshortArray arrays[3] = {red, green, blue};
    if (set) {
        for (int c = 0; c < 3; c++)
            if (arrays[c]) env->GetShortArrayRegion(arrays[c], 0, kRampSize, reinterpret_cast<jshort*>(table[c]));
        if (SDL_SetGammaRamp(red ? table[0] : nullptr, green ? table[1] : nullptr, blue ? table[2] : nullptr) < 0)
            return -1;
        return 0;
    }
    if (SDL_GetGammaRamp(red ? table[0] : nullptr, green ? table[1] : nullptr, blue ? table[2] : nullptr) < 0)
        return -1;
    for (int c = 0; c < 3; c++)
        if (arrays[c]) env->SetShortArrayRegion(arrays[c], 0, kRampSize, reinterpret_cast<const jshort*>(table[c]));
    return 0;
}

// ---- Versions ----------------------------------------------------------------------------

// SDL's version this library was compiled against, then the one it runs with.
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_versions(JNIEnv* env, jclass, jintArray out) {
    if (!fits(env, out, 6)) return -1;
    SDL_version compiled;
    SDL_VERSION(&compiled);
    const SDL_version* linked = SDL_Linked_Version();
    jint v[6] = {compiled.major, compiled.minor, compiled.patch, linked->major, linked->minor, linked->patch};
    env->SetIntArrayRegion(out, 0, 6, v);
    return 0;
}

// ---- Cursors -----------------------------------------------------------------------------

// The data (or mask) bitmap, w / 8 * h bytes, as many as the array holds;
// the bitmap's size, or -1.
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_cursorBitmap(JNIEnv* env, jclass, jint handle, jboolean mask,
                                                                jbyteArray out) {
    Ref<SDL_Cursor> c = liveCursor(handle);
    if (!c) return -1;
    const Uint8* bits = mask ? c->mask : c->data;
    jint size = bits ? c->area.w / 8 * c->area.h : 0;
    if (out != nullptr && size > 0) {
        jsize n = std::min<jsize>(env->GetArrayLength(out), size);
        if (n > 0) env->SetByteArrayRegion(out, 0, n, reinterpret_cast<const jbyte*>(bits));
    }
    return size;
}

// ---- Overlays ----------------------------------------------------------------------------

// format, w, h, planes, hardware (1/0), and the three pitches (0 for a plane
// the format does not have).
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_readOverlay(JNIEnv* env, jclass, jint handle, jintArray out) {
    Ref<SDL_Overlay> o = liveOverlay(handle);
    if (!o || !fits(env, out, kOverlayLength)) return -1;
    jint v[kOverlayLength] = {static_cast<jint>(o->format), o->w, o->h, o->planes, static_cast<jint>(o->hw_overlay),
                              0, 0, 0};
    for (int p = 0; p < std::min(o->planes, 3); p++) v[5 + p] = o->pitches[p];
    env->SetIntArrayRegion(out, 0, kOverlayLength, v);
    return 0;
}

// Copies one whole plane into (toJava) or out of the array, whose length
// must be the plane's size, with the overlay locked. The size, or -1.
JNIEXPORT jint JNICALL Java_sdl_video_DisplayCalls_overlayPlane(JNIEnv* env, jclass, jint handle, jint plane,
                                                                jbyteArray bytes, jboolean toJava) {
    VideoCall video;  // empty without video, or while it changes on another thread
    Ref<SDL_Overlay> o = liveOverlay(handle);
    if (!o) return -1;
    int64_t size = overlayPlaneBytes(o.get(), plane);
    if (size < 0 || size > INT32_MAX) {
        refuse("the overlay has no plane %d (it has %d)", plane, o->planes);
        return -1;
    }
    if (bytes == nullptr || env->GetArrayLength(bytes) != size) {
        refuse("plane %d holds %lld bytes; the array holds %d", plane, static_cast<long long>(size),
                     bytes ? static_cast<int>(env->GetArrayLength(bytes)) : 0);
        return -1;
    }
    if (!videoOrRefuse(video)) return -1;
    if (SDL_LockYUVOverlay(o.get()) != 0) return -1;
    jsize n = static_cast<jsize>(size);
    if (n > 0) {
        if (toJava)
            env->SetByteArrayRegion(bytes, 0, n, reinterpret_cast<const jbyte*>(o->pixels[plane]));
        else
            env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(o->pixels[plane]));
    }
    SDL_UnlockYUVOverlay(o.get());
    return n;
}

}  // extern "C"
