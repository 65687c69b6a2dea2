// Natives of sdl.ext.ttf.TrueTypeFont: SDL_ttf fonts, their metrics, text
// rendered to new surfaces, and text drawn onto a surface without a new one
// (TextDraw). SDL_ttf and FreeType are not thread-safe, so every call holds
// one lock. Java strings go to SDL_ttf as UTF-16 units; U+0000 (the end of
// SDL_ttf's text), U+FFFE (SDL_ttf's byte-swap mark, which would garble the
// rest) and surrogates (outside the Basic Multilingual Plane, which SDL_ttf
// cannot draw) are refused.
#include "sdl_ext_ttf_TrueTypeFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "ttf/TextDraw.h"
#include "bridge/ExtErrors.h"
#include "bridge/JniUtil.h"
#include "bridge/LockRank.h"
#include "bridge/Lookup.h"
#include "bridge/Registry.h"
#include "video/ZuviObject.h"

namespace {

RankedMutex gTtf{LockRank::kTrueType, "TrueType"};
constexpr jint kMaxPtSize = 1024;
constexpr jsize kMaxText = 65536;

// Owns both pointers. The record comes from malloc, so no constructor or destructor runs for it:
// openFont fills both fields and destroyFont releases them by hand.
struct FontRecord {
    TTF_Font* font;
    TextDrawer* drawer;
};

}  // namespace

ZUVI_HANDLE_KIND(FontRecord, KIND_TTF_FONT);

namespace {

// The registry's destroy function: runs once no native uses the closed font,
// at one of the registry's safe points (the closing thread when nobody else
// draws with it, else a later close or a start or stop of SDL), inside a
// video use and never under a lock of the library: it takes gTtf itself, as
// FreeType is not safe beside another thread's rendering.
void destroyFont(FontRecord* r) {
    std::lock_guard<RankedMutex> lock(gTtf);
    delete r->drawer;
    TTF_CloseFont(r->font);
    free(r);
}

// The font behind handle, pinned for the call; callers hold gTtf.
Ref<FontRecord> record(JNIEnv* env, jint handle) {
    gTtf.assertHeld();
    Ref<FontRecord> r = lookup<FontRecord>(handle);
    if (!r) throwIllegalState(env, "font: closed or never opened");
    return r;
}

bool ttfUp() {
    // TTF_Init counts its calls, so it is skipped once the library is up. When it fails, the next
    // openFont tries again.
    if (TTF_WasInit()) return true;
    return TTF_Init() == 0;
}

// A Java string as SDL_ttf's UTF-16 text, checked.
struct Text {
    // No terminator is stored: the drawer's methods append their own, and renderText adds one
    // before it calls SDL_ttf directly.
    std::vector<Uint16> units;
    // False means that an exception is already pending; an empty string is still ok, with no
    // units.
    bool ok = false;
};

// Touches only JNI and the new Text, so callers run it before they take gTtf.
Text text(JNIEnv* env, jstring s) {
    Text t;
    if (s == nullptr) {
        throwNullPointer(env, "font: text is null");
        return t;
    }
    jsize n = env->GetStringLength(s);
    if (n > kMaxText) {
        throwIllegalArgument(env, "font: text longer than 65536 characters");
        return t;
    }
    t.units.resize(static_cast<size_t>(n));
    static_assert(sizeof(jchar) == sizeof(Uint16), "UTF-16 units");
    if (n > 0) env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(t.units.data()));
    if (env->ExceptionCheck()) return t;
    // U+FEFF passes this loop, since layout skips it as SDL_ttf does. A character beyond U+FFFF
    // arrives as two surrogates, so U+1F600 comes as D83D DE00 and is refused at D83D.
    for (Uint16 c : t.units) {
        if (c == 0) {
            throwIllegalArgument(env, "font: text contains U+0000");
            return t;
        }
        if (c == 0xFFFE) {
            throwIllegalArgument(env, "font: text contains U+FFFE (SDL_ttf reads it as a byte-swap mark)");
            return t;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            throwIllegalArgument(env, "font: text outside the Basic Multilingual Plane");
            return t;
        }
    }
    t.ok = true;
    return t;
}

// Takes 0xRRGGBB; the casts to Uint8 drop whatever lies above each channel. 0x336699 gives 0x33,
// 0x66, 0x99, and so does 0xFF336699, because the top byte is ignored.
SDL_Color color(jint rgb) {
    SDL_Color c;
    c.r = static_cast<Uint8>(rgb >> 16);
    c.g = static_cast<Uint8>(rgb >> 8);
    c.b = static_cast<Uint8>(rgb);
    c.unused = 0;
    return c;
}

