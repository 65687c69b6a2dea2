// The surface record: making, looking up and freeing ZuviSurface records.
#include "video/ZuviObject.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "bridge/LockRank.h"
#include "bridge/Registry.h"
#include "bridge/Subsystems.h"
#include "bridge/Trace.h"
#include "video/SpanBlit.h"

ZuviSurface* createSurface(SDL_Surface* surface, Uint8* pixel_buffer) {
    ZuviSurface* z = new (std::nothrow) ZuviSurface;
    if (z == nullptr) {
        traceText("Out of memory.\n");
        return nullptr;
    }
    z->surface = surface;
    z->pixel_buffer = pixel_buffer;
    // A conversion of a surface allowed RLE is allowed RLE too: the library
    // asked for it on the program's behalf.
    if (surface != nullptr && (surface->flags & (SDL_RLEACCELOK | SDL_RLEACCEL))) z->rle.store(true);
    return z;
}

namespace {

// The display surface as Java sees it, or nullptr. SDL_GetVideoSurface reads
// nothing when video is down.
SDL_Surface* displaySurface() {
    return videoUp() ? SDL_GetVideoSurface() : nullptr;
}

bool isDisplay(const SDL_Surface* s) {
    return static_cast<bool>(s) && s == displaySurface();
}

struct Forgotten {
    SDL_Surface* display;
    std::vector<int32_t> handles;
};

void forgetIfDisplay(int32_t h, void* ptr, void* ctx) {
    ZuviSurface* z = static_cast<ZuviSurface*>(ptr);
    Forgotten* f = static_cast<Forgotten*>(ctx);
    if (recordSurface(z) == f->display) {
        __atomic_store_n(&z->surface, nullptr, __ATOMIC_SEQ_CST);
        f->handles.push_back(h);
    }
}

void revokeFormat(const SDL_PixelFormat* fmt) {
    if (fmt == nullptr) return;
    // Taking waits for users of the format (a MapRGB on another thread).
    if (jint h = registryFind(KIND_PIXEL_FORMAT, fmt)) registryTake(h, KIND_PIXEL_FORMAT);
}

}  // namespace

void forgetDisplay() {
    if (!videoUp()) return;
    if (SDL_Surface* display = SDL_GetVideoSurface()) {
        Forgotten f{display, {}};
        registryForEach(KIND_SURFACE, forgetIfDisplay, &f);
        // A native that looked the display up before it was forgotten may
        // still be drawing on it: SDL frees it only once they have all left.
        for (int32_t h : f.handles) registryWaitUnused(h);
        revokeFormat(display->format);
    }
    // The display format that SDL's video information names.
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) revokeFormat(info->vfmt);
}

namespace {
RankedMutex& refcountLock() {
    static RankedMutex m{LockRank::kRefcount, "surface refcount"};
    return m;
}
}  // namespace

void retainSurface(SDL_Surface* s) {
    std::lock_guard<RankedMutex> g(refcountLock());
    ++s->refcount;
}

void releaseSurface(SDL_Surface* s) {
    std::lock_guard<RankedMutex> g(refcountLock());
    SDL_FreeSurface(s);
}

void destroySurfaceRecord(ZuviSurface* z) {
    if (z == nullptr) return;
    // The display is SDL's. SDL_FreeSurface leaves the current display alone,
    // but a record freed while another thread changes the mode may still name
    // the display SDL has just replaced (and frees itself).
    if (z->surface != nullptr && !z->display) releaseSurface(z->surface);
    free(z->pixel_buffer);  // after the surface that uses it
    free(z->color_buffer);
    dropSpanTable(z);
    delete z;
}

jint newDisplayHandle(SDL_Surface* display) {
    ZuviSurface* z = createSurface(display, nullptr);
    if (z == nullptr) return 0;
    z->display = true;
    jint h = registryAdd(KIND_SURFACE, z, sizeof(ZuviSurface));
    if (h == 0) delete z;
    return h;
}

jint newSurfaceHandle(SDL_Surface* surface, Uint8* pixel_buffer) {
    ZuviSurface* z = createSurface(surface, pixel_buffer);
    if (z != nullptr) {
        jint h = registryAdd(KIND_SURFACE, z, sizeof(ZuviSurface));
        if (h != 0) return h;
        delete z;
    }
    if (surface != nullptr) SDL_FreeSurface(surface);
    free(pixel_buffer);
    return 0;
}

SurfaceRef surfaceOrRaise(JNIEnv* env, jint handle, const char* message, SurfaceRef::Access access) {
    SurfaceRef s = lookupSurface(handle, access);
    if (!s) throwRuntimeException(env, message);
    return s;
}

jint formatHandleOf(jint surfaceHandle) {
    SurfaceRef s = lookupSurface(surfaceHandle, SurfaceRef::kReads);
    if (!s || s->format == nullptr) return 0;
    // The display outlives each of its records; other surfaces own their format.
    jint owner = isDisplay(s.get()) ? 0 : surfaceHandle;
    return registryIntern(KIND_PIXEL_FORMAT, s->format, sizeof(SDL_PixelFormat), owner);
}
