// sdl.ext.sfont.SFont: the font engine and the line input for Java.
#include "sdl_ext_sfont_SFont.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "bridge/Exchange.h"
#include "bridge/ExtErrors.h"
#include "bridge/JniUtil.h"
#include "bridge/Subsystems.h"
#include "core/Lifecycle.h"
#include "sfont/GlyphFont.h"
#include "sfont/SFont.h"
#include "sfont/TextBytes.h"
#include "video/SurfaceUtil.h"
#include "video/ZuviObject.h"
#include "bridge/Trace.h"

namespace {

const char* const kNullSurface = "Surface handle is NULL!";
const char* const kNullText = "Text is NULL!";

// ---- The process-wide default font -------------------------------------------
// initFont makes a new immutable record and swaps it in; a draw takes its own
// reference to the record it found, so another thread's initFont never
// changes a font under a draw. The engine keeps the bare SDL surface: when the
// surface handle the font came from no longer names that surface (freed by
// Java, or the display replaced), the font is forgotten instead of drawn from
// freed memory.
struct DefaultFont {
    jint handle;
    SDL_Surface* image;
    std::unique_ptr<GlyphFont> glyphs;
};

// Held around every SDL call on a default font's image: the scan and colour
// key of initFont, the per-format copies and the draws that go to SDL.
std::mutex& imageLock() {
    static std::mutex m;
    return m;
}

std::mutex swapLock;
std::shared_ptr<DefaultFont> defaultFont;
// Bumped (under swapLock) whenever defaultFont changes; a thread that saw
// this generation before reuses its own reference without taking the lock.
std::atomic<unsigned> fontGeneration{1};

struct SeenFont {
    unsigned generation = 0;
    std::shared_ptr<DefaultFont> font;
};
thread_local SeenFont seenFont;

void setDefaultFont(std::shared_ptr<DefaultFont> f) {
    std::lock_guard<std::mutex> hold(swapLock);
    defaultFont = std::move(f);
    fontGeneration.fetch_add(1, std::memory_order_release);
}

// The default font with its image pinned, or none when there is none or its
// surface is gone.
struct CurrentFont {
    DefaultFont* font = nullptr;  // kept alive by this thread's seenFont until its next lookup
    std::optional<SurfaceRef> image;
    explicit operator bool() const { return font != nullptr; }
    DefaultFont* operator->() const { return font; }
};

CurrentFont currentFont() {
    CurrentFont c;
    SeenFont& seen = seenFont;
    const unsigned generation = fontGeneration.load(std::memory_order_acquire);
    if (seen.generation != generation) {
        std::lock_guard<std::mutex> hold(swapLock);
        seen.font = defaultFont;
        seen.generation = fontGeneration.load(std::memory_order_relaxed);
    }
    if (!seen.font) return c;
    c.font = seen.font.get();
    c.image.emplace(c.font->handle);
    if (c.image->get() != c.font->image) {
        std::lock_guard<std::mutex> hold(swapLock);
        if (defaultFont.get() == c.font) {
            defaultFont.reset();
            fontGeneration.fetch_add(1, std::memory_order_release);
        }
        return CurrentFont{};
    }
    return c;
}

// No buffer for the text: say so, unless the VM already raised something.
void outOfMemory(JNIEnv* env) {
    if (!env->ExceptionCheck()) throwRuntimeException(env, "Out of memory.");
}

// ---- Line inputs and the end of video ------------------------------------------
// A line input draws on a surface (usually the display) and pumps SDL's events
// for as long as the user types. It holds its target (a pin and a use of SDL,
// see core/Lifecycle.h) only from one check to the next, at most about 10 ms
// apart: a start, stop or mode change on another thread waits for that, and
// the input's next lookup then comes back empty or finds another surface or
// a new video epoch, and the input ends.
// What putString and xCenteredString need first: the target surface and the
// text's bytes. Empty, with the exception raised, when either is missing.
struct TextTarget {
    SurfaceRef surface;
    std::optional<TextBytes> bytes;

    TextTarget(JNIEnv* env, jint handle, jstring text) : surface(lookupSurface(handle)) {
        if (!surface) {
            throwRuntimeException(env, kNullSurface);
            return;
        }
        if (text == nullptr) {
            throwRuntimeException(env, kNullText);
            return;
        }
        bytes.emplace(env, text);
        if (bytes->data() == nullptr) outOfMemory(env);
    }
    explicit operator bool() const { return bytes && bytes->data() != nullptr; }
};

struct InputWatch {
    jint handle;
    SDL_Surface* surface;  // what the input draws on
    unsigned epoch;
    std::optional<SurfaceRef> target;
};

int inputStopped(void* context) {
    InputWatch* w = static_cast<InputWatch*>(context);
    w->target.reset();
    w->target.emplace(w->handle);
    return !*w->target || w->target->get() != w->surface || !videoUp() || videoEpoch() != w->epoch;
}

// A private copy of the font's image for one line input, so that the input
// never shares SDL state with draws on other threads or with initFont.
// An 8-bit image whose colour key a program set outside its palette after
// initFont cannot be copied (SDL_ConvertSurface reads the key as a palette
// index): keyUnreadable, and SDL's error says why.
struct InputFont {
    FontInfo info{};
    SDL_Surface* copy = nullptr;
    bool keyUnreadable = false;
    explicit InputFont(const CurrentFont& f) {
        if (!f) return;
        info = f->glyphs->info();
        std::lock_guard<std::mutex> hold(imageLock());
        if (!keyReadableForConversion(f->image, f->image->format, SDL_SWSURFACE)) {
            keyUnreadable = true;
            info.image = nullptr;
            return;
        }
        copy = SDL_ConvertSurface(f->image, f->image->format, SDL_SWSURFACE);
        info.image = copy;
    }
    ~InputFont() {
        if (copy) SDL_FreeSurface(copy);
    }
};

// Backspace removes bytes, so a character of several bytes can lose its tail,
// and typing goes on after the remains. Before the line becomes a Java string,
// every incomplete character is dropped, and so is a leading surrogate (of a
// character beyond U+FFFF) whose trailing half went.
void keepWholeCharacters(char* text) {
    auto cont = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    unsigned char* in = reinterpret_cast<unsigned char*>(text);
    unsigned char* out = in;
    while (*in) {
        unsigned char b = *in;
        size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
        bool whole = n > 0;
        for (size_t i = 1; whole && i < n; i++) whole = cont(in[i]);
        if (!whole) {
            in++;  // a stray or cut byte: skip it and what follows of its character
            while (cont(*in)) in++;
            continue;
        }
        bool leading = n == 3 && b == 0xED && (in[1] & 0xF0) == 0xA0;
        bool paired = leading && in[3] == 0xED && (in[4] & 0xF0) == 0xB0 && cont(in[5]);
        if (leading && !paired) {
            in += 3;
            continue;
        }
        size_t take = leading ? 6 : n;
        memmove(out, in, take);
        out += take;
        in += take;
    }
    *out = '\0';
}

}  // namespace

