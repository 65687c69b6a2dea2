/* The C reference for the device face's mixer: a device callback that mixes
 * eight looping channels of one converted sound, each at its own volume and
 * position, with SDL_MixAudio, as a C game would. Reports the wall time of one
 * device cycle on the disk driver writing to /dev/null with no delay.
 *   zuvi-bench-mixer --out FILE --fixtures DIR */
#include <SDL.h>

#include "benchutil.h"

#define CHANNELS 8

static struct {
    Uint8 *sound;
    Uint32 len;
    Uint32 pos[CHANNELS];
    int volume[CHANNELS];
    volatile long calls;
    long warmup, measured;
    int64_t t0, t1;
} mx;

static void callback(void *userdata, Uint8 *stream, int len) {
    (void)userdata;
    for (int c = 0; c < CHANNELS; c++) {
        Uint32 off = 0;
        while (off < (Uint32)len) {
            if (mx.pos[c] >= mx.len) mx.pos[c] = 0;
            Uint32 n = (Uint32)len - off;
            if (n > mx.len - mx.pos[c]) n = mx.len - mx.pos[c];
            SDL_MixAudio(stream + off, mx.sound + mx.pos[c], n, mx.volume[c]);
            mx.pos[c] += n;
            off += n;
        }
    }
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
    SDL_AudioSpec wav;
    Uint8 *data;
    Uint32 len;
    if (!SDL_LoadWAV(path, &wav, &data, &len)) die("SDL_LoadWAV");
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 2, 44100) < 0)
        die("SDL_BuildAudioCVT");
    cvt.buf = malloc((size_t)len * cvt.len_mult);
    memcpy(cvt.buf, data, len);
    cvt.len = (int)len;
    SDL_FreeWAV(data);
    if (SDL_ConvertAudio(&cvt) != 0) die("SDL_ConvertAudio");
    mx.sound = cvt.buf;
    mx.len = (Uint32)cvt.len_cvt;
    for (int c = 0; c < CHANNELS; c++) {
        mx.pos[c] = 0; /* as the face starts every channel */
        mx.volume[c] = 16 + 14 * c;
    }
    SDL_AudioSpec want, have;
    memset(&want, 0, sizeof want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    if (SDL_OpenAudio(&want, &have) < 0) die("SDL_OpenAudio");
    SDL_PauseAudio(0);
    int64_t deadline = bench_now() + 120000000000LL;
    while (mx.t1 == 0 && bench_now() < deadline) SDL_Delay(1);
    SDL_CloseAudio();
    if (mx.t1 == 0) {
        fprintf(stderr, "zuvi-bench-mixer: the callbacks did not arrive\n");
        return 1;
    }
    bench_report(out, "mixer.cycle", (double)(mx.t1 - mx.t0) / (double)mx.measured, "ns");
    free(cvt.buf);
    SDL_Quit();
    return 0;
}
