/*
 * Turns native failures into pending Java exceptions and native text into Java strings. The plain
 * Java types go through throwPlain; SDLException is built by hand because its constructor takes
 * two strings, both made by the UTF-8 decoder here. The raisers keep an exception that is already
 * pending, so the first failure is the one Java sees. They return normally, and the caller must
 * then go back to Java.
 */
#include "bridge/ExtErrors.h"

#include <SDL.h>

#include <cstdio>
#include <string>


namespace {

// Decodes one sequence per pass into UTF-16, which NewString takes with a length, so U+0000 inside
// the text survives. A null text gives an empty string.
jstring decodeUtf8(JNIEnv* env, const char* text) {
    std::u16string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p != 0) {
        unsigned c = *p;
        int extra = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
        unsigned cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        bool ok = extra >= 0;
        // The terminating NUL is no continuation byte, so a sequence cut off by the end of the
        // text fails here before anything past it is read.
        for (int i = 1; ok && i <= extra; ++i) {
            if ((p[i] & 0xc0) != 0x80) ok = false;
            else cp = cp << 6 | (p[i] & 0x3f);
        }
        // Smallest code point that needs 0, 1, 2 or 3 continuation bytes; a lower value is an
        // overlong form.
        static const unsigned kMin[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80 is U+0000 as ScopedUtfChars writes it (a caption SDL gives
        // back), the one overlong form taken.
        const bool encodedNul = extra == 1 && cp == 0;
        if (ok && !encodedNul && (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        if (!ok) {
            out.push_back(u'\ufffd');
            // Skipping a single byte lets decoding pick up at the next valid one: E2 82 41 gives
            // U+FFFD, U+FFFD, 'A'.
            ++p;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the high bits 0x3D give D83D, the low
            // ten bits 0x200 give DE00.
            out.push_back(static_cast<char16_t>(0xd800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xdc00 + ((cp - 0x10000) & 0x3ff)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        p += extra + 1;
    }
    return env->NewString(reinterpret_cast<const jchar*>(out.data()), static_cast<jsize>(out.size()));
}

}  // namespace

// The text may come from a file (a font's names): its copy is the caller's size.
jstring newStringFromBytes(JNIEnv* env, const char* text) {
    return javaBoundary(env, "decoding a text", static_cast<jstring>(nullptr), [&] { return decodeUtf8(env, text); });
}

namespace {

jstring safeString(JNIEnv* env, const char* text) { return newStringFromBytes(env, text); }

void throwPlain(JNIEnv* env, const char* cls, const char* message) {
    // JNI forbids FindClass and ThrowNew while an exception is pending.
    if (env->ExceptionCheck()) return;
    jclass c = env->FindClass(cls);
    if (c == nullptr) return;
    env->ThrowNew(c, message);
    env->DeleteLocalRef(c);
}

}  // namespace

void throwSdlException(JNIEnv* env, const char* message, const char* sdlError) {
    if (env->ExceptionCheck()) return;
    jclass c = env->FindClass("sdl/core/SDLException");
    if (c == nullptr) return;
    jmethodID ctor = env->GetMethodID(c, "<init>", "(Ljava/lang/String;Ljava/lang/String;)V");
    // Each step runs only if the one before gave a result. A null means JNI has already raised its
    // own exception, which then reaches Java in place of the SDLException.
    jstring m = ctor ? safeString(env, message) : nullptr;
    jstring e = m ? safeString(env, sdlError) : nullptr;
    if (e != nullptr) {
        jobject ex = env->NewObject(c, ctor, m, e);
        if (ex != nullptr) {
            env->Throw(static_cast<jthrowable>(ex));
            env->DeleteLocalRef(ex);
        }
    }
    if (e) env->DeleteLocalRef(e);
    if (m) env->DeleteLocalRef(m);
    env->DeleteLocalRef(c);
}

void throwSdlExceptionForFile(JNIEnv* env, const char* operation, jstring file, const char* sdlError) {
    if (env->ExceptionCheck()) return;
    if (file == nullptr) {
        throwSdlException(env, operation, sdlError);
        return;
    }
    jclass c = env->FindClass("sdl/core/SDLException");
    jclass str = c ? env->FindClass("java/lang/String") : nullptr;
    // The name is joined by Java's own String.concat, so its UTF-16 units never pass through
    // UTF-8, where a lone surrogate would be lost.
    jmethodID concat = str ? env->GetMethodID(str, "concat", "(Ljava/lang/String;)Ljava/lang/String;") : nullptr;
    jmethodID ctor = concat ? env->GetMethodID(c, "<init>", "(Ljava/lang/String;Ljava/lang/String;)V") : nullptr;
    std::string head = std::string(operation) + " ";
    jstring h = ctor ? safeString(env, head.c_str()) : nullptr;
    jstring m = h ? static_cast<jstring>(env->CallObjectMethod(h, concat, file)) : nullptr;
    // concat is a Java call and can throw, so the pending exception is tested as well as the
    // result.
    jstring e = (m && !env->ExceptionCheck()) ? safeString(env, sdlError) : nullptr;
    if (e != nullptr) {
        jobject ex = env->NewObject(c, ctor, m, e);
        if (ex != nullptr) {
            env->Throw(static_cast<jthrowable>(ex));
            env->DeleteLocalRef(ex);
        }
    }
    // DeleteLocalRef is among the JNI calls allowed with an exception pending, so this cleanup
    // serves success and failure alike.
    if (e) env->DeleteLocalRef(e);
    if (m) env->DeleteLocalRef(m);
    if (h) env->DeleteLocalRef(h);
    if (str) env->DeleteLocalRef(str);
    if (c) env->DeleteLocalRef(c);
}

void throwSdlFailure(JNIEnv* env, const char* message) { throwSdlException(env, message, SDL_GetError()); }

void throwIllegalArgument(JNIEnv* env, const char* message) {
    throwPlain(env, "java/lang/IllegalArgumentException", message);
}

void throwNullPointer(JNIEnv* env, const char* message) {
    throwPlain(env, "java/lang/NullPointerException", message);
}

void throwIllegalState(JNIEnv* env, const char* message) {
    throwPlain(env, "java/lang/IllegalStateException", message);
}

void throwOutOfMemory(JNIEnv* env, const char* message) {
    throwPlain(env, "java/lang/OutOfMemoryError", message);
}

// Both build their text in a fixed buffer: nothing here may allocate.
void throwBoundaryOutOfMemory(JNIEnv* env, const char* operation) {
    char text[256];
    // snprintf cuts a long operation name to fit and still ends the text with a NUL.
    snprintf(text, sizeof text, "%s: out of memory", operation);
    throwPlain(env, "java/lang/OutOfMemoryError", text);
}

void throwBoundaryFailure(JNIEnv* env, const char* operation, const char* what) {
    char text[512];
    snprintf(text, sizeof text, "%s: %s", operation, what != nullptr ? what : "unknown failure");
    throwPlain(env, "java/lang/IllegalStateException", text);
}
