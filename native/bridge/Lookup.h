// The one way natives turn a handle into the object it names.
//
//   Ref<SDL_CD> cd = lookup<SDL_CD>(handle);                 // empty when dead
//   if (!cd) return -1;
//   auto fmt = lookupOrRaise<SDL_PixelFormat>(env, format, "Pixel format handle is NULL!");
//   SurfaceRef s = lookupSurface(handle);  // surfaces: with an SDL use (video/ZuviObject.h)
//
// A Ref pins the handle: the object (and its owners) stays valid until the
// Ref goes away, whatever another thread frees meanwhile. Each native type
// names its handle kind once, with ZUVI_HANDLE_KIND next to its definition.
#pragma once

#include <SDL.h>
#include <jni.h>

#include <cstddef>
#include <cstdlib>
#include <utility>

#include "bridge/Exchange.h"
#include "bridge/Registry.h"

template <class T>
struct HandleKindOf;  // specialised by ZUVI_HANDLE_KIND

#define ZUVI_HANDLE_KIND(Type, Kind)                             \
    template <>                                                  \
    struct HandleKindOf<Type> {                                  \
        static constexpr HandleKind kind = Kind;                 \
        static constexpr uint32_t mask = kindBit(Kind);          \
    }

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;
    explicit operator bool() const { return ptr_ != nullptr; }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    // Size in bytes registered with the handle (memory blocks), else 0.
    size_t size() const { return size_; }
    HandleKind kind() const { return kind_; }

    static Ref pin(jint handle, uint32_t kindMask) {
        Ref r;
        RegistryEntry e;
        if (registryPin(handle, kindMask, &e, &r.pin_)) {
            r.ptr_ = static_cast<T*>(e.ptr);
            r.size_ = e.size;
            r.kind_ = e.kind;
        }
        return r;
    }

private:
    T* ptr_ = nullptr;
    size_t size_ = 0;
    HandleKind kind_ = KIND_NONE;
    RegistryPin pin_;
};

// The object of type T behind handle, pinned; empty when the handle names no
// live object of T's kind (0, -1, stale, another kind).
template <class T>
inline Ref<T> lookup(jint handle) {
    return Ref<T>::pin(handle, HandleKindOf<T>::mask);
}

// For kinds shared by several types (byte blocks) or several kinds at once.
template <class T>
inline Ref<T> lookupKinds(jint handle, uint32_t kindMask) {
    return Ref<T>::pin(handle, kindMask);
}

// As lookup, raising java.lang.RuntimeException(message) when empty; the
// caller then returns its failure value at once.
template <class T>
inline Ref<T> lookupOrRaise(JNIEnv* env, jint handle, const char* message) {
    Ref<T> r = lookup<T>(handle);
    if (!r) throwRuntimeException(env, message);
    return r;
}

// For the save mirrors: the record behind handle, or, when handle is 0, a new
// zero-filled record registered with a new handle written back to handle.
// Empty when handle names no live record or memory ran out.
template <class T>
inline Ref<T> lookupOrCreate(jint& handle) {
    if (handle == 0) {
        T* p = static_cast<T*>(calloc(1, sizeof(T)));
        if (p == nullptr) return Ref<T>();
        jint h = registryAdd(HandleKindOf<T>::kind, p, sizeof(T));
        if (h == 0) {
            free(p);
            return Ref<T>();
        }
        handle = h;
    }
    return lookup<T>(handle);
}

template <class T, void (*Destroy)(T*)>
void destroyAs(void* p) {
    Destroy(static_cast<T*>(p));
}

// Frees the object behind handle through Destroy, once, when nobody uses it
// any more, at one of the registry's known points (registryRetire in
// Registry.h). True when this call revoked it.
template <class T, void (*Destroy)(T*)>
inline bool retire(jint handle) {
    return registryRetire(handle, HandleKindOf<T>::kind, &destroyAs<T, Destroy>);
}

// For records allocated with malloc and nothing else to release.
template <class T>
inline bool retireMalloced(jint handle) {
    return registryRetire(handle, HandleKindOf<T>::kind, &free);
}

// SDL's structures that handles name (each kind once).
ZUVI_HANDLE_KIND(SDL_Event, KIND_EVENT);
ZUVI_HANDLE_KIND(SDL_AudioSpec, KIND_AUDIO_SPEC);
ZUVI_HANDLE_KIND(SDL_PixelFormat, KIND_PIXEL_FORMAT);
ZUVI_HANDLE_KIND(SDL_Palette, KIND_PALETTE);
ZUVI_HANDLE_KIND(SDL_Color, KIND_COLORS);
ZUVI_HANDLE_KIND(SDL_VideoInfo, KIND_VIDEO_INFO);
ZUVI_HANDLE_KIND(SDL_Overlay, KIND_OVERLAY);
ZUVI_HANDLE_KIND(SDL_Cursor, KIND_CURSOR);
ZUVI_HANDLE_KIND(SDL_CD, KIND_CD);
ZUVI_HANDLE_KIND(SDL_Rect, KIND_RECT);
ZUVI_HANDLE_KIND(SDL_version, KIND_MPEG_VERSION);
