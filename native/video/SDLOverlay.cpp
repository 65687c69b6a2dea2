// sdl.video.SDLOverlay: YUV overlays that SDL owns, held as registry handles.
// The library keeps a list of the overlays it made so that it can free them
// while SDL can still do so: all of them when video stops, and those made for
// the display before a new video mode replaces it (a software overlay draws
// into the surface it was made for).
#include "sdl_video_SDLOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

#include "video/Overlays.h"
#include "video/SurfaceMake.h"
#include "video/YuvConversion.h"
#include "video/ZuviObject.h"
#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Subsystems.h"
#include "core/Lifecycle.h"
#include "bridge/Trace.h"

namespace {

struct MadeOverlay {
    SDL_Overlay* overlay;
    bool onDisplay;
};
std::mutex gOverlayLock;
std::vector<MadeOverlay> gOverlays;  // every overlay made and not yet freed

void forgetOverlay(SDL_Overlay* o) {
    std::lock_guard<std::mutex> g(gOverlayLock);
    gOverlays.erase(std::remove_if(gOverlays.begin(), gOverlays.end(),
                                   [o](const MadeOverlay& m) { return m.overlay == o; }),
                    gOverlays.end());
}

// Frees the overlays made for the display (or all of them), their handles
// dying first. Overlays whose handle died with their surface are freed too.
void freeOverlays(bool all) {
    std::vector<SDL_Overlay*> doomed;
    {
        std::lock_guard<std::mutex> g(gOverlayLock);
        auto keep = std::stable_partition(gOverlays.begin(), gOverlays.end(),
                                          [all](const MadeOverlay& m) { return !all && !m.onDisplay; });
        for (auto it = keep; it != gOverlays.end(); ++it) doomed.push_back(it->overlay);
        gOverlays.erase(keep, gOverlays.end());
    }
    for (SDL_Overlay* o : doomed) {
        if (jint h = registryFind(KIND_OVERLAY, o)) registryTake(h, KIND_OVERLAY);
        freeYuvOverlay(o);
    }
}

bool isPlanar(Uint32 format) { return format == SDL_YV12_OVERLAY || format == SDL_IYUV_OVERLAY; }

}  // namespace

void freeAllOverlays() { freeOverlays(true); }
void freeDisplayOverlays() { freeOverlays(false); }

jint makeOverlayHandle(jint surfaceHandle, jint width, jint height, jint format) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef surface = lookupSurface(surfaceHandle);
    if (!surface) {
        refuse("the surface is gone");
        return 0;
    }
    // SDL_CreateYUVOverlay dereferences the video device without checking it.
    if (!videoOrRefuse(video)) return 0;
    // SDL's software overlay allocates width * height * 2 bytes as an int and
    // keeps each pitch in 16 bits: a size that wraps either gives a buffer far
    // smaller than the planes SDL and the plane copies then address.
    Uint32 f = static_cast<Uint32>(format);
    int64_t pitch0 = isPlanar(f) ? int64_t(width) : int64_t(width) * 2;
    if (width < 0 || height < 0 || pitch0 > 65535 || int64_t(width) * height * 2 > INT32_MAX) {
        refuse("overlay %dx%d is larger than SDL can address", width, height);
        return 0;
    }
    // Through YuvConversion: SDL's own 32-bit x86 conversion for some targets crashes.
    SDL_Overlay* o = createYuvOverlay(width, height, f, surface.get());
    if (!o) return 0;
    // A software overlay keeps drawing into the surface it was made for: if that
    // is not the display, the overlay must not outlive the surface's handle.
    bool onDisplay = surface.get() == SDL_GetVideoSurface();
    // Its draws write the surface without a native of the surface's own: a
    // span table of it could never know it is stale.
    if (!onDisplay) surface.record()->drawnElsewhere.store(true);
    jint h = registryAdd(KIND_OVERLAY, o, sizeof(SDL_Overlay), onDisplay ? 0 : surfaceHandle);
    if (h == 0) {
        freeYuvOverlay(o);
        refuse("too many live handles");
        return 0;
    }
    std::lock_guard<std::mutex> g(gOverlayLock);
    gOverlays.push_back({o, onDisplay});
    return h;
}

