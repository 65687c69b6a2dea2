// The surface record (ZuviSurface) behind every surface handle, its lookup,
// and what happens to the records of the display when SDL replaces it.
#pragma once

#include <SDL.h>
#include <jni.h>

#include <atomic>
#include <cstdint>
#include <utility>

#include "bridge/Lookup.h"
#include "core/Lifecycle.h"

struct SpanTable;  // video/SpanBlit.h

struct ZuviSurface {
    SDL_Surface* surface = nullptr;      // none when SDL gave no surface, or SDL freed the display
    Uint8* pixel_buffer = nullptr;       // malloc'd pixels that SDL uses, when made from Java bytes
    SDL_Color* color_buffer = nullptr;   // copy of the last SDLSetColor table
    bool display = false;                // wraps SDL's display, which only SDL frees

    // The library's own RLE blits (video/SpanBlit.h). rle: the program asked
    // for SDL_RLEACCEL through the library (never cleared): every blit from
    // the surface and every change of its key or alpha then runs under
    // spanLock. spans: the table of its opaque pixels, built and dropped under
    // spanLock; read without it only to ask "is there one". writes: the write
    // generation, raised by every native that may change the pixels, the key,
    // the flags, the palette or the format (noteSurfaceWrite); a table built
    // at another count is stale. drawnElsewhere: an overlay draws into the
    // surface behind the library's back, so it never gets a table.
    std::atomic<bool> rle{false};
    std::atomic<bool> spanLock{false};
    std::atomic<bool> drawnElsewhere{false};
    std::atomic<uint32_t> writes{0};
    std::atomic<SpanTable*> spans{nullptr};
};

// Raises the write generation of a record that has a span table (those
// without one have nothing to drop). Natives call it through SurfaceRef.
inline void noteSurfaceWrite(ZuviSurface* z) {
    if (z != nullptr && z->spans.load(std::memory_order_acquire) != nullptr)
        z->writes.fetch_add(1, std::memory_order_acq_rel);
}

// A new record around surface (possibly none) and pixel_buffer (possibly
// none); prints "Out of memory.\n" and returns none when malloc fails.
ZuviSurface* createSurface(SDL_Surface* surface, Uint8* pixel_buffer);

// createSurface plus a registry handle for it. On failure frees what it was
// given (record, surface, pixel buffer) and returns 0.
jint newSurfaceHandle(SDL_Surface* surface, Uint8* pixel_buffer);

// A record and handle around SDL's display surface (possibly none): freeing
// it never frees the display, even once SDL has replaced it.
jint newDisplayHandle(SDL_Surface* display);

ZUVI_HANDLE_KIND(ZuviSurface, KIND_SURFACE);

// The surface a record holds now (a new video mode clears it).
inline SDL_Surface* recordSurface(const ZuviSurface* z) { return __atomic_load_n(&z->surface, __ATOMIC_ACQUIRE); }

// Inside an SdlUse: the record behind handle, kept until that use ends (see
// SurfaceRef), or none.
inline ZuviSurface* recordInUse(jint handle) {
    return static_cast<ZuviSurface*>(registry_detail::sectionLookup(handle, KIND_SURFACE));
}

// A surface record and the SDL surface it held when looked up. Empty when the
// handle names no live record or the record has no surface: callers treat
// both like handle 0. It holds an SdlUse (SDL's surface calls read its video
// globals), so SDLQuit and new video modes wait for it, and while one of
// those runs on another thread, lookups come back empty. The use also keeps
// the record: surfaces are freed only once every thread that was inside an
// SdlUse when the handle went has left it (kSectionKinds), so the lookup
// itself takes no pin.
//
// A ref counts as a write of the surface (noteSurfaceWrite when it is made
// and again when it goes, so that a table built while the native wrote is
// stale too) unless made with SurfaceRef::kReads: a native that cannot
// change the pixels, key, flags, palette or format says so; every other one
// drops the surface's span table without having to know it exists.
class SurfaceRef {
public:
    enum Access { kWrites, kReads };
    SurfaceRef() = default;
    explicit SurfaceRef(jint handle, Access access = kWrites) : writes_(access == kWrites) {
        if (!use_) return;
        record_ = recordInUse(handle);
        if (record_) surface_ = recordSurface(record_);
        if (writes_) noteSurfaceWrite(record_);
    }
    SurfaceRef(SurfaceRef&& o) noexcept
        : use_(std::move(o.use_)), record_(o.record_), surface_(o.surface_), writes_(o.writes_) {
        o.record_ = nullptr;
        o.surface_ = nullptr;
    }
    SurfaceRef(const SurfaceRef&) = delete;
    SurfaceRef& operator=(const SurfaceRef&) = delete;
    ~SurfaceRef() {
        if (writes_) noteSurfaceWrite(record_);
    }
    explicit operator bool() const { return surface_ != nullptr; }
    SDL_Surface* get() const { return surface_; }
    SDL_Surface* operator->() const { return surface_; }
    ZuviSurface* record() const { return record_; }

private:
    SdlUse use_;
    ZuviSurface* record_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool writes_ = true;
};

