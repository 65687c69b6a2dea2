#include "YuvConversion.h"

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
    const SDL_PixelFormat* f = target->format;
    SDL_Surface* staging = SDL_CreateRGBSurface(SDL_SWSURFACE, std::max(target->w, screen->w),
                                                std::max(target->h, screen->h), f->BitsPerPixel,
                                                f->Bmask, f->Gmask, f->Rmask, 0);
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
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr) return -1;
    if (SDL_DisplayYUVOverlay(overlay, dst) != 0) return -1;
    // The part SDL drew: the rectangle cut to the screen, as SDL cuts it.
    int x0 = std::max<int>(dst->x, 0);
    int y0 = std::max<int>(dst->y, 0);
    int x1 = std::min<int>(dst->x + dst->w, screen->w);
    int y1 = std::min<int>(dst->y + dst->h, screen->h);
    if (x1 <= x0 || y1 <= y0) return 0;
    SDL_Rect from{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
                  static_cast<Uint16>(y1 - y0)};
    SDL_Rect to = from;
    if (SDL_BlitSurface(s.staging, &from, s.target, &to) != 0) return -1;
    if (s.target == screen) SDL_UpdateRects(screen, 1, &to);
    return 0;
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