// Must come before the casts to Uint16, which would turn 0x10041 into 0x41, the letter A. Unlike
// text(), it lets U+0000 and surrogates through.
bool glyphChar(JNIEnv* env, jint ch) {
    if (ch < 0 || ch > 0xFFFF) {
        throwIllegalArgument(env, "font: character outside U+0000 to U+FFFF");
        return false;
    }
    return true;
}

// The length must match exactly, so the later SetIntArrayRegion calls stay in bounds. A null array
// gives the same illegal-argument error as a wrong length.
bool outArray(JNIEnv* env, jintArray a, jsize n, const char* message) {
    if (a == nullptr || env->GetArrayLength(a) != n) {
        throwIllegalArgument(env, message);
        return false;
    }
    return true;
}

}  // namespace

static jint openFontBody(JNIEnv* env, jstring path, jint ptsize, jlong index) {
    if (path == nullptr) {
        throwNullPointer(env, "font: path is null");
        return 0;
    }
    if (ptsize < 1 || ptsize > kMaxPtSize) {
        throwIllegalArgument(env, "font: point size outside 1 to 1024");
        return 0;
    }
    if (index < 0 || index > 0xFFFF) {
        throwIllegalArgument(env, "font: face index outside 0 to 65535");
        return 0;
    }
    ScopedUtfChars p(env, path);
    if (p.c_str() == nullptr) return 0;
    std::lock_guard<RankedMutex> lock(gTtf);
    if (!ttfUp()) {
        throwSdlExceptionForFile(env, "cannot open font", path, TTF_GetError());
        return 0;
    }
    TTF_Font* f = TTF_OpenFontIndex(p.c_str(), ptsize, static_cast<long>(index));
    if (f == nullptr) {
        throwSdlExceptionForFile(env, "cannot open font", path, TTF_GetError());
        return 0;
    }
    // A descent below the ascent (a damaged hhea or OS/2 table) gives a line
    // height under one pixel, and SDL_ttf's glyph loader then writes past the
    // glyph buffers it sizes from it (heap overflow seen with italic text and
    // with plain text): such a font is refused before anything is drawn.
    if (TTF_FontHeight(f) < 1) {
        char why[160];
        snprintf(why, sizeof why, "its ascent %d and descent %d at %d points leave a line height of %d pixels",
                 TTF_FontAscent(f), TTF_FontDescent(f), static_cast<int>(ptsize), TTF_FontHeight(f));
        TTF_CloseFont(f);
        throwSdlExceptionForFile(env, "cannot open font", path, why);
        return 0;
    }
    FontRecord* r = static_cast<FontRecord*>(malloc(sizeof(FontRecord)));
    TextDrawer* d = r ? new (std::nothrow) TextDrawer(f) : nullptr;
    if (d != nullptr) {
        r->font = f;
        r->drawer = d;
    }
    jint h = d ? registryAdd(KIND_TTF_FONT, r, sizeof(FontRecord)) : 0;
    if (h == 0) {
        delete d;
        free(r);
        TTF_CloseFont(f);
        throwSdlExceptionForFile(env, "cannot open font", path, "out of memory or handles");
        return 0;
    }
    d->openIndex(p.c_str(), static_cast<long>(index));  // without it: no kerning in drawText
    return h;
}

