// Natives of sdl.ext.sdlimage.ImageCalls: the image face's loader, quiet on
// standard output, failing with SDL_image's own error text.
#include "sdl_ext_sdlimage_ImageCalls.h"

#include <SDL.h>
#include <SDL_image.h>

#include "bridge/JniUtil.h"
#include "sdlimage/ImageLoad.h"
#include "video/SurfaceMake.h"
#include "video/ZuviObject.h"

extern "C" {

// Each failure returns 0. A null path and a failed newSurfaceHandle are reported through refuse,
// while a failed read keeps the error text that loadImageFile left.
JNIEXPORT jint JNICALL Java_sdl_ext_sdlimage_ImageCalls_load(JNIEnv* env, jclass, jstring path) {
    if (path == nullptr) {
        refuse("no file name");
        return 0;
    }
    SDL_Surface* s = nullptr;
    {
        ScopedUtfChars p(env, path);
        if (p.c_str() == nullptr) return 0;
        s = loadImageFile(p.c_str());
    }
    if (s == nullptr) return 0;
    jint h = newSurfaceHandle(s, nullptr);
    if (h == 0) refuse("too many live handles");
    return h;
}

JNIEXPORT jint JNICALL Java_sdl_ext_sdlimage_ImageCalls_versions(JNIEnv* env, jclass, jintArray out) {
    if (out == nullptr || env->GetArrayLength(out) < 6) return -1;
    SDL_version compiled;
    SDL_IMAGE_VERSION(&compiled);
    const SDL_version* linked = IMG_Linked_Version();
    // Slots 0 to 2 hold the version of the headers built against and 3 to 5 that of the library
    // loaded at run time, so a mismatch shows; a longer array keeps its slots from 6 on.
    jint v[6] = {compiled.major, compiled.minor, compiled.patch, linked->major, linked->minor, linked->patch};
    env->SetIntArrayRegion(out, 0, 6, v);
    return 0;
}

}  // extern "C"
