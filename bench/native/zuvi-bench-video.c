/* Reference natives for the video face's benchmarks (bench/video-face.sh):
 * the same work done by C inside the JVM's process, on surfaces made with
 * SDL directly: mirrors written with cached field IDs, a loop of
 * SDL_BlitSurface per frame, SDL_UpdateRects. */
#include <SDL.h>
#include <jni.h>
#include <stdlib.h>
#include <string.h>

static jfieldID vi_fields[12];

JNIEXPORT void JNICALL Java_zuvi_bench_CachedVideoInfoMirror_load(JNIEnv *env, jobject self) {
    const SDL_VideoInfo *i = SDL_GetVideoInfo();
    if (i == NULL) return;
    if (vi_fields[0] == NULL) {
        static const char *names[12] = {"hw", "wm", "blitHw", "blitHwCC", "blitHwA", "blitSw", "blitSwCC",
                                        "blitSwA", "blitFill", "videoMem", "currentW", "currentH"};
        jclass cls = (*env)->GetObjectClass(env, self);
        for (int k = 0; k < 12; k++) vi_fields[k] = (*env)->GetFieldID(env, cls, names[k], "I");
        (*env)->DeleteLocalRef(env, cls);
    }
    jint v[12] = {i->hw_available, i->wm_available, i->blit_hw, i->blit_hw_CC, i->blit_hw_A, i->blit_sw,
                  i->blit_sw_CC, i->blit_sw_A, i->blit_fill, (jint)i->video_mem, i->current_w, i->current_h};
    for (int k = 0; k < 12; k++) (*env)->SetIntField(env, self, vi_fields[k], v[k]);
}

static SDL_Surface *sprite;

/* The 32 x 32 sprite of the blit benchmarks (display masks), with or without
 * its colour key (and RLE). */
JNIEXPORT void JNICALL Java_zuvi_bench_VideoRef_makeSprite(JNIEnv *env, jclass cls, jint keyed) {
    (void)env;
    (void)cls;
    if (sprite != NULL) SDL_FreeSurface(sprite);
    sprite = SDL_CreateRGBSurface(0, 32, 32, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    SDL_Rect all = {0, 0, 32, 32}, inner = {4, 4, 24, 24};
    SDL_FillRect(sprite, &all, 0x00ff00ff);
    SDL_FillRect(sprite, &inner, 0x003080c0);
    if (keyed) SDL_SetColorKey(sprite, SDL_SRCCOLORKEY | (keyed == 2 ? SDL_RLEACCEL : 0), 0x00ff00ff);
}

/* frames times: count blits of the sprite onto the display at the positions
 * the Java side uses, one SDL_BlitSurface each. */
JNIEXPORT jint JNICALL Java_zuvi_bench_VideoRef_blitFrames(JNIEnv *env, jclass cls, jint count, jint frames) {
    (void)env;
    (void)cls;
    SDL_Surface *screen = SDL_GetVideoSurface();
    jint r = 0;
    for (int f = 0; f < frames; f++) {
        for (int i = 0; i < count; i++) {
            SDL_Rect src = {0, 0, 32, 32};
            SDL_Rect dst = {(Sint16)((i * 37) % 600), (Sint16)((i * 23) % 440), 32, 32};
            r += SDL_UpperBlit(sprite, &src, screen, &dst);
        }
    }
    return r;
}

/* frames times: one SDL_UpdateRects of count 32 x 32 rectangles. */
JNIEXPORT void JNICALL Java_zuvi_bench_VideoRef_updateFrames(JNIEnv *env, jclass cls, jint count, jint frames) {
    (void)env;
    (void)cls;
    SDL_Surface *screen = SDL_GetVideoSurface();
    SDL_Rect rects[1024];
    if (count > 1024) count = 1024;
    for (int i = 0; i < count; i++) {
        rects[i].x = (Sint16)((i * 37) % 600);
        rects[i].y = (Sint16)((i * 23) % 440);
        rects[i].w = rects[i].h = 32;
    }
    for (int f = 0; f < frames; f++) SDL_UpdateRects(screen, count, rects);
}

/* memcpy of a frame between two buffers that hold data, n times. Both are
 * written first: a source never written is the kernel's shared zero page,
 * which reads from one cached physical page and flatters the copy. */
static unsigned char *copy_a, *copy_b;
static size_t copy_bytes;

JNIEXPORT void JNICALL Java_zuvi_bench_VideoRef_memcpyFilled(JNIEnv *env, jclass cls, jint bytes, jint n) {
    (void)env;
    (void)cls;
    if (bytes <= 0) return;
    if ((size_t)bytes != copy_bytes) {
        free(copy_a);
        free(copy_b);
        copy_bytes = (size_t)bytes;
        copy_a = malloc(copy_bytes);
        copy_b = malloc(copy_bytes);
        if (copy_a == NULL || copy_b == NULL) return;
        memset(copy_a, 7, copy_bytes);
        memset(copy_b, 9, copy_bytes);
    }
    for (jint i = 0; i < n; i++) {
        memcpy(copy_a, copy_b, copy_bytes);
        __asm__ volatile("" : : "g"(copy_a) : "memory");
    }
}
