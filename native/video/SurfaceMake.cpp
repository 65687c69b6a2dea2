#include "video/SurfaceMake.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bridge/Subsystems.h"
#include "core/Shutdown.h"
#include "video/ZuviObject.h"

namespace {

// The pitch SDL_CalculatePitch gives a surface of this width and depth, in 64 bits.
long long sdlPitch(long long width, int depth) {
    long long bytesPerPixel = (depth + 7) / 8;
    long long pitch = width * bytesPerPixel;
    if (depth == 1) pitch = (pitch + 7) / 8;
    if (depth == 4) pitch = (pitch + 1) / 2;
    return (pitch + 3) & ~3LL;
}

// The dummy driver sizes the display as width * (bpp / 8) bytes a row while
// SDL fills (bpp + 7) / 8 bytes a pixel: depths that are not whole bytes are
// rounded up to one (15 stays where the driver knows it).
int wholeBytes(int bpp) {
    if (bpp % 8 == 0) return bpp;
    char name[32];
    bool dummy = !videoUp() || (SDL_VideoDriverName(name, sizeof name) && strcmp(name, "dummy") == 0);
    if (bpp == 15 && !dummy) return bpp;
    return (bpp + 7) / 8 * 8;
}

// The display format a failed SDL_SetVideoMode left in SDL_VideoInfo: SDL
// may have freed it on the way without updating vfmt.
std::atomic<const void*> gStaleVfmt{nullptr};

}  // namespace

bool videoInfoFormatTrusted(const SDL_VideoInfo* info) {
    if (info == nullptr || info->vfmt == nullptr) return false;
    SDL_Surface* display = SDL_GetVideoSurface();
    if (display != nullptr && display->format == info->vfmt) return true;
    return info->vfmt != gStaleVfmt.load();
}

void refuse(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    SDL_SetError("%s", text);
}

bool videoOrRefuse(const VideoCall& video) {
    if (!video) refuse("video is not initialised (or is changing on another thread)");
    return static_cast<bool>(video);
}

SDL_Surface* makeRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 rmask, Uint32 gmask,
                            Uint32 bmask, Uint32 amask) {
    // SDL checks only the upper bounds; a negative size makes it compute a
    // negative allocation size; a depth outside 0..32 a palette of 1 << depth.
    if (width < 0 || height < 0 || depth < 0 || depth > 32) {
        refuse("surface size %dx%d or depth %d out of range", width, height, depth);
        return nullptr;
    }
    // SDL keeps the pitch in 16 bits and allocates h * pitch as an int: a
    // wrapped pitch makes a buffer smaller than the pixels SDL then writes.
    long long pitch = sdlPitch(width, depth);
    if (pitch > 65535 || pitch * height > INT32_MAX) {
        refuse("surface %dx%d at depth %d needs a pitch of %lld bytes, more than SDL holds", width,
                     height, depth, pitch);
        return nullptr;
    }
    return SDL_CreateRGBSurface(flags, width, height, depth, rmask, gmask, bmask, amask);
}

SDL_Surface* makeRGBSurfaceFrom(JNIEnv* env, jbyteArray pixels, int width, int height, int depth, int pitch,
                                Uint32 rmask, Uint32 gmask, Uint32 bmask, Uint32 amask, Uint8** buffer,
                                bool* refused) {
    *buffer = nullptr;
    *refused = true;
    // SDL reads height rows of pitch bytes, each with width pixels: refuse
    // any array or pitch that does not cover that.
    if (pixels == nullptr || width < 0 || height < 0 || pitch < 0 || depth <= 0 || depth > 32) {
        refuse("no pixels, or size %dx%d, depth %d or pitch %d out of range", width, height, depth, pitch);
        return nullptr;
    }
    if (pitch > 65535) {
        refuse("pitch %d is over 65535, the most SDL holds", pitch);
        return nullptr;
    }
    long long rowBytes = depth >= 8 ? static_cast<long long>(width) * ((depth + 7) / 8)
                                    : (static_cast<long long>(width) * depth + 7) / 8;
    jsize size = env->GetArrayLength(pixels);
    if ((height > 0 && pitch < rowBytes) || static_cast<long long>(pitch) * height > size) {
        refuse("%d bytes do not hold %d rows of %lld bytes at pitch %d", static_cast<int>(size), height,
                     rowBytes, pitch);
        return nullptr;
    }
    *refused = false;
    Uint8* copy = static_cast<Uint8*>(malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (copy == nullptr) {
        *refused = true;
        SDL_OutOfMemory();
        return nullptr;
    }
    if (size > 0) env->GetByteArrayRegion(pixels, 0, size, reinterpret_cast<jbyte*>(copy));
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(copy, width, height, depth, pitch, rmask, gmask, bmask, amask);
    if (s == nullptr) {
        free(copy);
        return nullptr;
    }
    *buffer = copy;
    return s;
}

jint openVideoMode(int width, int height, int bpp, Uint32 flags, bool recordWhenRefused) {
    // Sizes SDL's 16-bit pitch and int pixel counts cannot hold (negative,
    // too wide, or more bytes than an int counts) make SDL miscompute its
    // buffers, a height past its signed 16-bit coordinates overruns the
    // software cursor's save buffer, and a depth outside 0..32 gives a palette
    // of 1 << depth colours: refused as SDL refuses a mode; the open display stays.
    if (width < 0 || height < 0 || width >= 16384 || height > 32767 || bpp < 0 || bpp > 32 ||
        static_cast<long long>(width) * height * 4 > INT32_MAX) {
        refuse("video mode %dx%d at %d bits per pixel is out of range", width, height, bpp);
        return recordWhenRefused ? newDisplayHandle(nullptr) : 0;
    }
    bpp = wholeBytes(bpp);
    // One change at a time, and no event pumping beside it.
    SubsystemChange change(SDL_INIT_VIDEO);
    // The old display (and its format) may be freed or reallocated by SDL.
    prepareVideoModeChange();
    SDL_Surface* s = SDL_SetVideoMode(width, height, bpp, flags);
    if (s == nullptr && videoUp())
        if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) gStaleVfmt = info->vfmt;
    if (s == nullptr && !recordWhenRefused) return 0;
    jint h = newDisplayHandle(s);
    if (h == 0) refuse("too many live handles");
    return h;
}
