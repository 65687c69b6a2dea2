// RAII helpers for JNI acquisitions, so that no return path leaks a string
// or pinned array elements, and no JNI call runs with an exception pending.
#pragma once

#include <jni.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The UTF-8 bytes of a Java string (file names, option values), released on
// scope exit. Converted from the string's UTF-16 here, not taken from
// GetStringUTFChars: the VM's modified UTF-8 writes a character outside the
// Basic Multilingual Plane as two 3-byte surrogates, which names another
// file than the one Java's own file calls name. A lone surrogate becomes '?'
// (as java.io.File encodes it); U+0000 stays the VM's two bytes C0 80, so a
// name never ends early. c_str() is nullptr for a null string, or with an
// OutOfMemoryError raised.
class ScopedUtfChars {
public:
    ScopedUtfChars(JNIEnv* env, jstring s) {
        if (s == nullptr || env->ExceptionCheck()) return;
        const jsize n = env->GetStringLength(s);
        // At most 3 bytes per UTF-16 unit (a pair of units gives 4).
        const size_t cap = static_cast<size_t>(n) * 3 + 1;
        jchar units_small[128];
        jchar* units = units_small;
        if (static_cast<size_t>(n) > sizeof units_small / sizeof units_small[0]) {
            units = static_cast<jchar*>(malloc(static_cast<size_t>(n) * sizeof(jchar)));
        }
        char* out = cap <= sizeof small_ ? small_ : static_cast<char*>(malloc(cap));
        if (units == nullptr || out == nullptr) {
            if (units != units_small) free(units);
            if (out != small_) free(out);
            if (jclass oom = env->FindClass("java/lang/OutOfMemoryError")) {
                env->ThrowNew(oom, "no memory for a string's UTF-8 bytes");
                env->DeleteLocalRef(oom);
            }
            return;
        }
        env->GetStringRegion(s, 0, n, units);
        size_t k = 0;
        for (jsize i = 0; i < n; i++) {
            unsigned c = units[i];
            if (c >= 0xd800 && c <= 0xdbff && i + 1 < n && units[i + 1] >= 0xdc00 && units[i + 1] <= 0xdfff) {
                c = 0x10000 + ((c - 0xd800) << 10) + (units[++i] - 0xdc00u);
            } else if (c >= 0xd800 && c <= 0xdfff) {
                c = '?';
            }
            if (c != 0 && c < 0x80) {
                out[k++] = static_cast<char>(c);
            } else if (c < 0x800) {
                out[k++] = static_cast<char>(0xc0 | c >> 6);
                out[k++] = static_cast<char>(0x80 | (c & 0x3f));
            } else if (c < 0x10000) {
                out[k++] = static_cast<char>(0xe0 | c >> 12);
                out[k++] = static_cast<char>(0x80 | (c >> 6 & 0x3f));
                out[k++] = static_cast<char>(0x80 | (c & 0x3f));
            } else {
                out[k++] = static_cast<char>(0xf0 | c >> 18);
                out[k++] = static_cast<char>(0x80 | (c >> 12 & 0x3f));
                out[k++] = static_cast<char>(0x80 | (c >> 6 & 0x3f));
                out[k++] = static_cast<char>(0x80 | (c & 0x3f));
            }
        }
        out[k] = '\0';
        if (units != units_small) free(units);
        chars_ = out;
        length_ = k;
    }
    ~ScopedUtfChars() {
        if (chars_ != small_) free(chars_);
    }
    ScopedUtfChars(const ScopedUtfChars&) = delete;
    ScopedUtfChars& operator=(const ScopedUtfChars&) = delete;
    const char* c_str() const { return chars_; }
    size_t length() const { return length_; }

private:
    char* chars_ = nullptr;
    size_t length_ = 0;
    char small_[256];
};

