// The trace lines that the original natives print on standard output. They
// stay on by default, byte for byte; a program that wants its standard output
// for itself turns them off with -Dzuvi.trace=off (or ZUVI_TRACE=off in the
// environment). The load banner is printed either way. The Java face never
// goes through natives that trace.
#pragma once

#include <jni.h>

// printf, unless tracing is off.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True unless tracing was turned off.
bool traceOn();

// Reads the switch (JNI_OnLoad calls it once).
void readTraceSwitch(JNIEnv* env);