extern "C" {

// The drawer's glyph pages are a container of the library's own.
JNIEXPORT jint JNICALL Java_sdl_ext_ttf_TrueTypeFont_openFont(JNIEnv* env, jclass, jstring path, jint ptsize,
                                                             jlong index) {
    return javaBoundary(env, "font: opening a font", 0, [&] { return openFontBody(env, path, ptsize, index); });
}

JNIEXPORT void JNICALL Java_sdl_ext_ttf_TrueTypeFont_freeFont(JNIEnv*, jclass, jint handle) {
    // Not under gTtf: the destroy may run here and takes it itself.
    retire<FontRecord, destroyFont>(handle);
}

// what: 0 style, 1 outline, 2 hinting, 3 kerning.
JNIEXPORT jint JNICALL Java_sdl_ext_ttf_TrueTypeFont_getSetting(JNIEnv* env, jclass, jint handle, jint what) {
    std::lock_guard<RankedMutex> lock(gTtf);
    Ref<FontRecord> r = record(env, handle);
    if (!r) return -1;
    switch (what) {
        case 0: return TTF_GetFontStyle(r->font);
        case 1: return TTF_GetFontOutline(r->font);
        case 2: return TTF_GetFontHinting(r->font);
        case 3: return TTF_GetFontKerning(r->font);
        default: throwIllegalArgument(env, "font: unknown setting"); return -1;
    }
}

JNIEXPORT void JNICALL Java_sdl_ext_ttf_TrueTypeFont_setSetting(JNIEnv* env, jclass, jint handle, jint what,
                                                               jint value) {
    std::lock_guard<RankedMutex> lock(gTtf);
    Ref<FontRecord> r = record(env, handle);
    if (!r) return;
    switch (what) {
        case 0:
            if (value & ~(TTF_STYLE_BOLD | TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE | TTF_STYLE_STRIKETHROUGH)) {
                throwIllegalArgument(env, "font: style bits other than bold, italic, underline, strikethrough");
                return;
            }
            if (value == TTF_GetFontStyle(r->font)) return;
            TTF_SetFontStyle(r->font, value);
            break;
        case 1:
            if (value < 0 || value > 64) {
                throwIllegalArgument(env, "font: outline outside 0 to 64 pixels");
                return;
            }
            if (value == TTF_GetFontOutline(r->font)) return;
            TTF_SetFontOutline(r->font, value);
            break;
        case 2:
            if (value < TTF_HINTING_NORMAL || value > TTF_HINTING_NONE) {
                throwIllegalArgument(env, "font: hinting outside 0 to 3");
                return;
            }
            if (value == TTF_GetFontHinting(r->font)) return;
            TTF_SetFontHinting(r->font, value);
            break;
        case 3:
            if (value != 0 && value != 1) {
                throwIllegalArgument(env, "font: kerning must be 0 or 1");
                return;
            }
            TTF_SetFontKerning(r->font, value);
            return;  // kerning changes no glyph
        default:
            throwIllegalArgument(env, "font: unknown setting");
            return;
    }
    r->drawer->invalidate();
}

JNIEXPORT void JNICALL Java_sdl_ext_ttf_TrueTypeFont_fontMetrics(JNIEnv* env, jclass, jint handle, jintArray out) {
    if (!outArray(env, out, 6, "font: the metrics array must hold 6 ints")) return;
    std::lock_guard<RankedMutex> lock(gTtf);
    Ref<FontRecord> r = record(env, handle);
    if (!r) return;
    long faces = TTF_FontFaces(r->font);
    jint m[6] = {TTF_FontHeight(r->font), TTF_FontAscent(r->font), TTF_FontDescent(r->font),
                 TTF_FontLineSkip(r->font), TTF_FontFaceIsFixedWidth(r->font) ? 1 : 0,
                 static_cast<jint>(faces > 0x7fffffff ? 0x7fffffff : faces)};
    env->SetIntArrayRegion(out, 0, 6, m);
}

// which: 0 family, 1 style name.
JNIEXPORT jstring JNICALL Java_sdl_ext_ttf_TrueTypeFont_faceName(JNIEnv* env, jclass, jint handle, jint which) {
    std::lock_guard<RankedMutex> lock(gTtf);
    Ref<FontRecord> r = record(env, handle);
    if (!r) return nullptr;
    const char* s = which == 0 ? TTF_FontFaceFamilyName(r->font) : TTF_FontFaceStyleName(r->font);
    return s ? newStringFromBytes(env, s) : nullptr;
}

JNIEXPORT jint JNICALL Java_sdl_ext_ttf_TrueTypeFont_glyphProvided(JNIEnv* env, jclass, jint handle, jint ch) {
    if (!glyphChar(env, ch)) return 0;
    std::lock_guard<RankedMutex> lock(gTtf);
    Ref<FontRecord> r = record(env, handle);
    if (!r) return 0;
    return TTF_GlyphIsProvided(r->font, static_cast<Uint16>(ch)) ? 1 : 0;
}

JNIEXPORT void JNICALL Java_sdl_ext_ttf_TrueTypeFont_glyphMetrics(JNIEnv* env, jclass, jint handle, jint ch,
                                                                 jintArray out) {
    if (!glyphChar(env, ch) || !outArray(env, out, 5, "font: the glyph metrics array must hold 5 ints")) return;
    std::lock_guard<RankedMutex> lock(gTtf);
    Ref<FontRecord> r = record(env, handle);
    if (!r) return;
    int m[5];
    if (TTF_GlyphMetrics(r->font, static_cast<Uint16>(ch), &m[0], &m[1], &m[2], &m[3], &m[4]) != 0) {
        throwSdlException(env, "cannot measure glyph", TTF_GetError());
        return;
    }
    jint j[5] = {m[0], m[1], m[2], m[3], m[4]};
    env->SetIntArrayRegion(out, 0, 5, j);
}

static void sizeTextBody(JNIEnv* env, jint handle, jstring s, jintArray out) {
    if (!outArray(env, out, 2, "font: the size array must hold 2 ints")) return;
    Text t = text(env, s);
    if (!t.ok) return;
    std::lock_guard<RankedMutex> lock(gTtf);
    Ref<FontRecord> r = record(env, handle);
    if (!r) return;
    int w = 0, h = 0;
    if (r->drawer->size(t.units.data(), t.units.size(), &w, &h) != 0) {
        throwSdlException(env, "cannot measure text", TTF_GetError());
        return;
    }
    jint j[2] = {w, h};
    env->SetIntArrayRegion(out, 0, 2, j);
}

// mode: 0 solid, 1 shaded (on bg), 2 blended.
static jint renderTextBody(JNIEnv* env, jint handle, jstring s, jint mode, jint fg, jint bg) {
    if (mode < 0 || mode > 2) {
        throwIllegalArgument(env, "font: render mode must be 0 (solid), 1 (shaded) or 2 (blended)");
        return 0;
    }
    Text t = text(env, s);
    if (!t.ok) return 0;
    std::lock_guard<RankedMutex> lock(gTtf);
    Ref<FontRecord> r = record(env, handle);
    if (!r) return 0;
    int w = 0, h = 0;
    if (r->drawer->size(t.units.data(), t.units.size(), &w, &h) != 0) {
        throwSdlException(env, "cannot render text", TTF_GetError());
        return 0;
    }
    if (w <= 0) {
        throwSdlException(env, "cannot render text", "Text has zero width");
        return 0;
    }
    if (w > TextDrawer::maxWidth) {
        throwIllegalArgument(env, "font: text wider than 16383 pixels");
        return 0;
    }
    SDL_Surface* out = nullptr;
    if (mode == 2) {
        out = r->drawer->renderBlended(t.units.data(), t.units.size(), color(fg));
    } else if (r->drawer->overrunsSdlTtf(t.units.data(), t.units.size())) {
        throwIllegalArgument(env, "font: SDL_ttf would write outside its surface for this text (a mark before "
                                  "the first glyph reaches left of the text); render it blended");
        return 0;
    } else {
        std::vector<Uint16> z(t.units);
        z.push_back(0);
        out = mode == 0 ? TTF_RenderUNICODE_Solid(r->font, z.data(), color(fg))
                        : TTF_RenderUNICODE_Shaded(r->font, z.data(), color(fg), color(bg));
    }
    if (out == nullptr) {
        throwSdlException(env, "cannot render text", TTF_GetError());
        return 0;
    }
    jint sh = newSurfaceHandle(out, nullptr);
    if (sh == 0) throwSdlException(env, "cannot render text", "no handle left for the new surface");
    return sh;
}

static void drawTextBody(JNIEnv* env, jint handle, jint surface, jstring s, jint x, jint y, jint fg) {
    if (!fitsSint16(x) || !fitsSint16(y)) {
        throwIllegalArgument(env, "font: position outside -32768 to 32767");
        return;
    }
    Text t = text(env, s);
    if (!t.ok) return;
    std::lock_guard<RankedMutex> lock(gTtf);
    Ref<FontRecord> r = record(env, handle);
    if (!r) return;
    SurfaceRef dst = lookupSurface(surface);
    if (!dst) {
        throwIllegalState(env, "font: the surface is closed or was never made");
        return;
    }
    if (t.units.empty()) return;
    if (r->drawer->draw(t.units.data(), t.units.size(), color(fg), dst.get(), x, y) != 0)
        throwSdlException(env, "cannot draw text", SDL_GetError());
}

// Text reaches containers of the library's own (the UTF-16 copy, the glyph
// cache, the layout): running out of memory there is an exception.
JNIEXPORT void JNICALL Java_sdl_ext_ttf_TrueTypeFont_sizeText(JNIEnv* env, jclass, jint handle, jstring s,
                                                             jintArray out) {
    javaBoundary(env, "font: sizing text", [&] { sizeTextBody(env, handle, s, out); });
}

JNIEXPORT jint JNICALL Java_sdl_ext_ttf_TrueTypeFont_renderText(JNIEnv* env, jclass, jint handle, jstring s, jint mode,
                                                               jint fg, jint bg) {
    return javaBoundary(env, "font: rendering text", 0, [&] { return renderTextBody(env, handle, s, mode, fg, bg); });
}

JNIEXPORT void JNICALL Java_sdl_ext_ttf_TrueTypeFont_drawText(JNIEnv* env, jclass, jint handle, jint surface,
                                                             jstring s, jint x, jint y, jint fg) {
    javaBoundary(env, "font: drawing text", [&] { drawTextBody(env, handle, surface, s, x, y, fg); });
}

}  // extern "C"
