// Natives of sdl.video.Video: video mode, display queries, gamma ramps,
// pixel splitting and RGB surfaces. Calls that SDL 1.2 does not guard and
// that crash without the video subsystem return their failure value instead.
#include "sdl_video_Video.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Subsystems.h"
#include "core/Lifecycle.h"
#include "video/Cursors.h"
#include "video/SurfaceMake.h"
#include "video/SurfaceUtil.h"
#include "video/ZuviObject.h"
#include "bridge/Trace.h"

namespace {

constexpr int kRampSize = 256;

struct GammaRamp {
    Uint16* red;
    Uint16* green;
    Uint16* blue;
};

void freeTables(GammaRamp* g) {
    free(g->red);
    free(g->green);
    free(g->blue);
    g->red = g->green = g->blue = nullptr;
}

bool isRamp(JNIEnv* env, jshortArray a) {
    return a != nullptr && env->GetArrayLength(a) == kRampSize;
}


}  // namespace

// The tables most recently given to SDL_SetGammaRamp; none until then.
GammaRamp* gamma_ramp = nullptr;

// SDLSetGammaRamp replaces the tables and SDLFreeVideo frees them: every
// read, change and free of gamma_ramp holds this lock, or two threads would
// free the same tables.
std::mutex gGammaLock;

// SDL's video information lives in the video device, which SDL frees on quit.
void forgetVideoInfo() {
    if (!videoUp()) return;
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo())
        if (jint h = registryFind(KIND_VIDEO_INFO, info)) registryTake(h, KIND_VIDEO_INFO);
}

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLSetVideoMode(JNIEnv*, jclass, jint width, jint height, jint bpp,
                                                            jint flags) {
    return openVideoMode(width, height, bpp, static_cast<Uint32>(flags), true);
}

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLGetVideoSurface(JNIEnv*, jclass) {
    VideoCall video;  // empty without video, or while it changes on another thread
    return newDisplayHandle(video ? SDL_GetVideoSurface() : nullptr);
}

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLGetVideoInfo(JNIEnv*, jclass) {
    VideoCall video;  // empty without video, or while it changes on another thread
    if (!video) return 0;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr) return 0;
    return registryIntern(KIND_VIDEO_INFO, const_cast<SDL_VideoInfo*>(info), sizeof(SDL_VideoInfo));
}

JNIEXPORT jstring JNICALL Java_sdl_video_Video_SDLGetVideoDriverName(JNIEnv* env, jclass) {
    char buffer[256];
    {
        // SDL copies the name out of its video device, which a stop of video
        // frees: read inside a video use. Without a driver (or while video
        // changes) SDL writes nothing: null, not an unwritten buffer.
        SdlUse video(kScopeVideo);
        if (!video || SDL_VideoDriverName(buffer, sizeof buffer) == nullptr) return nullptr;
    }
    buffer[sizeof buffer - 1] = '\0';
    return env->NewStringUTF(buffer);
}

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLGetListModes(JNIEnv* env, jclass, jint format, jint flags,
                                                            jintArray modes) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SDL_Rect** list = nullptr;
    Ref<SDL_PixelFormat> fmt = lookup<SDL_PixelFormat>(format);
    if (video) list = SDL_ListModes(fmt.get(), static_cast<Uint32>(flags));
    if (list == nullptr) {
        traceText("--JNI-- GetListModes No modes available!\n");
        return -1;
    }
    if (list == reinterpret_cast<SDL_Rect**>(-1)) {
        traceText("--JNI-- All resolutions available.\n");
        return 0;
    }
    jint count = 0;
    while (list[count] != nullptr) count++;
    // The array's last element is never written: at most n - 1 modes.
    jsize n = modes ? env->GetArrayLength(modes) : 0;
    jint written = count < n - 1 ? count : (n > 0 ? n - 1 : 0);
    for (jint k = 0; k < written; k++) {
        jint packed = static_cast<jint>(static_cast<Uint32>(list[k]->w) | static_cast<Uint32>(list[k]->h) << 16);
        env->SetIntArrayRegion(modes, k, 1, &packed);
    }
    return count;
}

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLVideoModeOk(JNIEnv*, jclass, jint width, jint height, jint bpp,
                                                           jint flags) {
    VideoCall video;  // empty without video, or while it changes on another thread
    if (!video) return 0;
    return SDL_VideoModeOK(width, height, bpp, static_cast<Uint32>(flags));
}

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLGetGammaRamp(JNIEnv* env, jclass, jshortArray red, jshortArray green,
                                                            jshortArray blue) {
    VideoCall video;  // empty without video, or while it changes on another thread
    // A wrong-length array would be left as it was: refused, so that the
    // caller does not take stale contents for the ramp.
    if (!video || !isRamp(env, red) || !isRamp(env, green) || !isRamp(env, blue)) return -1;
    Uint16 r[kRampSize], g[kRampSize], b[kRampSize];
    if (SDL_GetGammaRamp(r, g, b) == -1) return -1;
    copyShortArray(env, nullptr, kRampSize, r, red);
    copyShortArray(env, nullptr, kRampSize, g, green);
    copyShortArray(env, nullptr, kRampSize, b, blue);
    return 0;
}

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLSetGammaRamp(JNIEnv* env, jclass, jshortArray red, jshortArray green,
                                                            jshortArray blue) {
    VideoCall video;  // empty without video, or while it changes on another thread
    // SDL must never see a table that Java did not fill: refused as a whole.
    if (!video || !isRamp(env, red) || !isRamp(env, green) || !isRamp(env, blue)) return -1;
    std::lock_guard<std::mutex> g(gGammaLock);
    if (gamma_ramp != nullptr) {
        freeTables(gamma_ramp);
    } else {
        gamma_ramp = static_cast<GammaRamp*>(calloc(1, sizeof(GammaRamp)));
        if (gamma_ramp == nullptr) {
            throwRuntimeException(env, "Out of memory!");
            return -1;
        }
    }
    const size_t bytes = kRampSize * sizeof(Uint16);
    gamma_ramp->red = static_cast<Uint16*>(malloc(bytes));
    gamma_ramp->green = static_cast<Uint16*>(malloc(bytes));
    gamma_ramp->blue = static_cast<Uint16*>(malloc(bytes));
    if (!gamma_ramp->red || !gamma_ramp->green || !gamma_ramp->blue) {
        freeTables(gamma_ramp);
        return -1;
    }
    copyShortArrayFromJava(env, nullptr, kRampSize, gamma_ramp->red, red);
    copyShortArrayFromJava(env, nullptr, kRampSize, gamma_ramp->green, green);
    copyShortArrayFromJava(env, nullptr, kRampSize, gamma_ramp->blue, blue);
    return SDL_SetGammaRamp(gamma_ramp->red, gamma_ramp->green, gamma_ramp->blue) == -1 ? -1 : 0;
}