extern "C" {

static void initFontBody(JNIEnv* env, jint handle) {
    SurfaceRef surface = lookupSurface(handle);
    if (!surface) {
        throwRuntimeException(env, kNullSurface);
        return;
    }
    // The engine reads the image a whole byte pixel at a time: a packed (1 or
    // 4-bit) or empty (0-bit) format would have it read past the rows.
    if (surface->format != nullptr && !pixelsInWholeBytes(surface.get())) {
        throwRuntimeException(env, "font images of fewer than 8 bits a pixel are not supported");
        return;
    }
    auto font = std::make_shared<DefaultFont>();
    font->handle = handle;
    font->image = surface.get();
    {
        std::lock_guard<std::mutex> hold(imageLock());
        FontInfo info;
        memset(&info, 0, sizeof info);
        info.image = surface.get();
        InitFont2(&info);
        font->glyphs.reset(new GlyphFont(info, &imageLock()));
    }
    setDefaultFont(std::move(font));
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_initFont(JNIEnv* env, jclass, jint handle) {
    javaBoundary(env, "font: initFont", [&] { initFontBody(env, handle); });
}

static void putStringBody(JNIEnv* env, jint handle, jint x, jint y, jstring text) {
    TextTarget t(env, handle, text);
    if (!t) return;
    if (auto font = currentFont()) font->glyphs->draw(t.surface.get(), x, y, t.bytes->data(), t.bytes->size());
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_putString(JNIEnv* env, jclass, jint handle, jint x, jint y, jstring text) {
    javaBoundary(env, "font: putString", [&] { putStringBody(env, handle, x, y, text); });
}

static jint TextWidthBody(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        throwRuntimeException(env, kNullText);
        return 0;
    }
    TextBytes bytes(env, text);
    if (bytes.data() == nullptr) return outOfMemory(env), 0;
    auto font = currentFont();
    return font ? font->glyphs->textWidth(bytes.data(), bytes.size()) : 0;
}

JNIEXPORT jint JNICALL Java_sdl_ext_sfont_SFont_TextWidth(JNIEnv* env, jclass, jstring text) {
    return javaBoundary(env, "font: TextWidth", static_cast<jint>(0), [&] { return TextWidthBody(env, text); });
}

static void xCenteredStringBody(JNIEnv* env, jint handle, jint y, jstring text) {
    TextTarget t(env, handle, text);
    if (!t) return;
    if (auto font = currentFont()) font->glyphs->drawCentred(t.surface.get(), y, t.bytes->data(), t.bytes->size());
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_xCenteredString(JNIEnv* env, jclass, jint handle, jint y, jstring text) {
    javaBoundary(env, "font: xCenteredString", [&] { xCenteredStringBody(env, handle, y, text); });
}

static void getInputStringBody(JNIEnv* env, jobject self, jint handle, jint x, jint y, jint width, jstring text) {
    InputWatch watch{handle, nullptr, videoEpoch(), std::nullopt};
    watch.target.emplace(handle);
    if (!*watch.target) {
        throwRuntimeException(env, kNullSurface);
        return;
    }
    watch.surface = watch.target->get();
    if (text == nullptr) {
        throwRuntimeException(env, kNullText);
        return;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        throwRuntimeException(env, "Video is not initialised!");
        return;
    }
    jsize bytes = env->GetStringUTFLength(text);
    size_t extra = static_cast<size_t>(bytes) + 1 < SFONT_INPUT_CAPACITY
                       ? SFONT_INPUT_CAPACITY - (static_cast<size_t>(bytes) + 1)
                       : 0;
    MallocUtfCopy buffer(env, text, extra);
    if (buffer.get() == nullptr) return outOfMemory(env);
    InputFont font(currentFont());
    if (font.keyUnreadable) {
        throwRuntimeException(env, SDL_GetError());
        return;
    }
    SFont_InternalInputStoppable(watch.surface, &font.info, x, y, width, buffer.get(), buffer.capacity(),
                                 inputStopped, &watch);
    watch.target.reset();
    traceText("--JNI-- SDLSFont:getInputString Before setting m_INputString \n");
    keepWholeCharacters(buffer.get());
    setStringField(env, self, "m_InputString", buffer.get());
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_getInputString(JNIEnv* env, jobject self, jint handle, jint x, jint y, jint width, jstring text) {
    javaBoundary(env, "font: getInputString", [&] { getInputStringBody(env, self, handle, x, y, width, text); });
}

}  // extern "C"
