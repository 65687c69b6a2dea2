/* Reference natives for the Java benchmarks (libzuvibench.so, never shipped):
 * memcpy of a frame inside the JVM's process, and the mirror field writes done
 * the fast way, with field IDs looked up once. */
#include <SDL.h>
#include <dlfcn.h>
#include <jni.h>
#include <stdlib.h>
#include <string.h>

static void *frame_a, *frame_b;
static size_t frame_bytes;

JNIEXPORT void JNICALL Java_zuvi_bench_NativeRef_memcpyLoop(JNIEnv *env, jclass cls, jint bytes, jint n) {
    (void)env;
    (void)cls;
    if (bytes <= 0) return;
    if ((size_t)bytes != frame_bytes) {
        free(frame_a);
        free(frame_b);
        frame_bytes = (size_t)bytes;
        frame_a = malloc(frame_bytes);
        frame_b = malloc(frame_bytes);
        if (frame_a == NULL || frame_b == NULL) return;
        /* Written memory, as a frame is: untouched calloc memory reads the
         * kernel's one zero page, which stays in the cache. */
        memset(frame_a, 1, frame_bytes);
        memset(frame_b, 2, frame_bytes);
    }
    for (jint i = 0; i < n; i++) {
        memcpy(frame_a, frame_b, frame_bytes);
        __asm__ volatile("" : : "g"(frame_a) : "memory");
    }
}

static SDL_Event key_event;

/* A key press of 'a' with a scan code and a character, pushed on SDL's queue
 * (for the binding to poll) and kept here (for the cached mirror). */
JNIEXPORT jint JNICALL Java_zuvi_bench_NativeRef_pushKeyEvent(JNIEnv *env, jclass cls) {
    (void)env;
    (void)cls;
    memset(&key_event, 0, sizeof key_event);
    key_event.type = SDL_KEYDOWN;
    key_event.key.state = SDL_PRESSED;
    key_event.key.keysym.scancode = 38;
    key_event.key.keysym.sym = SDLK_a;
    key_event.key.keysym.mod = KMOD_NONE;
    key_event.key.keysym.unicode = 'a';
    return SDL_PushEvent(&key_event);
}

static jfieldID kb_fields[7];

JNIEXPORT void JNICALL Java_zuvi_bench_CachedKeyboardMirror_load(JNIEnv *env, jobject self) {
    if (kb_fields[0] == NULL) {
        static const char *names[7] = {"m_Type", "m_State", "m_ScanCode", "m_UniCode", "m_Key", "m_Mod", "m_KeyName"};
        static const char *sigs[7] = {"B", "B", "B", "S", "I", "I", "Ljava/lang/String;"};
        jclass cls = (*env)->GetObjectClass(env, self);
        for (int i = 0; i < 7; i++) kb_fields[i] = (*env)->GetFieldID(env, cls, names[i], sigs[i]);
        (*env)->DeleteLocalRef(env, cls);
    }
    const SDL_KeyboardEvent *k = &key_event.key;
    (*env)->SetByteField(env, self, kb_fields[0], (jbyte)k->type);
    (*env)->SetByteField(env, self, kb_fields[1], (jbyte)k->state);
    (*env)->SetByteField(env, self, kb_fields[2], (jbyte)k->keysym.scancode);
    (*env)->SetShortField(env, self, kb_fields[3], (jshort)k->keysym.unicode);
    (*env)->SetIntField(env, self, kb_fields[4], (jint)k->keysym.sym);
    (*env)->SetIntField(env, self, kb_fields[5], (jint)k->keysym.mod);
    jstring name = (*env)->NewStringUTF(env, SDL_GetKeyName(k->keysym.sym));
    if (name == NULL) return;
    (*env)->SetObjectField(env, self, kb_fields[6], name);
    (*env)->DeleteLocalRef(env, name);
}

static jfieldID pf_fields[17];

JNIEXPORT void JNICALL Java_zuvi_bench_CachedPixelFormatMirror_load(JNIEnv *env, jobject self) {
    SDL_Surface *screen = SDL_GetVideoSurface();
    if (screen == NULL) return;
    if (pf_fields[0] == NULL) {
        static const char *names[17] = {"m_BitsPerPixel", "m_BytesPerPixel", "m_RMask", "m_GMask", "m_BMask",
                                        "m_AMask", "m_RShift", "m_GShift", "m_BShift", "m_AShift", "m_RLoss",
                                        "m_GLoss", "m_BLoss", "m_ALoss", "m_ColorKey", "m_Alpha", NULL};
        static const char sigs[] = "BBIIIIBBBBBBBBIB";
        jclass cls = (*env)->GetObjectClass(env, self);
        for (int i = 0; names[i] != NULL; i++) {
            char sig[2] = {sigs[i], 0};
            pf_fields[i] = (*env)->GetFieldID(env, cls, names[i], sig);
        }
        (*env)->DeleteLocalRef(env, cls);
    }
    const SDL_PixelFormat *f = screen->format;
    (*env)->SetByteField(env, self, pf_fields[0], (jbyte)f->BitsPerPixel);
    (*env)->SetByteField(env, self, pf_fields[1], (jbyte)f->BytesPerPixel);
    (*env)->SetIntField(env, self, pf_fields[2], (jint)f->Rmask);
    (*env)->SetIntField(env, self, pf_fields[3], (jint)f->Gmask);
    (*env)->SetIntField(env, self, pf_fields[4], (jint)f->Bmask);
    (*env)->SetIntField(env, self, pf_fields[5], (jint)f->Amask);
    (*env)->SetByteField(env, self, pf_fields[6], (jbyte)f->Rshift);
    (*env)->SetByteField(env, self, pf_fields[7], (jbyte)f->Gshift);
    (*env)->SetByteField(env, self, pf_fields[8], (jbyte)f->Bshift);
    (*env)->SetByteField(env, self, pf_fields[9], (jbyte)f->Ashift);
    (*env)->SetByteField(env, self, pf_fields[10], (jbyte)f->Rloss);
    (*env)->SetByteField(env, self, pf_fields[11], (jbyte)f->Gloss);
    (*env)->SetByteField(env, self, pf_fields[12], (jbyte)f->Bloss);
    (*env)->SetByteField(env, self, pf_fields[13], (jbyte)f->Aloss);
    (*env)->SetIntField(env, self, pf_fields[14], (jint)f->colorkey);
    (*env)->SetByteField(env, self, pf_fields[15], (jbyte)f->alpha);
}

