// Exceptions raised by the extension natives (gfx, ttf, png, joystick): the
// Java face's own types, so that the face needs no translation layer.
#pragma once

#include <jni.h>

#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>

// Raises sdl.core.SDLException(message, sdlError): the message names the
// operation (and file), sdlError is SDL's reason (may be null or empty).
// Nothing is raised when an exception is already pending.
void throwSdlException(JNIEnv* env, const char* message, const char* sdlError);

// As throwSdlException, the message being "operation FILE" with the file
// name exactly as Java gave it.
void throwSdlExceptionForFile(JNIEnv* env, const char* operation, jstring file, const char* sdlError);

// As throwSdlException, with SDL_GetError() as the reason.
void throwSdlFailure(JNIEnv* env, const char* message);

// Raises java.lang.IllegalArgumentException(message) (bad size, count, index).
void throwIllegalArgument(JNIEnv* env, const char* message);

// Raises java.lang.NullPointerException(message).
void throwNullPointer(JNIEnv* env, const char* message);

// Raises java.lang.IllegalStateException(message): a handle that names no
// live object of the kind the operation takes.
void throwIllegalState(JNIEnv* env, const char* message);

// Raises java.lang.OutOfMemoryError(message).
void throwOutOfMemory(JNIEnv* env, const char* message);

// The Java boundary of a native whose allocations the caller sizes (Java
// lengths and strings, file contents): a C++ exception must never unwind into
// the VM, which ends it (std::terminate; seen on the 32-bit VM, where address
// space runs out first). Runs body and returns what it returns. A
// std::bad_alloc, or a std::length_error (a size past what a container can
// hold), becomes OutOfMemoryError("OPERATION: out of memory"); any other
// std::exception becomes IllegalStateException("OPERATION: " + what()); the
// failure value is then returned. Locks and references body holds through
// RAII are released on the way out. A Java exception already pending stays.
void throwBoundaryOutOfMemory(JNIEnv* env, const char* operation);
void throwBoundaryFailure(JNIEnv* env, const char* operation, const char* what);

template <class R, class Body>
R javaBoundary(JNIEnv* env, const char* operation, R failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        throwBoundaryOutOfMemory(env, operation);
    } catch (const std::length_error&) {
        throwBoundaryOutOfMemory(env, operation);
    } catch (const std::exception& e) {
        throwBoundaryFailure(env, operation, e.what());
    }
    return failure;
}

// The same for a native that returns nothing.
template <class Body>
void javaBoundary(JNIEnv* env, const char* operation, Body&& body) noexcept {
    javaBoundary(env, operation, 0, [&] {
        body();
        return 0;
    });
}

// A Java string from bytes that should be UTF-8 (SDL's texts, device and
// font names, captions): each malformed byte becomes U+FFFD, except C0 80,
// which is U+0000 (how ScopedUtfChars passes it). Null when the VM is out of
// memory (an exception is then pending).
jstring newStringFromBytes(JNIEnv* env, const char* text);

// True when v fits SDL's 16-bit signed coordinates.
inline bool fitsSint16(int64_t v) { return v >= -32768 && v <= 32767; }
