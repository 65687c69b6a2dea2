/* The C reference for the device face: SDL_mixer driven from C, as a C game would, with 8 and
 * then 32 looping channels of one converted sound, each at its own volume. Reports the wall time
 * of one device cycle on the disk driver writing to /dev/null with no delay, counted in
 * SDL_mixer's post-mix (which the face also uses to count).
 *   zuvi-bench-mixer --out FILE --fixtures DIR */
#include <SDL.h>
#include <SDL_mixer.h>

#include "benchutil.h"

static struct {
    volatile long calls;
    long warmup, measured;
    int64_t t0, t1;
} mx;

static void postmix(void *userdata, Uint8 *stream, int len) {
    (void)userdata;
    (void)stream;
    (void)len;
    long k = ++mx.calls;
    if (k == mx.warmup) mx.t0 = bench_now();
    if (k == mx.warmup + mx.measured) mx.t1 = bench_now();
}

static void die(const char *what) {
    fprintf(stderr, "zuvi-bench-mixer: %s: %s\n", what, SDL_GetError());
    exit(1);
}

int main(int argc, char **argv) {
    const char *out_path = "-", *fixtures = ".";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--out") == 0) out_path = argv[i + 1];
        else if (strcmp(argv[i], "--fixtures") == 0) fixtures = argv[i + 1];
    }
    FILE *out = bench_open_out(out_path);
    int quick = getenv("ZUVI_BENCH_QUICK") != NULL;
    mx.warmup = quick ? 20 : 2000;
    mx.measured = quick ? 200 : 40000;
    if (SDL_Init(SDL_INIT_AUDIO) < 0) die("SDL_Init");
    char path[4096];
    snprintf(path, sizeof path, "%s/tone-10s.wav", fixtures);
    static const int counts[] = {8, 32};
    for (int k = 0; k < 2; k++) {
        int channels = counts[k];
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) die("Mix_OpenAudio");
        SDL_PauseAudio(1);
        Mix_Chunk *sound = Mix_LoadWAV(path);
        if (sound == NULL) die("Mix_LoadWAV");
        Mix_AllocateChannels(channels);
        for (int c = 0; c < channels; c++) {
            Mix_Volume(c, 16 + (98 * c) / (channels - 1));
            Mix_PlayChannel(c, sound, -1);
        }
        mx.calls = 0;
        mx.t0 = mx.t1 = 0;
        Mix_SetPostMix(postmix, NULL);
        SDL_PauseAudio(0);
        int64_t deadline = bench_now() + 120000000000LL;
        while (mx.t1 == 0 && bench_now() < deadline) SDL_Delay(1);
        Mix_SetPostMix(NULL, NULL);
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_FreeChunk(sound);
        if (mx.t1 == 0) {
            fprintf(stderr, "zuvi-bench-mixer: the callbacks did not arrive\n");
            return 1;
        }
        bench_report(out, channels == 8 ? "mixer.cycle" : "mixer32.cycle",
                     (double)(mx.t1 - mx.t0) / (double)mx.measured, "ns");
    }
    SDL_Quit();
    return 0;
}
