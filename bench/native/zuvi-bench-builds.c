/* Two or more builds of the library side by side in one process: the hot
 * natives (1 x 1 blit; push + poll + event type; a 32 x 32 colour-keyed
 * blit; putString of 20 characters) of each build called directly, in
 * interleaved rounds, so that a change is measured against the build before
 * it under the same load.
 *   zuvi-bench-builds [--font FONT.bmp] LIB.so LIB.so ... > /dev/null
 * (trace text goes to stdout). Prints, on standard error, a line per build
 * and path: median and minimum ns per call over the rounds. The natives are
 * called with no JNIEnv, which only their error paths use, except the text
 * ones, which read their strings through a JNIEnv of this program's that
 * knows only the string calls. A second thread sleeps throughout: as in a
 * JVM, glibc's stdio locks and SDL's mutexes then take their multi-threaded
 * paths (about 20 ns more per push + poll than in a single-threaded
 * process). */
#include <jni.h>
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

typedef int (*key_fn)(void *, void *, int, int, int);
typedef int (*load_fn)(void *, void *, jstring);
typedef void (*font_fn)(void *, void *, int);
typedef void (*put_fn)(void *, void *, int, int, int, jstring);

struct build {
    const char *path;
    blit_fn blit;
    handle_fn push, poll, type;
    put_fn put;
    int sprite, keyed, target, user, buffer;
    double blit_ns[ROUNDS], event_ns[ROUNDS], keyed_ns[ROUNDS], text_ns[ROUNDS];
};

#define TEXT_CALLS 20000

/* A Java string for the text natives: ASCII bytes. */
struct fake_string {
    const char *bytes;
    jsize n;
};

static jsize JNICALL str_length(JNIEnv *env, jstring s) {
    (void)env;
    return ((struct fake_string *)s)->n;
}
static void JNICALL str_region(JNIEnv *env, jstring s, jsize start, jsize len, jchar *buf) {
    (void)env;
    for (jsize i = 0; i < len; i++) buf[i] = (unsigned char)((struct fake_string *)s)->bytes[start + i];
}
static void JNICALL str_utf_region(JNIEnv *env, jstring s, jsize start, jsize len, char *buf) {
    (void)env;
    memcpy(buf, ((struct fake_string *)s)->bytes + start, (size_t)len);
}
static const char *JNICALL str_utf_chars(JNIEnv *env, jstring s, jboolean *copy) {
    (void)env;
    if (copy) *copy = JNI_FALSE;
    return ((struct fake_string *)s)->bytes;
}
static void JNICALL str_utf_release(JNIEnv *env, jstring s, const char *chars) {
    (void)env;
    (void)s;
    (void)chars;
}
static jboolean JNICALL no_exception(JNIEnv *env) {
    (void)env;
    return JNI_FALSE;
}
static jthrowable JNICALL no_throwable(JNIEnv *env) {
    (void)env;
    return NULL;
}

static struct JNINativeInterface_ string_calls;
static JNIEnv string_env;

static JNIEnv *strings_only_env(void) {
    string_calls.GetStringLength = str_length;
    string_calls.GetStringRegion = str_region;
    string_calls.GetStringUTFLength = str_length;
    string_calls.GetStringUTFRegion = str_utf_region;
    string_calls.GetStringUTFChars = str_utf_chars;
    string_calls.ReleaseStringUTFChars = str_utf_release;
    string_calls.ExceptionCheck = no_exception;
    string_calls.ExceptionOccurred = no_throwable;
    string_env = &string_calls;
    return &string_env;
}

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
    const char *font = NULL;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "--font") == 0) {
        font = argv[2];
        first = 3;
    }
    int n = argc - first;
    if (n < 1 || n > MAX_BUILDS) {
        fprintf(stderr, "usage: zuvi-bench-builds [--font FONT.bmp] LIB.so [LIB.so ...] (at most %d)\n", MAX_BUILDS);
        return 2;
    }
    JNIEnv *env = strings_only_env();
    struct fake_string font_name = {font, font != NULL ? (jsize)strlen(font) : 0};
    static const char text_bytes[] = "Zuvi draws 20 chars!";
    struct fake_string text = {text_bytes, (jsize)(sizeof text_bytes - 1)};
    static struct build b[MAX_BUILDS];
    for (int i = 0; i < n; i++) {
        /* Each build keeps its own registry; SDL itself is shared. */
        void *lib = dlopen(argv[first + i], RTLD_NOW | RTLD_LOCAL);
        if (lib == NULL) {
            fprintf(stderr, "zuvi-bench-builds: %s\n", dlerror());
            return 1;
        }
        b[i].path = argv[first + i];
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
        /* The keyed sprite: SDL_SRCCOLORKEY (0x1000) on magenta. */
        key_fn key = (key_fn)need(lib, "Java_sdl_video_SDLSurface_SDLSetColorKey");
        b[i].keyed = rgb(NULL, NULL, 0, 32, 32, 32, 0xff0000, 0xff00, 0xff, 0);
        if (b[i].keyed == 0 || key(NULL, NULL, b[i].keyed, 0x1000, 0xff00ff) != 0) {
            fprintf(stderr, "zuvi-bench-builds: %s: no keyed sprite\n", b[i].path);
            return 1;
        }
        if (font != NULL) {
            load_fn load = (load_fn)need(lib, "Java_sdl_ext_sdlimage_SDLImage_CreateFromFile");
            font_fn init_font = (font_fn)need(lib, "Java_sdl_ext_sfont_SFont_initFont");
            b[i].put = (put_fn)need(lib, "Java_sdl_ext_sfont_SFont_putString");
            int surface = load(env, NULL, (jstring)&font_name);
            if (surface <= 0) {
                fprintf(stderr, "zuvi-bench-builds: %s: cannot load %s\n", b[i].path, font);
                return 1;
            }
            init_font(env, NULL, surface);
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
            for (int i = 0; i < TEXT_CALLS; i++)
                sink += x->blit(NULL, NULL, x->keyed, 0, 0, 32, 32, x->target, (i * 37) % 600, (i * 23) % 440, 32,
                                32);
            int64_t t3 = bench_now();
            if (x->put != NULL)
                for (int i = 0; i < TEXT_CALLS; i++)
                    x->put(env, NULL, x->target, (i * 37) % 560, 20 + (i * 23) % 440, (jstring)&text);
            int64_t t4 = bench_now();
            x->blit_ns[r] = (double)(t1 - t0) / CALLS;
            x->event_ns[r] = (double)(t2 - t1) / CALLS;
            x->keyed_ns[r] = (double)(t3 - t2) / TEXT_CALLS;
            x->text_ns[r] = (double)(t4 - t3) / TEXT_CALLS;
        }
    }
    for (int i = 0; i < n; i++) {
        report(b[i].path, "blitSurface 1x1", b[i].blit_ns);
        report(b[i].path, "SDLPushEvent + SDLPollEvent + getEventType", b[i].event_ns);
        report(b[i].path, "blitSurface 32x32 colour-keyed", b[i].keyed_ns);
        if (b[i].put != NULL) report(b[i].path, "putString 20 chars", b[i].text_ns);
    }
    BENCH_KEEP(sink);
    return 0;
}
