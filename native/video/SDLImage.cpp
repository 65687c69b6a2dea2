// Natives of sdl.ext.sdlimage.SDLImage: images of every format SDL_image reads.
#include "sdl_ext_sdlimage_SDLImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "../bridge/Exchange.h"
#include "../bridge/JniUtil.h"
#include "ImageLoad.h"
#include "ZuviObject.h"
#include "bridge/Trace.h"

namespace {

// SDL_image's PNG reader ignores short reads, so on a truncated PNG libpng
// keeps parsing the stale buffer and loops for ever. The file is read through
// this stream instead, which fills whatever lies past the end with 0xFF bytes:
// a chunk length of 0xFFFFFFFF is an error to libpng, so the load fails.
SDL_RWops* inner(SDL_RWops* rw) { return static_cast<SDL_RWops*>(rw->hidden.unknown.data1); }

int padSeek(SDL_RWops* rw, int offset, int whence) { return SDL_RWseek(inner(rw), offset, whence); }

int padRead(SDL_RWops* rw, void* ptr, int size, int maxnum) {
    if (size <= 0 || maxnum <= 0) return 0;
    int got = SDL_RWread(inner(rw), ptr, size, maxnum);
    if (got < 0) got = 0;
    if (got < maxnum)
        memset(static_cast<char*>(ptr) + static_cast<size_t>(got) * size, 0xff,
               static_cast<size_t>(maxnum - got) * static_cast<size_t>(size));
    return got;
}

int noWrite(SDL_RWops*, const void*, int, int) { return -1; }

int padClose(SDL_RWops* rw) {
    SDL_RWclose(inner(rw));
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SDL_Surface* loadImageFile(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        SDL_RWclose(file);
        return nullptr;
    }
    rw->seek = padSeek;
    rw->read = padRead;
    rw->write = noWrite;
    rw->close = padClose;
    rw->hidden.unknown.data1 = file;
    // As IMG_Load: the extension names the type for formats without a signature (TGA).
    const char* dot = strrchr(path, '.');
    char ext[16] = "";
    if (dot != nullptr) snprintf(ext, sizeof ext, "%s", dot + 1);
    return IMG_LoadTyped_RW(rw, 1, ext);
}

extern "C" JNIEXPORT jint JNICALL Java_sdl_ext_sdlimage_SDLImage_CreateFromFile(JNIEnv* env, jclass, jstring path) {
    SDL_Surface* s = nullptr;
    {
        ScopedUtfChars p(env, path);
        if (p.c_str() != nullptr) s = loadImageFile(p.c_str());
    }
    trace("--JNI-- SDLImage:createFromFile Surface created \n");
    if (s == nullptr) {
        throwRuntimeException(env, "cannot load File");
        return -1;
    }
    return newSurfaceHandle(s, nullptr);
}
