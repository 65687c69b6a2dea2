#include "ZuviObject.h"

#include <cstdio>
#include <cstdlib>

#include "../bridge/Registry.h"
#include "../bridge/Subsystems.h"

ZuviSurface* createSurface(SDL_Surface* surface, Uint8* pixel_buffer) {
    ZuviSurface* z = static_cast<ZuviSurface*>(malloc(sizeof(ZuviSurface)));
    if (z == nullptr) {
        printf("Out of memory.\n");
        return nullptr;
    }
    z->surface = surface;
    z->pixel_buffer = pixel_buffer;
    z->color_buffer = nullptr;
    return z;
}

namespace {

// The display surface as Java sees it, or nullptr. SDL_GetVideoSurface reads
// nothing when video is down.
SDL_Surface* displaySurface() {
    return videoUp() ? SDL_GetVideoSurface() : nullptr;
}

bool isDisplay(const SDL_Surface* s) {
    return s != nullptr && s == displaySurface();
}

void forgetIfDisplay(int32_t, void* ptr, void* ctx) {
    ZuviSurface* z = static_cast<ZuviSurface*>(ptr);
    if (z->surface == ctx) z->surface = nullptr;
}

void revokeFormat(const SDL_PixelFormat* fmt) {
    if (fmt == nullptr) return;
    if (jint h = registryFind(KIND_PIXEL_FORMAT, fmt)) registryTake(h, KIND_PIXEL_FORMAT);
}

// SDL frees the display in SDL_VideoQuit and may free or reallocate it (and
// its format) in SDL_SetVideoMode.
const bool gHooks = addQuitHook(SDL_INIT_VIDEO, forgetDisplay) && addVideoModeHook(forgetDisplay);

}  // namespace

void forgetDisplay() {
    (void)gHooks;
    if (!videoUp()) return;
    if (SDL_Surface* display = SDL_GetVideoSurface()) {
        registryForEach(KIND_SURFACE, forgetIfDisplay, display);
        revokeFormat(display->format);
    }
    // The display format that SDL's video information names.
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) revokeFormat(info->vfmt);
}

void destroySurfaceRecord(ZuviSurface* z) {
    if (z == nullptr) return;
    // SDL_FreeSurface leaves SDL's own display surface alone, so a record of
    // the display can be freed by itself.
    if (z->surface != nullptr) SDL_FreeSurface(z->surface);
    free(z->pixel_buffer);  // after the surface that uses it
    free(z->color_buffer);
    free(z);
}

jint newSurfaceHandle(SDL_Surface* surface, Uint8* pixel_buffer) {
    ZuviSurface* z = createSurface(surface, pixel_buffer);
    if (z != nullptr) {
        jint h = registryAdd(KIND_SURFACE, z, sizeof(ZuviSurface));
        if (h != 0) return h;
        free(z);
    }
    if (surface != nullptr) SDL_FreeSurface(surface);
    free(pixel_buffer);
    return 0;
}

ZuviSurface* lookupSurfaceRecord(jint handle) {
    return static_cast<ZuviSurface*>(registryGet(handle, KIND_SURFACE));
}

SDL_Surface* lookupSurface(jint handle) {
    ZuviSurface* z = lookupSurfaceRecord(handle);
    return z ? z->surface : nullptr;
}

SDL_PixelFormat* lookupPixelFormat(jint handle) {
    return static_cast<SDL_PixelFormat*>(registryGet(handle, KIND_PIXEL_FORMAT));
}

jint formatHandleOf(jint surfaceHandle) {
    SDL_Surface* s = lookupSurface(surfaceHandle);
    if (s == nullptr || s->format == nullptr) return 0;
    // The display outlives each of its records; other surfaces own their format.
    jint owner = isDisplay(s) ? 0 : surfaceHandle;
    return registryIntern(KIND_PIXEL_FORMAT, s->format, sizeof(SDL_PixelFormat), owner);
}
