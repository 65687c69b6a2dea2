#include "ZuviObject.h"

#include <cstdio>
#include <cstdlib>

#include "../bridge/Registry.h"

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
