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
    if (InternalFont.image != nullptr && lookupSurface(font_handle) != InternalFont.image) {
        memset(&InternalFont, 0, sizeof InternalFont);
        font_handle = 0;
    }
}

// A line that ends inside a multi-byte character (Backspace removes bytes)
// is cut back to its last whole character; a lone leading surrogate of a
// supplementary character goes too.
void cutToWholeCharacter(char* text) {
    size_t len = strlen(text);
    size_t lead = len;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80 && len - lead < 3) lead--;
    if (lead == 0) {
        if (len > 0 && (static_cast<unsigned char>(text[0]) & 0xC0) == 0x80) text[0] = '\0';
        return;
    }
    unsigned char b = static_cast<unsigned char>(text[lead - 1]);
    size_t need = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
    size_t have = len - lead + 1;
    if (need == 0 || have < need) {
        text[lead - 1] = '\0';
        len = lead - 1;
    } else if (have > need) {
        // Stray continuation bytes after a whole character.
        text[lead - 1 + need] = '\0';
        len = lead - 1 + need;
    }
    // A leading surrogate (ED A0..AF xx) whose partner was removed.
    if (len >= 3 && static_cast<unsigned char>(text[len - 3]) == 0xED &&
        (static_cast<unsigned char>(text[len - 2]) & 0xF0) == 0xA0) {
        text[len - 3] = '\0';
    }
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_initFont(JNIEnv* env, jclass, jint handle) {
    SDL_Surface* surface = lookupSurface(handle);
    if (surface == nullptr) {
        throwRuntimeException(env, kNullSurface);
        return;
    }
    InitFont(surface);
    font_handle = handle;
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_putString(JNIEnv* env, jclass, jint handle, jint x, jint y,
                                                          jstring text) {
    SDL_Surface* surface = lookupSurface(handle);
    if (surface == nullptr) {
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
    PutString(surface, x, y, buffer.get());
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
    SDL_Surface* surface = lookupSurface(handle);
    if (surface == nullptr) {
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
    XCenteredString(surface, y, buffer.get());
}

JNIEXPORT void JNICALL Java_sdl_ext_sfont_SFont_getInputString(JNIEnv* env, jobject self, jint handle, jint x,
                                                               jint y, jint width, jstring text) {
    SDL_Surface* surface = lookupSurface(handle);
    if (surface == nullptr) {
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
    SFont_InternalInputSized(surface, &InternalFont, x, y, width, buffer.get(), buffer.capacity());
    printf("--JNI-- SDLSFont:getInputString Before setting m_INputString \n");
    cutToWholeCharacter(buffer.get());
    setStringField(env, self, "m_InputString", buffer.get());
}

}  // extern "C"