JNIEXPORT void JNICALL Java_sdl_video_Video_SDLGetRGB(JNIEnv* env, jclass, jint pixel, jint format, jbyteArray rgb) {
    if (rgb == nullptr || env->GetArrayLength(rgb) != 3) return;
    auto fmt = lookup<SDL_PixelFormat>(format);
    if (!fmt) {
        throwRuntimeException(env, "Pixel format handle is NULL!");
        return;
    }
    // A value outside a palette would be read as an index past its end.
    if (!pixelInPalette(fmt.get(), static_cast<Uint32>(pixel))) return;
    Uint8 c[3];
    SDL_GetRGB(static_cast<Uint32>(pixel), fmt.get(), &c[0], &c[1], &c[2]);
    env->SetByteArrayRegion(rgb, 0, 3, reinterpret_cast<jbyte*>(c));
}

JNIEXPORT void JNICALL Java_sdl_video_Video_SDLGetRGBA(JNIEnv* env, jclass, jint pixel, jint format,
                                                       jbyteArray rgba) {
    if (rgba == nullptr || env->GetArrayLength(rgba) != 4) return;
    auto fmt = lookup<SDL_PixelFormat>(format);
    if (!fmt) {
        throwRuntimeException(env, "Pixel format handle is NULL!");
        return;
    }
    // A value outside a palette would be read as an index past its end.
    if (!pixelInPalette(fmt.get(), static_cast<Uint32>(pixel))) return;
    Uint8 c[4];
    SDL_GetRGBA(static_cast<Uint32>(pixel), fmt.get(), &c[0], &c[1], &c[2], &c[3]);
    env->SetByteArrayRegion(rgba, 0, 4, reinterpret_cast<jbyte*>(c));
}

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLCreateRGBSurface(JNIEnv*, jclass, jint flags, jint width, jint height,
                                                                jint depth, jint rmask, jint gmask, jint bmask,
                                                                jint amask) {
    SDL_Surface* s = makeRGBSurface(static_cast<Uint32>(flags), width, height, depth, static_cast<Uint32>(rmask),
                                    static_cast<Uint32>(gmask), static_cast<Uint32>(bmask),
                                    static_cast<Uint32>(amask));
    return newSurfaceHandle(s, nullptr);
}

// 0 (nothing made) for an array or pitch that does not cover the size given.
JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLCreateRGBSurfaceFrom(JNIEnv* env, jclass, jbyteArray pixels, jint,
                                                                    jint width, jint height, jint depth, jint pitch,
                                                                    jint rmask, jint gmask, jint bmask, jint amask) {
    Uint8* buffer = nullptr;
    bool refused = false;
    SDL_Surface* s = makeRGBSurfaceFrom(env, pixels, width, height, depth, pitch, static_cast<Uint32>(rmask),
                                        static_cast<Uint32>(gmask), static_cast<Uint32>(bmask),
                                        static_cast<Uint32>(amask), &buffer, &refused);
    if (refused) return 0;
    return newSurfaceHandle(s, buffer);
}

JNIEXPORT void JNICALL Java_sdl_video_Video_SDLFreeVideo(JNIEnv*, jclass) {
    // The same lock as SDLSetGammaRamp, which frees and refills these tables.
    std::lock_guard<std::mutex> g(gGammaLock);
    if (gamma_ramp == nullptr) return;
    freeTables(gamma_ramp);
    free(gamma_ramp);
    gamma_ramp = nullptr;
}

// ---- Cursor and mouse ----------------------------------------------------------

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLCreateCursor(JNIEnv* env, jclass, jbyteArray data, jbyteArray mask,
                                                            jint w, jint h, jint hotX, jint hotY) {
    return createCursorHandle(env, data, mask, w, h, hotX, hotY);
}

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLGetCursor(JNIEnv*, jclass) { return currentCursorHandle(); }

JNIEXPORT jint JNICALL Java_sdl_video_Video_SDLShowCursor(JNIEnv*, jclass, jint toggle) {
    return SDL_ShowCursor(toggle);
}

JNIEXPORT void JNICALL Java_sdl_video_Video_SDLWarpMouse(JNIEnv*, jclass, jshort x, jshort y) {
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
}

}  // extern "C"