// A malloc'd NUL-terminated copy of a Java string's modified UTF-8 bytes,
// with room for `extra` more bytes; freed on scope exit. Null for a null
// string or a failed allocation.
class MallocUtfCopy {
public:
    MallocUtfCopy(JNIEnv* env, jstring s, size_t extra = 0) {
        if (s == nullptr || env->ExceptionCheck()) return;
        jsize n = env->GetStringLength(s);
        jsize bytes = env->GetStringUTFLength(s);
        capacity_ = static_cast<size_t>(bytes) + 1 + extra;
        // Short strings (most text drawn) use the buffer inside this object.
        if (capacity_ <= sizeof small_) {
            memset(small_, 0, capacity_);
            buf_ = small_;
        } else {
            buf_ = static_cast<char*>(calloc(capacity_, 1));
            if (buf_ == nullptr) return;
        }
        env->GetStringUTFRegion(s, 0, n, buf_);
        buf_[bytes] = '\0';
        length_ = static_cast<size_t>(bytes);
    }
    ~MallocUtfCopy() {
        if (buf_ != small_) free(buf_);
    }
    MallocUtfCopy(const MallocUtfCopy&) = delete;
    MallocUtfCopy& operator=(const MallocUtfCopy&) = delete;
    char* get() const { return buf_; }
    size_t length() const { return length_; }
    size_t capacity() const { return capacity_; }

private:
    char* buf_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;
    char small_[256];
};

// A local reference deleted on scope exit (for loops that make many).
template <typename T>
class ScopedLocalRef {
public:
    ScopedLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~ScopedLocalRef() {
        if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
    }
    ScopedLocalRef(ScopedLocalRef&& o) noexcept : env_(o.env_), ref_(o.ref_) { o.ref_ = nullptr; }
    ScopedLocalRef(const ScopedLocalRef&) = delete;
    ScopedLocalRef& operator=(const ScopedLocalRef&) = delete;
    T get() const { return ref_; }
    // Gives the reference up (to return it to Java): no longer deleted here.
    T release() {
        T r = ref_;
        ref_ = nullptr;
        return r;
    }

private:
    JNIEnv* env_;
    T ref_;
};

// Field mirror helpers: GetObjectClass + GetFieldID + Set/Get on every call,
// as the mirrors do; each is a no-op (returning 0) with an exception pending
// or when the field is missing, which leaves NoSuchFieldError for Java.
inline jfieldID mirrorField(JNIEnv* env, jobject obj, const char* name, const char* sig) {
    if (obj == nullptr || env->ExceptionCheck()) return nullptr;
    jclass cls = env->GetObjectClass(obj);
    jfieldID id = env->GetFieldID(cls, name, sig);
    env->DeleteLocalRef(cls);
    return id;
}
inline void setByteField(JNIEnv* env, jobject o, const char* n, jbyte v) {
    if (jfieldID f = mirrorField(env, o, n, "B")) env->SetByteField(o, f, v);
}
inline void setShortField(JNIEnv* env, jobject o, const char* n, jshort v) {
    if (jfieldID f = mirrorField(env, o, n, "S")) env->SetShortField(o, f, v);
}
inline void setIntField(JNIEnv* env, jobject o, const char* n, jint v) {
    if (jfieldID f = mirrorField(env, o, n, "I")) env->SetIntField(o, f, v);
}
inline void setDoubleField(JNIEnv* env, jobject o, const char* n, jdouble v) {
    if (jfieldID f = mirrorField(env, o, n, "D")) env->SetDoubleField(o, f, v);
}
inline void setStringField(JNIEnv* env, jobject o, const char* n, const char* utf) {
    jfieldID f = mirrorField(env, o, n, "Ljava/lang/String;");
    if (f == nullptr) return;
    jstring s = utf ? env->NewStringUTF(utf) : nullptr;
    if (env->ExceptionCheck()) return;
    env->SetObjectField(o, f, s);
    if (s) env->DeleteLocalRef(s);
}
inline jbyte getByteField(JNIEnv* env, jobject o, const char* n) {
    jfieldID f = mirrorField(env, o, n, "B");
    return f ? env->GetByteField(o, f) : 0;
}
inline jshort getShortField(JNIEnv* env, jobject o, const char* n) {
    jfieldID f = mirrorField(env, o, n, "S");
    return f ? env->GetShortField(o, f) : 0;
}
inline jint getIntField(JNIEnv* env, jobject o, const char* n) {
    jfieldID f = mirrorField(env, o, n, "I");
    return f ? env->GetIntField(o, f) : 0;
}
inline jdouble getDoubleField(JNIEnv* env, jobject o, const char* n) {
    jfieldID f = mirrorField(env, o, n, "D");
    return f ? env->GetDoubleField(o, f) : 0;
}
