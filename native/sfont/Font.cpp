// sdl.ext.sfont.Font: font objects, each with its own copy of its image and
// its own engine record, immutable once made, so one font may draw from
// several threads at once.
#include "sdl_ext_sfont_Font.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "bridge/ExtErrors.h"
#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"
#include "sfont/GlyphFont.h"
#include "sfont/SFont.h"
#include "sfont/TextBytes.h"
#include "sdlimage/ImageLoad.h"
#include "video/SurfaceUtil.h"
#include "video/ZuviObject.h"

namespace {

struct FontObject {
    SDL_Surface* image;  // owned: a copy of the pixels the font was made from
    GlyphFont* glyphs;
};

void destroyFontObject(FontObject* f) {
    delete f->glyphs;
    if (f->image) SDL_FreeSurface(f->image);
    delete f;
}

// Results of the drawing natives; the Java face turns them into exceptions.
enum : jint { kDrawn = 0, kNoFont = -1, kNoTarget = -2, kNoText = -3, kNoMemory = -4 };

// A pixel-for-pixel copy of s in a surface of its own, with the same format,
// palette, colour key and alpha, made without changing s (SDL_ConvertSurface
// takes the key and alpha off the source while it works).
SDL_Surface* copySurface(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f == nullptr || s->w <= 0 || s->h <= 0) return nullptr;
    SDL_Surface* c =
        SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (c == nullptr) return nullptr;
    if (f->palette != nullptr && c->format->palette != nullptr)
        SDL_SetColors(c, f->palette->colors, 0, f->palette->ncolors);
    bool locked = SDL_MUSTLOCK(s);
    if (locked && SDL_LockSurface(s) != 0) {
        SDL_FreeSurface(c);
        return nullptr;
    }
    const size_t row = static_cast<size_t>(s->w) * f->BytesPerPixel;
    for (int y = 0; y < s->h; y++) {
        std::memcpy(static_cast<Uint8*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                    static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch, row);
    }
    if (locked) SDL_UnlockSurface(s);
    SDL_SetAlpha(c, s->flags & SDL_SRCALPHA, f->alpha);
    return c;
}

// A font image is one strip of glyphs: at most SDL's widest surface, this
// many rows, and this many pixels. The engine keeps a copy of the image per
// target format it draws on, so an image past these (an 18-byte TGA header
// claiming 16383 x 16383 pixels kept 1.17 GB after its first draw) is refused
// as soon as SDL_image has read its header, before any copy is made.
constexpr int kMaxFontImageWidth = 16383;
constexpr int kMaxFontImageHeight = 1024;
constexpr long long kMaxFontImagePixels = 1LL << 22;

bool fontImageSizeOk(const SDL_Surface* s) {
    if (s->w <= kMaxFontImageWidth && s->h <= kMaxFontImageHeight &&
        static_cast<long long>(s->w) * s->h <= kMaxFontImagePixels)
        return true;
    SDL_SetError("a font image of %dx%d pixels is larger than any glyph strip (at most %d wide, %d high and %lld "
                 "pixels)",
                 s->w, s->h, kMaxFontImageWidth, kMaxFontImageHeight, kMaxFontImagePixels);
    return false;
}

// A font of its own around image (which it takes), registered; 0 on failure.
jint newFont(SDL_Surface* image) {
    FontInfo info;
    std::memset(&info, 0, sizeof info);
    info.image = image;
    InitFont2(&info);
    FontObject* f = new (std::nothrow) FontObject{image, nullptr};
    // The glyph tables are sized by the image (a file's contents): their
    // allocations failing is the same "Out of memory" as the record's.
    if (f != nullptr) {
        try {
            f->glyphs = new GlyphFont(info);
        } catch (const std::bad_alloc&) {
            f->glyphs = nullptr;
        }
    }
    if (f == nullptr || f->glyphs == nullptr) {
        if (f) destroyFontObject(f);
        else SDL_FreeSurface(image);
        SDL_SetError("Out of memory");
        return 0;
    }
    jint h = registryAdd(KIND_FONT, f, sizeof *f);
    if (h == 0) destroyFontObject(f);
    return h;
}

}  // namespace