jint createOverlayHandle(JNIEnv* env, jint surfaceHandle, jint width, jint height, jint format) {
    if (!lookupSurface(surfaceHandle)) {
        throwRuntimeException(env, "Surface handle is NULL!");
        return -1;
    }
    return makeOverlayHandle(surfaceHandle, width, height, format);
}

int64_t overlayPlaneBytes(const SDL_Overlay* o, int plane) {
    if (o == nullptr || plane < 0 || plane >= o->planes || plane > 2) return -1;
    // The chroma planes of the planar formats have half the rows.
    int64_t rows = (plane > 0 && isPlanar(o->format)) ? o->h / 2 : o->h;
    return int64_t(o->pitches[plane]) * rows;
}

extern "C" {

JNIEXPORT void JNICALL Java_sdl_video_SDLOverlay_LoadData(JNIEnv* env, jobject self, jint handle) {
    auto o = lookup<SDL_Overlay>(handle);
    if (!o) return;
    setIntField(env, self, "m_Format", static_cast<jint>(o->format));
    setIntField(env, self, "m_Width", o->w);
    setIntField(env, self, "m_Height", o->h);
    setIntField(env, self, "m_NbPlanes", o->planes);
    setIntField(env, self, "m_HwOverlay", o->hw_overlay);
    setIntField(env, self, "m_SizePitches", 2);
}

JNIEXPORT void JNICALL Java_sdl_video_SDLOverlay_LoadPitches(JNIEnv* env, jclass cls, jint handle,
                                                             jshortArray pitches) {
    auto o = lookup<SDL_Overlay>(handle);
    if (!o) return;
    trace("--JNI-- SDLOverlay::loadPitches taille: %d \n", 2);
    // A one-plane overlay has no second pitch: SDL leaves it unset.
    Uint16 two[2] = {o->planes > 0 ? o->pitches[0] : Uint16(0), o->planes > 1 ? o->pitches[1] : Uint16(0)};
    copyShortArray(env, cls, 2, two, pitches);
}

JNIEXPORT void JNICALL Java_sdl_video_SDLOverlay_LoadPixels(JNIEnv* env, jclass cls, jint handle, jint plane,
                                                            jbyteArray bytes) {
    auto o = lookup<SDL_Overlay>(handle);
    if (!o || plane < 0 || plane >= o->planes) return;
    int64_t size = overlayPlaneBytes(o.get(), plane);
    if (size < 0 || size > INT32_MAX) return;
    trace("--JNI-- SDLOverlay::loadPixels taille: %d plane: %d \n", static_cast<int>(size), plane);
    copyByteArray(env, cls, static_cast<jint>(size), o->pixels[plane], bytes);
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLOverlay_SDLLockYUVOverlay(JNIEnv*, jclass, jint handle) {
    VideoCall video;  // empty without video, or while it changes on another thread
    auto o = lookup<SDL_Overlay>(handle);
    if (!o || !video) return -1;
    return SDL_LockYUVOverlay(o.get());
}

JNIEXPORT void JNICALL Java_sdl_video_SDLOverlay_SDLUnlockYUVOverlay(JNIEnv*, jclass, jint handle) {
    VideoCall video;  // empty without video, or while it changes on another thread
    auto o = lookup<SDL_Overlay>(handle);
    if (!o || !video) return;
    SDL_UnlockYUVOverlay(o.get());
}

JNIEXPORT jint JNICALL Java_sdl_video_SDLOverlay_SDLDisplayYUVOverlay(JNIEnv*, jclass, jint handle, jint x, jint y,
                                                                      jint w, jint h) {
    VideoCall video;  // empty without video, or while it changes on another thread
    auto o = lookup<SDL_Overlay>(handle);
    if (!o || !video) return -1;
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    displayYuvOverlay(o.get(), &r);
    return 0;
}

JNIEXPORT void JNICALL Java_sdl_video_SDLOverlay_SDLFreeYUVOverlay(JNIEnv*, jclass, jint handle) {
    // Waits for a call on the overlay from another thread to return first.
    auto* o = static_cast<SDL_Overlay*>(registryTake(handle, KIND_OVERLAY));
    if (!o) return;
    forgetOverlay(o);
    freeYuvOverlay(o);
}

}  // extern "C"
