// Natives of sdl.ext.png.PNG: surfaces written as PNG files through libpng.
// Every pixel format SDL surfaces have is written: 8-bit palettes as palette
// images, the others as RGB, or RGBA when the format has an alpha mask.
// The file is written beside its final name and renamed into place, so a
// failed save leaves an existing file as it was (see SaveTarget).
#include "sdl_ext_png_PNG.h"

#include <SDL.h>
#include <png.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bridge/ExtErrors.h"
#include "bridge/JniUtil.h"
#include "video/SurfaceUtil.h"
#include "video/ZuviObject.h"

namespace {

struct PngError {
    char text[256] = "";
};

void onError(png_structp png, png_const_charp msg) {
    PngError* e = static_cast<PngError*>(png_get_error_ptr(png));
    snprintf(e->text, sizeof e->text, "%s", msg ? msg : "libpng error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // quiet: warnings change nothing written

enum class Layout { Palette, BgrxDirect, BgraDirect, Convert };

// How rows reach libpng: straight from the surface for the common 32-bit
// layouts (libpng swaps and strips), else converted through SDL_GetRGB(A).
Layout layoutOf(const SDL_PixelFormat* f) {
    if (f->BitsPerPixel == 8 && f->palette != nullptr) return Layout::Palette;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    if (f->BytesPerPixel == 4 && f->Rmask == 0x00ff0000 && f->Gmask == 0x0000ff00 && f->Bmask == 0x000000ff) {
        return f->Amask == 0xff000000 ? Layout::BgraDirect : Layout::BgrxDirect;
    }
#endif
    return Layout::Convert;
}

// Writes s to the open file; returns false with the reason in err.
// Only plain data lives between setjmp and the calls that may longjmp.
bool writePng(FILE* fp, SDL_Surface* s, int level, PngError* err) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, err, onError, onWarning);
    if (png == nullptr) {
        snprintf(err->text, sizeof err->text, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    const SDL_PixelFormat* f = s->format;
    Layout layout = layoutOf(f);
    bool alpha = f->Amask != 0 && layout != Layout::Palette;
    int channels = layout == Layout::Palette ? 1 : (alpha ? 4 : 3);
    size_t rowBytes = static_cast<size_t>(s->w) * static_cast<size_t>(channels);
    Uint8* row = layout == Layout::Convert ? static_cast<Uint8*>(malloc(rowBytes ? rowBytes : 1)) : nullptr;
    if (info == nullptr || (layout == Layout::Convert && row == nullptr)) {
        snprintf(err->text, sizeof err->text, "out of memory");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        free(row);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        free(row);
        return false;
    }
    png_init_io(png, fp);
    png_set_compression_level(png, level);
    // One filter for every row: the adaptive choice costs more than it saves on screens.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    int colorType = layout == Layout::Palette ? PNG_COLOR_TYPE_PALETTE
                    : alpha                   ? PNG_COLOR_TYPE_RGB_ALPHA
                                              : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout == Layout::Palette) {
        png_color pal[256];
        int n = f->palette->ncolors;
        if (n > 256) n = 256;
        if (n < 1) n = 1;
        memset(pal, 0, sizeof pal);
        for (int i = 0; i < n && i < f->palette->ncolors; ++i) {
            pal[i].red = f->palette->colors[i].r;
            pal[i].green = f->palette->colors[i].g;
            pal[i].blue = f->palette->colors[i].b;
        }
        png_set_PLTE(png, info, pal, n);
    }
    png_write_info(png, info);
    if (layout == Layout::BgrxDirect || layout == Layout::BgraDirect) png_set_bgr(png);
    if (layout == Layout::BgrxDirect) png_set_filler(png, 0, PNG_FILLER_AFTER);
    const Uint8* base = static_cast<const Uint8*>(s->pixels);
    const int bpp = f->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* src = base + static_cast<size_t>(y) * s->pitch;
        if (layout != Layout::Convert) {
            png_write_row(png, const_cast<png_bytep>(src));
            continue;
        }
        Uint8* d = row;
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            Uint32 px = readPixel(src + static_cast<size_t>(x) * bpp, bpp);
            if (alpha) {
                SDL_GetRGBA(px, const_cast<SDL_PixelFormat*>(f), &r, &g, &b, &a);
                d[0] = r; d[1] = g; d[2] = b; d[3] = a;
                d += 4;
            } else {
                SDL_GetRGB(px, const_cast<SDL_PixelFormat*>(f), &r, &g, &b);
                d[0] = r; d[1] = g; d[2] = b;
                d += 3;
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    free(row);
    return true;
}


// Where a save writes: a temporary file of a short name of its own (".zuvi-"
// and 8 letters, so a target name of up to NAME_MAX bytes still works) in the
// target's directory, opened through that directory, renamed over the target
// at the end. The process umask is never changed: a new file is created with
// mode 0666 and the kernel applies the umask (and any default ACL); over an
// existing regular file the temporary file takes that file's permission bits
// (and, where allowed, its owner and group). What a save refuses, leaving
// everything as it was: a target that is a symbolic link (neither followed nor
// replaced), anything else not a regular file, and an existing file this
// process could not write in place (a 0444 file for a user other than root).
struct SaveTarget {
    int dir = -1;
    int fd = -1;
    std::string base;
    char temp[32] = "";
    bool existed = false;
    struct stat old {};
    const char* why = "";

    ~SaveTarget() {
        if (fd >= 0) close(fd);
        if (temp[0] != '\0') unlinkat(dir, temp, 0);
        if (dir >= 0) close(dir);
    }

    bool fail(const char* reason) {
        why = reason;
        return false;
    }

    bool open(const char* path, size_t length) {
        std::string full(path, length);
        size_t slash = full.rfind('/');
        std::string dirName = slash == std::string::npos ? "." : slash == 0 ? "/" : full.substr(0, slash);
        base = slash == std::string::npos ? full : full.substr(slash + 1);
        if (base.empty() || base == "." || base == "..") return fail("the name is a directory");
        if (base.size() > NAME_MAX) return fail(strerror(ENAMETOOLONG));
        dir = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return fail(strerror(errno));
        if (fstatat(dir, base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(old.st_mode)) return fail("it is a symbolic link, which a save neither follows nor replaces");
            if (!S_ISREG(old.st_mode)) return fail("it exists and is not a regular file");
            // As an in-place write would: a file this process may not write is not replaced.
            if (faccessat(dir, base.c_str(), W_OK, AT_EACCESS) != 0) return fail(strerror(errno));
            existed = true;
        } else if (errno != ENOENT) {
            return fail(strerror(errno));
        }
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz012345";
        for (int attempt = 0; attempt < 100; attempt++) {
            unsigned char r[8];
            if (getrandom(r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) {
                // No entropy source: the time and an address still differ between tries.
                unsigned long long t = static_cast<unsigned long long>(clock()) * 2654435761u +
                                       reinterpret_cast<uintptr_t>(this) + static_cast<unsigned>(attempt);
                memcpy(r, &t, sizeof r);
            }
            char* q = temp + snprintf(temp, sizeof temp, ".zuvi-");
            for (unsigned char c : r) *q++ = kLetters[c & 31];
            *q = '\0';
            fd = openat(dir, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existed ? 0600 : 0666);
            if (fd >= 0) return true;
            if (errno != EEXIST) {
                temp[0] = '\0';
                return fail(strerror(errno));
            }
        }
        temp[0] = '\0';
        return fail(strerror(EEXIST));
    }

    // Gives the temporary file the replaced file's owner, group and permission bits (set-id
    // bits excluded). An owner or group the process may not give is left as it is.
    int keepMode(int file) const {
        if (!existed) return 0;
        if (old.st_uid != geteuid() || old.st_gid != getegid()) {
            if (fchown(file, old.st_uid, old.st_gid) != 0) (void)!fchown(file, static_cast<uid_t>(-1), old.st_gid);
        }
        return fchmod(file, old.st_mode & 0777);
    }

    bool commit() {
        if (renameat(dir, temp, dir, base.c_str()) != 0) return false;
        temp[0] = '\0';
        return true;
    }
};

}  // namespace

static void savePNGBody(JNIEnv* env, jint handle, jstring path, jint level) {
    if (path == nullptr) {
        throwNullPointer(env, "PNG save: path is null");
        return;
    }
    if (level < 0 || level > 9) {
        throwIllegalArgument(env, "PNG save: compression level must be 0 to 9");
        return;
    }
    SurfaceRef ref = lookupSurface(handle);  // pinned: a free on another thread waits for the save
    if (!ref) {
        throwIllegalState(env, "PNG save: the surface is closed or was never made");
        return;
    }
    SDL_Surface* s = ref.get();
    if (s->w <= 0 || s->h <= 0 || s->pixels == nullptr || s->format == nullptr) {
        throwSdlExceptionForFile(env, "cannot save PNG", path, "the surface has no pixels");
        return;
    }
    if (!pixelsInWholeBytes(s)) {  // rows are read a whole pixel of bytes at a time
        throwSdlExceptionForFile(env, "cannot save PNG", path,
                                 "surfaces of fewer than 8 bits a pixel are not supported");
        return;
    }
    ScopedUtfChars p(env, path);
    if (p.c_str() == nullptr) return;
    if (p.c_str()[0] == '\0') {
        throwSdlExceptionForFile(env, "cannot save PNG", path, "empty file name");
        return;
    }
    SaveTarget target;
    if (!target.open(p.c_str(), p.length())) {
        throwSdlExceptionForFile(env, "cannot save PNG", path, target.why);
        return;
    }
    FILE* fp = fdopen(target.fd, "wb");
    if (fp == nullptr) {
        throwSdlExceptionForFile(env, "cannot save PNG", path, strerror(errno));
        return;  // target's destructor closes and removes the temporary file
    }
    target.fd = -1;  // fclose closes it
    PngError err;
    bool ok;
    {
        SurfaceLock lock(s);
        ok = lock.locked && writePng(fp, s, level, &err);
        if (!lock.locked) snprintf(err.text, sizeof err.text, "cannot lock the surface: %s", SDL_GetError());
    }
    if (ok && target.keepMode(fileno(fp)) != 0) {
        ok = false;
        snprintf(err.text, sizeof err.text, "%s", strerror(errno));
    }
    if (fclose(fp) != 0 && ok) {
        ok = false;
        snprintf(err.text, sizeof err.text, "%s", strerror(errno));
    }
    if (ok && !target.commit()) {
        ok = false;
        snprintf(err.text, sizeof err.text, "%s", strerror(errno));
    }
    if (!ok) throwSdlExceptionForFile(env, "cannot save PNG", path, err.text);
}

extern "C" JNIEXPORT void JNICALL Java_sdl_ext_png_PNG_savePNG(JNIEnv* env, jclass, jint handle, jstring path, jint level) {
    javaBoundary(env, "PNG save", [&] { savePNGBody(env, handle, path, level); });
}
