// A Java string as the font engine sees it: its modified UTF-8 bytes, NUL
// terminated, in a buffer on the stack for the text a game draws (a heap
// buffer only past kStackBytes). ASCII text is narrowed from its UTF-16
// units directly; any other string goes through GetStringUTFRegion, so the
// bytes are exactly those of GetStringUTFChars.
#pragma once

#include <jni.h>

#include <cstdlib>
#include <cstring>

class TextBytes {
public:
    static constexpr size_t kStackChars = 512;
    static constexpr size_t kStackBytes = 3 * kStackChars + 1;

    // Null (and data() null) for a null string or a failed allocation. Made
    // with no exception pending (at the start of a native); a region inside
    // the string's length raises nothing.
    TextBytes(JNIEnv* env, jstring s) {
        if (s == nullptr) return;
        const jsize n = env->GetStringLength(s);
        if (n >= 0 && static_cast<size_t>(n) <= kStackChars) {
            jchar units[kStackChars];
            env->GetStringRegion(s, 0, n, units);
            bool ascii = true;
            for (jsize i = 0; i < n; i++) {
                const jchar u = units[i];
                // U+0000 is two bytes in modified UTF-8.
                if (u == 0 || u > 0x7F) {
                    ascii = false;
                    break;
                }
                stack_[i] = static_cast<char>(u);
            }
            if (ascii) {
                stack_[n] = '\0';
                buf_ = stack_;
                length_ = static_cast<size_t>(n);
                return;
            }
        }
        const jsize bytes = env->GetStringUTFLength(s);
        if (bytes < 0) return;
        char* buf = stack_;
        if (static_cast<size_t>(bytes) + 1 > sizeof stack_) {
            heap_ = static_cast<char*>(malloc(static_cast<size_t>(bytes) + 1));
            if (heap_ == nullptr) return;
            buf = heap_;
        }
        env->GetStringUTFRegion(s, 0, n, buf);
        buf[bytes] = '\0';
        buf_ = buf;
        length_ = static_cast<size_t>(bytes);
    }
    ~TextBytes() { free(heap_); }
    TextBytes(const TextBytes&) = delete;
    TextBytes& operator=(const TextBytes&) = delete;

    const char* c_str() const { return buf_; }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(buf_); }
    size_t size() const { return length_; }

private:
    char* buf_ = nullptr;
    char* heap_ = nullptr;
    size_t length_ = 0;
    char stack_[kStackBytes];
};