ZUVI_HANDLE_KIND(FontObject, KIND_FONT);

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_ext_sfont_Font_fontFromSurface(JNIEnv*, jclass, jint surfaceHandle) {
    SurfaceRef s = lookupSurface(surfaceHandle);
    if (!s || (s->pixels == nullptr && !SDL_MUSTLOCK(s.get()))) {
        SDL_SetError("the surface has no pixels");
        return 0;
    }
    // The copy and the glyph scan read whole bytes a pixel.
    if (!pixelsInWholeBytes(s.get())) {
        SDL_SetError("font images of fewer than 8 bits a pixel are not supported");
        return 0;
    }
    if (!fontImageSizeOk(s.get())) return 0;
    SDL_Surface* image = copySurface(s.get());
    if (image == nullptr) return 0;
    return newFont(image);
}

JNIEXPORT jint JNICALL Java_sdl_ext_sfont_Font_fontLoad(JNIEnv* env, jclass, jstring path) {
    ScopedUtfChars p(env, path);
    if (p.c_str() == nullptr) return 0;
    // The library's one image reader (a stream padded a few KB past the
    // file's end, so that SDL_image neither loops on a cut file nor fills a
    // huge claimed picture from padding).
    SDL_Surface* image = loadImageFile(p.c_str());
    if (image == nullptr) return 0;
    if (image->w <= 0 || image->h <= 0) {
        SDL_FreeSurface(image);
        SDL_SetError("the image is empty");
        return 0;
    }
    if (!fontImageSizeOk(image)) {
        SDL_FreeSurface(image);
        return 0;
    }
    return newFont(image);
}

JNIEXPORT jint JNICALL Java_sdl_ext_sfont_Font_fontAdvances(JNIEnv* env, jclass, jint font, jintArray out) {
    Ref<FontObject> f = lookup<FontObject>(font);
    if (!f || out == nullptr || env->GetArrayLength(out) != 256) return -1;
    static_assert(sizeof(int) == sizeof(jint), "advances copy as ints");
    env->SetIntArrayRegion(out, 0, 256, reinterpret_cast<const jint*>(f->glyphs->advances()));
    return f->glyphs->height();
}

static jint drawFontBody(JNIEnv* env, jint font, jint target, jint x, jint y, jstring text) {
    Ref<FontObject> f = lookup<FontObject>(font);
    if (!f) return kNoFont;
    SurfaceRef t = lookupSurface(target);
    if (!t) return kNoTarget;
    if (text == nullptr) return kNoText;
    TextBytes bytes(env, text);
    if (bytes.data() == nullptr) return kNoMemory;
    f->glyphs->draw(t.get(), x, y, bytes.data(), bytes.size());
    return kDrawn;
}

JNIEXPORT jint JNICALL Java_sdl_ext_sfont_Font_drawFont(JNIEnv* env, jclass, jint font, jint target, jint x, jint y, jstring text) {
    return javaBoundary(env, "font: drawing text", static_cast<jint>(kNoMemory), [&] { return drawFontBody(env, font, target, x, y, text); });
}

static jint drawFontCentredBody(JNIEnv* env, jint font, jint target, jint y, jstring text) {
    Ref<FontObject> f = lookup<FontObject>(font);
    if (!f) return kNoFont;
    SurfaceRef t = lookupSurface(target);
    if (!t) return kNoTarget;
    if (text == nullptr) return kNoText;
    TextBytes bytes(env, text);
    if (bytes.data() == nullptr) return kNoMemory;
    f->glyphs->drawCentred(t.get(), y, bytes.data(), bytes.size());
    return kDrawn;
}

JNIEXPORT jint JNICALL Java_sdl_ext_sfont_Font_drawFontCentred(JNIEnv* env, jclass, jint font, jint target, jint y, jstring text) {
    return javaBoundary(env, "font: drawing centred text", static_cast<jint>(kNoMemory), [&] { return drawFontCentredBody(env, font, target, y, text); });
}

JNIEXPORT jint JNICALL Java_sdl_ext_sfont_Font_fontCopies(JNIEnv*, jclass, jint font) {
    Ref<FontObject> f = lookup<FontObject>(font);
    return f ? f->glyphs->copies() : -1;
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_Font_freeFont(JNIEnv*, jclass, jint font) {
    retire<FontObject, destroyFontObject>(font);
}

}  // extern "C"
