// sdl.ext.sfont.SFont: the font engine and the line input for Java.
#include "sdl_ext_sfont_SFont.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"
#include "sfont/SFont.h"
#include "video/ZuviObject.h"
#include "bridge/Trace.h"

namespace {

const char* const kNullSurface = "Surface handle is NULL!";
const char* const kNullText = "Text is NULL!";

// The surface handle whose image is the default font. The engine keeps the
// bare SDL surface; if Java frees that record (or SDL frees the display it
// wraps), the font is forgotten instead of drawn from freed memory.
jint font_handle = 0;

// No buffer for the text: say so, unless the VM already raised something.
void outOfMemory(JNIEnv* env) {
    if (!env->ExceptionCheck()) throwRuntimeException(env, "Out of memory.");
}

void forgetStaleFont() {
    if (InternalFont.image != nullptr && lookupSurface(font_handle).get() != InternalFont.image) {
        memset(&InternalFont, 0, sizeof InternalFont);
        font_handle = 0;
    }
}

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

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_initFont(JNIEnv* env, jclass, jint handle) {
    SurfaceRef surface = lookupSurface(handle);
    if (!surface) {
        throwRuntimeException(env, kNullSurface);
        return;
    }
    InitFont(surface.get());
    font_handle = handle;
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_putString(JNIEnv* env, jclass, jint handle, jint x, jint y,
                                                          jstring text) {
    SurfaceRef surface = lookupSurface(handle);
    if (!surface) {
        throwRuntimeException(env, kNullSurface);
        return;
    }
    if (text == nullptr) {
        throwRuntimeException(env, kNullText);
        return;
    }
    MallocUtfCopy buffer(env, text);
    if (buffer.get() == nullptr) return outOfMemory(env);
    forgetStaleFont();
    PutString(surface.get(), x, y, buffer.get());
}

JNIEXPORT jint JNICALL Java_sdl_ext_sfont_SFont_TextWidth(JNIEnv* env, jclass, jstring text) {
    if (text == nullptr) {
        throwRuntimeException(env, kNullText);
        return 0;
    }
    MallocUtfCopy buffer(env, text);
    if (buffer.get() == nullptr) return outOfMemory(env), 0;
    forgetStaleFont();
    return TextWidth(buffer.get());
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_xCenteredString(JNIEnv* env, jclass, jint handle, jint y,
                                                                jstring text) {
    SurfaceRef surface = lookupSurface(handle);
    if (!surface) {
        throwRuntimeException(env, kNullSurface);
        return;
    }
    if (text == nullptr) {
        throwRuntimeException(env, kNullText);
        return;
    }
    MallocUtfCopy buffer(env, text);
    if (buffer.get() == nullptr) return outOfMemory(env);
    forgetStaleFont();
    XCenteredString(surface.get(), y, buffer.get());
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_getInputString(JNIEnv* env, jobject self, jint handle, jint x,
                                                               jint y, jint width, jstring text) {
    SurfaceRef surface = lookupSurface(handle);
    if (!surface) {
        throwRuntimeException(env, kNullSurface);
        return;
    }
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
    forgetStaleFont();
    SFont_InternalInputSized(surface.get(), &InternalFont, x, y, width, buffer.get(), buffer.capacity());
    trace("--JNI-- SDLSFont:getInputString Before setting m_INputString \n");
    keepWholeCharacters(buffer.get());
    setStringField(env, self, "m_InputString", buffer.get());
}

}  // extern "C"
