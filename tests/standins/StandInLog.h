/* What the test-only stand-ins (tests/cdstub/, tests/joystub/) share: numbers
 * scripted through the environment, and the call log, one line a call appended
 * to the file that the environment variable STANDIN_LOG_VARIABLE names (define
 * it before including this). Header only: each stand-in is a preloaded library
 * of its own and exports nothing but SDL's names. Never shipped. */
#ifndef ZUVI_STANDIN_LOG_H
#define ZUVI_STANDIN_LOG_H

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#ifndef STANDIN_LOG_VARIABLE
#error "define STANDIN_LOG_VARIABLE (the environment variable naming the log file) first"
#endif

/* The environment variable's number, or dflt when it is unset or empty. */
static int envInt(const char* name, int dflt) {
    const char* v = getenv(name);
    return v && *v ? atoi(v) : dflt;
}

/* Appends one line (printf's format, no line break) to the log, if one is named. */
static void logLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static void logLine(const char* fmt, ...) {
    const char* path = getenv(STANDIN_LOG_VARIABLE);
    if (!path) return;
    FILE* f = fopen(path, "a");
    if (!f) return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(f, fmt, ap);
    va_end(ap);
    fputc('\n', f);
    fclose(f);
}

#endif
