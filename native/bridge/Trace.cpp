/*
 * Holds one switch, on by default, that gates printf-style output; the environment variable or the
 * Java property can turn it off, and neither turns it back on.
 */
#include "bridge/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bridge/JniUtil.h"

namespace trace_detail {
bool gTrace = true;
}

using trace_detail::gTrace;

namespace {

// The match is exact: an unset value, "0" or "OFF" leaves tracing on.
bool isOff(const char* v) { return v != nullptr && (strcmp(v, "off") == 0 || strcmp(v, "false") == 0); }

}  // namespace

void trace(const char* format, ...) {
    if (!gTrace) return;
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}

void readTraceSwitch(JNIEnv* env) {
    if (isOff(getenv("ZUVI_TRACE"))) gTrace = false;
    // JNI lookups must not run with an exception pending, so then only the environment counts.
    if (env == nullptr || env->ExceptionCheck()) return;
    jclass system = env->FindClass("java/lang/System");
    if (system == nullptr) {
        env->ExceptionClear();
        return;
    }
    jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    // A failed step leaves null, which skips the later ones; its exception is cleared below.
    jstring name = get ? env->NewStringUTF("zuvi.trace") : nullptr;
    jstring value = name ? static_cast<jstring>(env->CallStaticObjectMethod(system, get, name)) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // a security manager refusing the read leaves tracing on
        value = nullptr;
    }
    if (value != nullptr) {
        {
            // The inner block ends v before the string's local reference is deleted.
            ScopedUtfChars v(env, value);
            if (isOff(v.c_str())) gTrace = false;
        }
        env->DeleteLocalRef(value);
    }
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(system);
}
