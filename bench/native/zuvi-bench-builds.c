/* Two or more builds of the library side by side in one process: the hot
 * natives (1 x 1 blit; push + poll + event type) of each build called
 * directly, in interleaved rounds, so that a change is measured against the
 * build before it under the same load.
 *   zuvi-bench-builds LIB.so LIB.so ... > /dev/null     (trace text on stdout)
 * Prints, on standard error, a line per build: median and minimum ns per call
 * over the rounds. The natives are called with no JNIEnv, which only their
 * error paths use. A second thread sleeps throughout: as in a JVM, glibc's
 * stdio locks and SDL's mutexes then take their multi-threaded paths
 * (about 20 ns more per push + poll than in a single-threaded process). */
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "benchutil.h"

#define MAX_BUILDS 4
#define ROUNDS 41
#define CALLS 200000

typedef int (*init_fn)(void *, void *, int);
typedef int (*rgb_fn)(void *, void *, int, int, int, int, int, int, int, int);
typedef int (*blit_fn)(void *, void *, int, int, int, int, int, int, int, int, int, int);
typedef int (*handle_fn)(void *, void *, int);
typedef int (*make_fn)(void *, void *);

struct build {
    const char *path;
    blit_fn blit;
    handle_fn push, poll, type;
    int sprite, target, user, buffer;
    double blit_ns[ROUNDS], event_ns[ROUNDS];
};

static void *need(void *lib, const char *name) {
    void *p = dlsym(lib, name);
    if (p == NULL) {
        fprintf(stderr, "zuvi-bench-builds: %s\n", dlerror());
        exit(1);
    }
    return p;
}

static void report(const char *path, const char *what, double *v) {
    qsort(v, ROUNDS, sizeof v[0], bench_cmp_double);
    fprintf(stderr, "%s\t%s\tmedian %.1f ns\tmin %.1f ns\n", path, what, v[ROUNDS / 2], v[0]);
}

static void *sleeper(void *arg) {
    (void)arg;
    for (;;) pause();
    return NULL;
}

int main(int argc, char **argv) {
    int n = argc - 1;
    if (n < 1 || n > MAX_BUILDS) {
        fprintf(stderr, "usage: zuvi-bench-builds LIB.so [LIB.so ...] (at most %d)\n", MAX_BUILDS);
        return 2;
    }
    static struct build b[MAX_BUILDS];
    for (int i = 0; i < n; i++) {
        /* Each build keeps its own registry; SDL itself is shared. */
        void *lib = dlopen(argv[i + 1], RTLD_NOW | RTLD_LOCAL);
        if (lib == NULL) {
            fprintf(stderr, "zuvi-bench-builds: %s\n", dlerror());
            return 1;
        }
        b[i].path = argv[i + 1];
        init_fn init = (init_fn)need(lib, "Java_sdl_core_Main_SDLInit");
        rgb_fn rgb = (rgb_fn)need(lib, "Java_sdl_video_Video_SDLCreateRGBSurface");
        make_fn user = (make_fn)need(lib, "Java_sdl_event_SDLUserEvent_createHandle");
        b[i].blit = (blit_fn)need(lib, "Java_sdl_video_SDLSurface_blitSurface");
        b[i].push = (handle_fn)need(lib, "Java_sdl_event_EventDispatcher_SDLPushEvent");
        b[i].poll = (handle_fn)need(lib, "Java_sdl_event_EventDispatcher_SDLPollEvent");
        b[i].type = (handle_fn)need(lib, "Java_sdl_event_SDLEvent_getEventType");
        if (init(NULL, NULL, 0x20) != 0) {
            fprintf(stderr, "zuvi-bench-builds: SDL_Init failed\n");
            return 1;
        }
        b[i].sprite = rgb(NULL, NULL, 0, 32, 32, 32, 0xff0000, 0xff00, 0xff, 0);
        b[i].target = rgb(NULL, NULL, 0, 640, 480, 32, 0xff0000, 0xff00, 0xff, 0);
        b[i].user = user(NULL, NULL);
        b[i].buffer = b[i].poll(NULL, NULL, 0);
        if (b[i].sprite == 0 || b[i].target == 0 || b[i].user == 0 || b[i].buffer == 0) {
            fprintf(stderr, "zuvi-bench-builds: %s: set-up failed\n", b[i].path);
            return 1;
        }
    }
    pthread_t other;
    if (pthread_create(&other, NULL, sleeper, NULL) != 0) {
        fprintf(stderr, "zuvi-bench-builds: no second thread\n");
        return 1;
    }
    long sink = 0;
    for (int r = 0; r < ROUNDS; r++) {
        for (int k = 0; k < n; k++) {
            /* Odd rounds backwards: no build always runs first. */
            struct build *x = &b[(r & 1) ? n - 1 - k : k];
            int64_t t0 = bench_now();
            for (int i = 0; i < CALLS; i++)
                sink += x->blit(NULL, NULL, x->sprite, 0, 0, 1, 1, x->target, (i * 37) % 600, (i * 23) % 440, 1, 1);
            int64_t t1 = bench_now();
            for (int i = 0; i < CALLS; i++) {
                x->push(NULL, NULL, x->user);
                sink += x->type(NULL, NULL, x->poll(NULL, NULL, x->buffer));
            }
            int64_t t2 = bench_now();
            x->blit_ns[r] = (double)(t1 - t0) / CALLS;
            x->event_ns[r] = (double)(t2 - t1) / CALLS;
        }
    }
    for (int i = 0; i < n; i++) {
        report(b[i].path, "blitSurface 1x1", b[i].blit_ns);
        report(b[i].path, "SDLPushEvent + SDLPollEvent + getEventType", b[i].event_ns);
    }
    BENCH_KEEP(sink);
    return 0;
}
