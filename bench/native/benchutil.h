/* Timing helpers shared by the C reference programs and the registry bench.
 * Every case: warm up, then time several batches of n operations (n chosen so
 * that one batch lasts about BATCH_NS) and report the median ns per operation. */
#ifndef ZUVI_BENCHUTIL_H
#define ZUVI_BENCHUTIL_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define BENCH_WARMUP_NS 300000000LL
#define BENCH_BATCH_NS 40000000LL
#define BENCH_BATCHES 7

typedef void (*bench_fn)(void *ctx, long n);

static inline int64_t bench_now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static inline int bench_cmp_double(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

/* Median ns per operation of fn over BENCH_BATCHES batches after warm-up. */
static inline double bench_measure(bench_fn fn, void *ctx) {
    /* ZUVI_BENCH_QUICK: one short batch, no warm-up (the smoke test). */
    int quick = getenv("ZUVI_BENCH_QUICK") != NULL;
    const int64_t warmup_ns = quick ? 0 : BENCH_WARMUP_NS;
    const int64_t batch_ns = quick ? 1000000LL : BENCH_BATCH_NS;
    const int batches = quick ? 1 : BENCH_BATCHES;
    long n = 1;
    int64_t start = bench_now();
    /* Warm up and calibrate: grow n until one batch takes a tenth of a batch. */
    for (;;) {
        int64_t t0 = bench_now();
        fn(ctx, n);
        int64_t dt = bench_now() - t0;
        if (dt < batch_ns / 10) {
            n *= 2;
        } else if (bench_now() - start >= warmup_ns) {
            double per = (double)dt / (double)n;
            n = (long)(batch_ns / (per > 0.1 ? per : 0.1));
            if (n < 1) n = 1;
            break;
        }
    }
    double samples[BENCH_BATCHES];
    for (int i = 0; i < batches; i++) {
        int64_t t0 = bench_now();
        fn(ctx, n);
        samples[i] = (double)(bench_now() - t0) / (double)n;
    }
    qsort(samples, (size_t)batches, sizeof samples[0], bench_cmp_double);
    return samples[batches / 2];
}

/* One result line: NAME VALUE UNIT, appended to the file the runner gave. */
static inline void bench_report(FILE *out, const char *name, double value, const char *unit) {
    fprintf(out, "%s %.3f %s\n", name, value, unit);
    fflush(out);
}

static inline FILE *bench_open_out(const char *path) {
    if (path == NULL || strcmp(path, "-") == 0) return stderr;
    FILE *f = fopen(path, "a");
    if (f == NULL) {
        perror(path);
        exit(2);
    }
    return f;
}

/* Keeps the compiler from dropping a computed value. */
#define BENCH_KEEP(v) __asm__ volatile("" : : "g"(v) : "memory")

#endif
