// Natives of sdl.ext.sdlimage.SDLImage: images of every format SDL_image reads.
#include "sdl_ext_sdlimage_SDLImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "../bridge/Exchange.h"
#include "../bridge/JniUtil.h"
#include "ZuviObject.h"

extern "C" JNIEXPORT jint JNICALL Java_sdl_ext_sdlimage_SDLImage_CreateFromFile(JNIEnv* env, jclass, jstring path) {
    SDL_Surface* s = nullptr;
    {
        ScopedUtfChars p(env, path);
        if (p.c_str() != nullptr) s = IMG_Load(p.c_str());
    }
    printf("--JNI-- SDLImage:createFromFile Surface created \n");
    if (s == nullptr) {
        throwRuntimeException(env, "cannot load File");
        return -1;
    }
    return newSurfaceHandle(s, nullptr);
}
