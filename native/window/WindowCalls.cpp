// Natives of sdl.window.WindowCalls: the window face's reads, quiet on
// standard output.
#include "sdl_window_WindowCalls.h"

#include <SDL.h>

#include <vector>

#include "bridge/ExtErrors.h"
#include "bridge/JniUtil.h"
#include "core/Lifecycle.h"
#include "video/SurfaceMake.h"
#include "video/ZuviObject.h"
#include "window/Captions.h"

extern "C" JNIEXPORT jobjectArray JNICALL Java_sdl_window_WindowCalls_captions(JNIEnv* env, jclass) {
    // Without video SDL fills neither; a caption SDL does not have stays null.
    Captions c = readCaptions();
    const char* title = c.title ? c.title->c_str() : nullptr;
    const char* icon = c.icon ? c.icon->c_str() : nullptr;
    ScopedLocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    if (stringClass.get() == nullptr) return nullptr;
    jobjectArray out = env->NewObjectArray(2, stringClass.get(), nullptr);
    if (out == nullptr) return nullptr;
    const char* texts[2] = {title, icon};
    for (int k = 0; k < 2; k++) {
        if (texts[k] == nullptr) continue;
        // UTF-8 as SDL was given it (see SDLWMSetCaption).
        ScopedLocalRef<jstring> s(env, newStringFromBytes(env, texts[k]));
        if (s.get() == nullptr) return nullptr;
        env->SetObjectArrayElement(out, k, s.get());
    }
    return out;
}

// SDL_WM_SetIcon with a mask of SDL's layout (one bit a pixel, most
// significant first, rows of (w + 7) / 8 bytes), or none: SDL then makes it
// from the colour key. SDL dereferences its video device unchecked, so
// without video nothing reaches it. 0; -2 for a surface that is gone; else
// -1; the reason is in SDL's error.
static jint setIconBody(JNIEnv* env, jint surface, jbyteArray mask) {
    std::vector<Uint8> bits;
    if (mask != nullptr) {
        bits.resize(static_cast<size_t>(env->GetArrayLength(mask)));
        if (!bits.empty()) env->GetByteArrayRegion(mask, 0, static_cast<jsize>(bits.size()), reinterpret_cast<jbyte*>(bits.data()));
        if (env->ExceptionCheck()) return -1;
    }
    VideoCall video;  // empty without video, or while it changes on another thread
    if (!video) {
        refuse("video is not running (or is changing on another thread)");
        return -1;
    }
    SurfaceRef s = lookupSurface(surface);
    if (!s) {
        refuse("the icon surface is gone");
        return -2;  // the face's exception of a closed object, not SDL's failure
    }
    if (mask != nullptr) {
        size_t need = static_cast<size_t>((s.get()->w + 7) / 8) * static_cast<size_t>(s.get()->h);
        if (bits.size() != need) {
            refuse("a mask of %zu bytes for a %d x %d icon, which needs %zu", bits.size(), s.get()->w, s.get()->h, need);
            return -1;
        }
    }
    SDL_WM_SetIcon(s.get(), mask != nullptr ? bits.data() : nullptr);
    return 0;
}

extern "C" JNIEXPORT jint JNICALL Java_sdl_window_WindowCalls_setIcon(JNIEnv* env, jclass, jint surface, jbyteArray mask) {
    return javaBoundary(env, "window: setting the icon", static_cast<jint>(-1), [&] { return setIconBody(env, surface, mask); });
}