// Two surfaces for one call (a blit) under one SdlUse: the hot path of every
// sprite pays for one use, not two. Empty unless both handles name a live
// record with a surface. The first is read, the second written: counted
// once, when the pair is made (a blit is the hottest call; a table made of
// the target while the blit draws would be a race of the program's own,
// which SDL does not survive either).
class SurfacePair {
public:
    SurfacePair(jint first, jint second) {
        if (!use_) return;
        ZuviSurface* x = recordInUse(first);
        ZuviSurface* y = recordInUse(second);
        if (x == nullptr || y == nullptr) return;
        ra_ = x;
        rb_ = y;
        a_ = recordSurface(x);
        b_ = recordSurface(y);
        noteSurfaceWrite(rb_);
    }
    SurfacePair(const SurfacePair&) = delete;
    SurfacePair& operator=(const SurfacePair&) = delete;
    explicit operator bool() const { return a_ != nullptr && b_ != nullptr; }
    SDL_Surface* first() const { return a_; }
    SDL_Surface* second() const { return b_; }
    ZuviSurface* firstRecord() const { return ra_; }

private:
    SdlUse use_;
    ZuviSurface* ra_ = nullptr;
    ZuviSurface* rb_ = nullptr;
    SDL_Surface* a_ = nullptr;
    SDL_Surface* b_ = nullptr;
};

// The surface behind handle, pinned (see SurfaceRef).
inline SurfaceRef lookupSurface(jint handle, SurfaceRef::Access access = SurfaceRef::kWrites) {
    return SurfaceRef(handle, access);
}

// As lookupSurface, raising message when empty.
SurfaceRef surfaceOrRaise(JNIEnv* env, jint handle, const char* message,
                          SurfaceRef::Access access = SurfaceRef::kWrites);

// The pixel-format handle of the surface behind surfaceHandle (the same handle
// on every call), or 0 when the handle names no surface. A surface's format
// handle dies with its record; the display's format handle dies when SDL
// releases or replaces the display (SDLQuit, SDLQuitSubSystem of video, a new
// SDLSetVideoMode), not when one of the display's records is freed. Handles
// registered with the format handle as owner (its palette) die with it.
jint formatHandleOf(jint surfaceHandle);

// SDL frees the display in SDL_VideoQuit and may free or reallocate it (and
// its format) in SDL_SetVideoMode.
// Makes every record that wraps the display surface forget it (their surface
// becomes none) and revokes the display's format handles. Runs before SDL
// frees or replaces the display; a no-op without video.
void forgetDisplay();

// Revokes the handle of SDL's video information before video stops.
void forgetVideoInfo();

// SDL's surface refcount is a plain int: movie players that draw on a surface
// raise it and drop it from several threads while its record may be freed on
// another. Every change of it by the library goes through these two (one lock).
void retainSurface(SDL_Surface* s);
void releaseSurface(SDL_Surface* s);  // SDL_FreeSurface under that lock

// Frees a record taken from the registry: SDL surface, pixel buffer, colours.
void destroySurfaceRecord(ZuviSurface* z);

// Revokes a surface handle (and what it owns); the record is destroyed by
// this thread when nobody uses it, else at the registry's next safe point
// (Registry.h). False when the handle names no live record.
inline bool retireSurface(jint handle) { return retire<ZuviSurface, destroySurfaceRecord>(handle); }
