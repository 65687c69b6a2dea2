// The trace lines that the original natives print on standard output. They
// stay on by default, byte for byte; a program that wants its standard output
// for itself turns them off with -Dzuvi.trace=off (or ZUVI_TRACE=off in the
// environment). The load banner is printed either way. The Java face never
// goes through natives that trace.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdio>

namespace trace_detail {
extern bool gTrace;
}

// printf, unless tracing is off.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A fixed text, unless tracing is off: written inline with its length known,
// so a native on a hot path (the event poll) pays one locked buffer copy.
template <std::size_t N>
inline void traceText(const char (&text)[N]) {
    if (trace_detail::gTrace) fwrite(text, 1, N - 1, stdout);
}

// True unless tracing was turned off.
inline bool traceOn() { return trace_detail::gTrace; }

// Reads the switch (JNI_OnLoad calls it once).
void readTraceSwitch(JNIEnv* env);
