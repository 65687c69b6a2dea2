#include "video/YuvConversion.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

struct Staged {
    SDL_Surface* staging;
    SDL_Surface* target;
};
std::mutex gStagedLock;
std::unordered_map<SDL_Overlay*, Staged> gStaged;

// Staging surfaces given to other code (SMPEG), by staging surface: their targets.
std::unordered_map<SDL_Surface*, SDL_Surface*> gStagingTargets;

// A surface for target's pixels with red and blue swapped, covering target and
// the screen (SDL draws a software overlay at screen coordinates, cut to the screen).
SDL_Surface* newStaging(SDL_Surface* target, SDL_Surface* screen) {
    const SDL_PixelFormat* f = target->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, std::max(target->w, screen->w), std::max(target->h, screen->h),
                                f->BitsPerPixel, f->Bmask, f->Gmask, f->Rmask, 0);
}

// Copies what SDL drew at dst on staging to target, cut to the screen.
int copyDrawn(SDL_Surface* staging, SDL_Surface* target, int x, int y, int w, int h) {
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr) return -1;
    int x0 = std::max(x, 0);
    int y0 = std::max(y, 0);
    int x1 = std::min(x + w, screen->w);
    int y1 = std::min(y + h, screen->h);
    if (x1 <= x0 || y1 <= y0) return 0;
    SDL_Rect from{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
                  static_cast<Uint16>(y1 - y0)};
    SDL_Rect to = from;
    if (SDL_BlitSurface(staging, &from, target, &to) != 0) return -1;
    if (target == screen) SDL_UpdateRects(screen, 1, &to);
    return 0;
}

bool lookupStaged(SDL_Overlay* o, Staged* out) {
    std::lock_guard<std::mutex> g(gStagedLock);
    auto it = gStaged.find(o);
    if (it == gStaged.end()) return false;
    *out = it->second;
    return true;
}

}  // namespace

bool yuvNeedsStaging(const SDL_Surface* target, int width, Uint32 format) {
#if defined(__i386__)
    bool planar = format == SDL_YV12_OVERLAY || format == SDL_IYUV_OVERLAY;
    // The conditions of SDL_InitYUV_SW (SDL_yuv_sw.c) for its MMX routines.
    if (target == nullptr || target->format == nullptr || !planar || (width & 15) != 0) return false;
    if (!SDL_HasMMX()) return false;
    const SDL_PixelFormat* f = target->format;
    if (f->BytesPerPixel == 4) return f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
    if (f->BytesPerPixel == 2) return f->Rmask == 0xF800 && f->Gmask == 0x07E0 && f->Bmask == 0x001F;
    return false;
#else
    (void)target;
    (void)width;
    (void)format;
    return false;
#endif
}

SDL_Overlay* createYuvOverlay(int width, int height, Uint32 format, SDL_Surface* target, bool forceStaging) {
    SDL_Overlay* o = SDL_CreateYUVOverlay(width, height, format, target);
    if (o == nullptr || o->hw_overlay || !(forceStaging || yuvNeedsStaging(target, width, format))) return o;
    // SDL draws a software overlay at screen coordinates, clipped to the screen,
    // into the surface it was made for: the staging surface covers both.
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr) return o;
    SDL_Surface* staging = newStaging(target, screen);
    if (staging == nullptr) {
        SDL_FreeYUVOverlay(o);
        return nullptr;
    }
    SDL_Overlay* staged = SDL_CreateYUVOverlay(width, height, format, staging);
    SDL_FreeYUVOverlay(o);
    if (staged == nullptr) {
        SDL_FreeSurface(staging);
        return nullptr;
    }
    std::lock_guard<std::mutex> g(gStagedLock);
    gStaged[staged] = Staged{staging, target};
    return staged;
}

int displayYuvOverlay(SDL_Overlay* overlay, SDL_Rect* dst) {
    Staged s;
    if (!lookupStaged(overlay, &s)) return SDL_DisplayYUVOverlay(overlay, dst);
    if (SDL_GetVideoSurface() == nullptr) return -1;
    if (SDL_DisplayYUVOverlay(overlay, dst) != 0) return -1;
    return copyDrawn(s.staging, s.target, dst->x, dst->y, dst->w, dst->h);
}

void freeYuvOverlay(SDL_Overlay* overlay) {
    if (overlay == nullptr) return;
    SDL_Surface* staging = nullptr;
    {
        std::lock_guard<std::mutex> g(gStagedLock);
        auto it = gStaged.find(overlay);
        if (it != gStaged.end()) {
            staging = it->second.staging;
            gStaged.erase(it);
        }
    }
    SDL_FreeYUVOverlay(overlay);
    if (staging != nullptr) SDL_FreeSurface(staging);
}

bool yuvOverlayIsStaged(SDL_Overlay* overlay) {
    Staged s;
    return lookupStaged(overlay, &s);
}

SDL_Surface* makeYuvStaging(SDL_Surface* target) {
    // SMPEG's overlays are as wide as the stream's macroblocks: a multiple of 16.
    if (!yuvNeedsStaging(target, 16, SDL_YV12_OVERLAY)) return nullptr;
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr) return nullptr;
    SDL_Surface* staging = newStaging(target, screen);
    if (staging == nullptr) return nullptr;
    std::lock_guard<std::mutex> g(gStagedLock);
    gStagingTargets[staging] = target;
    return staging;
}

void yuvStagingFrameDone(SDL_Surface* staging, int x, int y, unsigned int w, unsigned int h) {
    SDL_Surface* target = nullptr;
    {
        std::lock_guard<std::mutex> g(gStagedLock);
        auto it = gStagingTargets.find(staging);
        if (it != gStagingTargets.end()) target = it->second;
    }
    if (target != nullptr) copyDrawn(staging, target, x, y, static_cast<int>(w), static_cast<int>(h));
}

void freeYuvStaging(SDL_Surface* staging) {
    if (staging == nullptr) return;
    {
        std::lock_guard<std::mutex> g(gStagedLock);
        gStagingTargets.erase(staging);
    }
    SDL_FreeSurface(staging);
}
