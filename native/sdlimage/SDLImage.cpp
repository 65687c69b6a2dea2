// Natives of sdl.ext.sdlimage.SDLImage: images of every format SDL_image reads.
#include "sdl_ext_sdlimage_SDLImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"
#include "sdlimage/ImageLoad.h"
#include "video/ZuviObject.h"
#include "bridge/Trace.h"

namespace {

// SDL_image's PNG reader ignores short reads, so on a truncated PNG libpng
// keeps parsing a stale buffer and loops for ever. The file is read through
// this stream instead, which fills what lies past the end with zero bytes: a
// chunk header of zeros names no chunk type, an error to libpng, so the load
// fails.
//
// The padding is capped: SDL_image's TGA reader trusts its header and reads
// every row, so an 18-byte header claiming 16383 x 16383 pixels would be
// filled in from a gigabyte of padding. Large reads are padded up to 4 KB in
// all; small ones (chunk headers and CRCs of PNG, at most 16 bytes) another
// 256 times, enough for libpng to reach a header. Past that, reads past the
// end leave the buffer alone, as SDL's own file stream does: the decoder
// touches no more memory than IMG_Load would. Zeros rather than 0xFF, so that
// the TGA run-length decoder reads packet counts of one raw pixel (whose
// unpadded reads then write nothing) instead of long runs it would copy.
constexpr size_t kMaxPadding = 4096;
constexpr size_t kSmallRead = 16;
constexpr int kMaxSmallPads = 256;

struct PaddedFile {
    SDL_RWops* file;
    size_t padded;  // bytes of padding handed out within the cap
    int smallPads;  // small reads padded beyond the cap
};

PaddedFile* padded(SDL_RWops* rw) { return static_cast<PaddedFile*>(rw->hidden.unknown.data1); }

int padSeek(SDL_RWops* rw, int offset, int whence) { return SDL_RWseek(padded(rw)->file, offset, whence); }

int padRead(SDL_RWops* rw, void* ptr, int size, int maxnum) {
    if (size <= 0 || maxnum <= 0) return 0;
    PaddedFile* f = padded(rw);
    int got = SDL_RWread(f->file, ptr, size, maxnum);
    if (got < 0) got = 0;
    if (got < maxnum) {
        size_t missing = static_cast<size_t>(maxnum - got) * static_cast<size_t>(size);
        bool pad = false;
        if (missing <= kMaxPadding - f->padded) {
            f->padded += missing;
            pad = true;
        } else if (missing <= kSmallRead && f->smallPads < kMaxSmallPads) {
            ++f->smallPads;
            pad = true;
        }
        if (pad) memset(static_cast<char*>(ptr) + static_cast<size_t>(got) * size, 0, missing);
    }
    return got;
}

int noWrite(SDL_RWops*, const void*, int, int) { return -1; }

int padClose(SDL_RWops* rw) {
    SDL_RWclose(padded(rw)->file);
    delete padded(rw);
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SDL_Surface* loadImageFile(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) return nullptr;
    PaddedFile* state = new (std::nothrow) PaddedFile{file, 0, 0};
    SDL_RWops* rw = state != nullptr ? SDL_AllocRW() : nullptr;
    if (rw == nullptr) {
        delete state;
        SDL_RWclose(file);
        return nullptr;
    }
    rw->seek = padSeek;
    rw->read = padRead;
    rw->write = noWrite;
    rw->close = padClose;
    rw->hidden.unknown.data1 = state;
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
    traceText("--JNI-- SDLImage:createFromFile Surface created \n");
    if (s == nullptr) {
        throwRuntimeException(env, "cannot load File");
        return -1;
    }
    return newSurfaceHandle(s, nullptr);
}