/* Cost of one upcall from a native thread into a warm Java method "(II)V",
 * as SDL's audio thread makes them: ns per call, timed on that thread. */
#include <pthread.h>
#include <time.h>

struct upcall_job {
    JavaVM *vm;
    jobject target;
    jmethodID mid;
    int n;
    double ns;
};

static double upcall_now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e9 + ts.tv_nsec;
}

static void *upcall_thread(void *p) {
    struct upcall_job *job = p;
    JNIEnv *env;
    if ((*job->vm)->AttachCurrentThreadAsDaemon(job->vm, (void **)&env, NULL) != JNI_OK) return NULL;
    for (int i = 0; i < job->n / 4 + 1000; i++) (*env)->CallVoidMethod(env, job->target, job->mid, i, 0);
    double t0 = upcall_now();
    for (int i = 0; i < job->n; i++) (*env)->CallVoidMethod(env, job->target, job->mid, i, 0);
    job->ns = (upcall_now() - t0) / job->n;
    (*job->vm)->DetachCurrentThread(job->vm);
    return NULL;
}

JNIEXPORT jdouble JNICALL Java_zuvi_bench_NativeRef_upcallNs(JNIEnv *env, jclass cls, jobject target,
                                                            jstring name, jint n) {
    (void)cls;
    struct upcall_job job = {NULL, NULL, NULL, n, -1};
    (*env)->GetJavaVM(env, &job.vm);
    const char *method = (*env)->GetStringUTFChars(env, name, NULL);
    if (method == NULL) return -1;
    jclass tc = (*env)->GetObjectClass(env, target);
    job.mid = (*env)->GetMethodID(env, tc, method, "(II)V");
    (*env)->ReleaseStringUTFChars(env, name, method);
    if (job.mid == NULL) return -1;
    job.target = (*env)->NewGlobalRef(env, target);
    pthread_t t;
    if (pthread_create(&t, NULL, upcall_thread, &job) == 0) pthread_join(t, NULL);
    (*env)->DeleteGlobalRef(env, job.target);
    return job.ns;
}

/* Allocation counter for one thread: when this library is preloaded
 * (LD_PRELOAD), these definitions come before the C library's, and count the
 * calls the thread makes while counting is on. Loaded the ordinary way they
 * are never reached from other libraries. */
extern void *__libc_malloc(size_t size);
extern void *__libc_calloc(size_t n, size_t size);
extern void *__libc_realloc(void *p, size_t size);
extern void *__libc_memalign(size_t align, size_t size);

static __thread int counting;
static __thread long allocations;

void *malloc(size_t size) {
    if (counting) allocations++;
    return __libc_malloc(size);
}

void *calloc(size_t n, size_t size) {
    if (counting) allocations++;
    return __libc_calloc(n, size);
}

void *realloc(void *p, size_t size) {
    if (counting) allocations++;
    return __libc_realloc(p, size);
}

void *memalign(size_t align, size_t size) {
    if (counting) allocations++;
    return __libc_memalign(align, size);
}

int posix_memalign(void **out, size_t align, size_t size) {
    if (counting) allocations++;
    void *p = __libc_memalign(align, size);
    if (p == NULL) return 12; /* ENOMEM */
    *out = p;
    return 0;
}

void *aligned_alloc(size_t align, size_t size) {
    if (counting) allocations++;
    return __libc_memalign(align, size);
}

/* Starts counting on the calling thread (on = true), or stops; returns the
 * count so far, or -1 when the counter is not in front of the C library's. */
JNIEXPORT jlong JNICALL Java_zuvi_bench_NativeRef_countAllocations(JNIEnv *env, jclass cls, jboolean on) {
    (void)env;
    (void)cls;
    Dl_info where;
    void *global = dlsym(RTLD_DEFAULT, "malloc");
    if (global == NULL || dladdr(global, &where) == 0 || where.dli_fname == NULL ||
        strstr(where.dli_fname, "libzuvibench") == NULL) {
        return -1;
    }
    if (on) allocations = 0;
    counting = on ? 1 : 0;
    return allocations;
}
