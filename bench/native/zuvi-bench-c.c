/* The native limit: the work of each benchmarked Zuvi path, done by C code
 * linked to SDL directly. Usage:
 *   zuvi-bench-c video|audio|load|scene --out FILE [--fixtures DIR] [--frames N]
 * Each case appends "NAME VALUE UNIT" to FILE. Trace lines that the binding
 * prints on a path are printed here too (the runner sends stdout to /dev/null). */
#include <SDL.h>
#include <string.h>
#include <SDL_image.h>
#include <pthread.h>

#include "benchutil.h"

/* Set by main before a case runs. Results get a stream of their own because stdout carries the
   trace text. */
static FILE *out;
static const char *fixtures = ".";
/* Empty or "none" makes bench_video leave out the text cases; bench_scene hands it to
   scene_text_init as it is. */
static const char *font_path = "";

/* The scene's line of text: the library's font engine when it is built in,
 * else one glyph cell per character (scene-text-*.c*). */
void scene_text_init(const char *fixtures_dir, const char *font);
void scene_text_draw(SDL_Surface *target, int x, int y, const char *text);
int scene_text_width(const char *text); /* -1 without the engine */
/* Counts timed frames only; bench_scene draws 60 more before its clock starts. */
static int scene_frames = 2000;

/* Ends the process with status 1, so callers go on without a failure branch; wrong usage ends with
   2 instead. */
static void die(const char *what) {
    fprintf(stderr, "zuvi-bench-c: %s: %s\n", what, SDL_GetError());
    exit(1);
}

/* ---- video -------------------------------------------------------------- */

struct blit_ctx {
    /* Borrowed: bench_video swaps and frees src between cases, and dst is SDL's own screen. The
       fill, clear and text loops read only dst. */
    SDL_Surface *src, *dst;
    int w, h;
};

static void run_blit(void *p, long n) {
    struct blit_ctx *c = p;
    for (long i = 0; i < n; i++) {
        /* Both rectangles are rebuilt on each pass because SDL writes the clipped result back into
           the destination one. */
        SDL_Rect s = {0, 0, (Uint16)c->w, (Uint16)c->h};
        /* Spreads the blits without clipping: x stays below 600 and y below 440, so a 32 x 32
           sprite ends by 631 and 471 on a 640 x 480 screen. Pass 17 gives x = 629 % 600 = 29 and y
           = 391. */
        SDL_Rect d = {(Sint16)((i * 37) % 600), (Sint16)((i * 23) % 440), (Uint16)c->w, (Uint16)c->h};
        int r = SDL_UpperBlit(c->src, &s, c->dst, &d);
        BENCH_KEEP(r);
    }
}

static void run_fill(void *p, long n) {
    struct blit_ctx *c = p;
    for (long i = 0; i < n; i++) {
        SDL_Rect d = {(Sint16)((i * 37) % 600), (Sint16)((i * 23) % 440), 32, 32};
        /* The pass number serves as the colour, so successive fills write different values. */
        int r = SDL_FillRect(c->dst, &d, (Uint32)i);
        BENCH_KEEP(r);
    }
}

/* The clear of a whole 640 x 480 frame, as every scene starts. */
static void run_clear(void *p, long n) {
    struct blit_ctx *c = p;
    for (long i = 0; i < n; i++) {
        SDL_Rect d = {0, 0, 640, 480};
        int r = SDL_FillRect(c->dst, &d, (Uint32)i);
        BENCH_KEEP(r);
    }
}

static const char bench_text[] = "Zuvi draws 20 chars!";

static void run_put_string(void *p, long n) {
    struct blit_ctx *c = p;
    /* Starts x below 560 and y from 20 to 459. Drawing returns nothing, so there is no result to
       keep. */
    for (long i = 0; i < n; i++) scene_text_draw(c->dst, (int)((i * 37) % 560), (int)(20 + (i * 23) % 440), bench_text);
}

static void run_text_width(void *p, long n) {
    (void)p;
    long s = 0;
    for (long i = 0; i < n; i++) s += scene_text_width(bench_text);
    /* Keeping the sum once after the loop is enough to make every width count as used. */
    BENCH_KEEP(s);
}

static void run_events(void *p, long n) {
    (void)p;
    SDL_Event push, poll;
    memset(&push, 0, sizeof push);
    push.type = SDL_USEREVENT;
    for (long i = 0; i < n; i++) {
        /* SDL copies the event into its queue, so one filled-in struct serves all passes. Each
           push is followed by a poll, which stops the queue from growing. */
        SDL_PushEvent(&push);
        /* the binding's poll prints these two trace lines on every call */
        printf("--JNI-- inside SDLPollEvent");
        printf("--JNI-- inside SDLPollEvent event is NOT null");
        /* Cleared so that a poll that finds nothing cannot leave the previous pass's type behind. */
        poll.type = 0;
        SDL_PollEvent(&poll);
        int t = poll.type;
        BENCH_KEEP(t);
    }
}

/* The same queue round trip without trace text: the reference of the event
 * face, which prints nothing. */
static void run_events_quiet(void *p, long n) {
    (void)p;
    SDL_Event push, poll;
    memset(&push, 0, sizeof push);
    push.type = SDL_USEREVENT;
    for (long i = 0; i < n; i++) {
        SDL_PushEvent(&push);
        poll.type = 0;
        SDL_PollEvent(&poll);
        int t = poll.type;
        BENCH_KEEP(t);
    }
}

struct copy_ctx {
    void *a, *b;
    size_t bytes;
};

static void run_memcpy(void *p, long n) {
    struct copy_ctx *c = p;
    for (long i = 0; i < n; i++) {
        memcpy(c->a, c->b, c->bytes);
        /* Handing over the pointer with a memory clobber makes the compiler assume the buffer is
           read, so repeated identical copies are not merged or dropped. */
        BENCH_KEEP(c->a);
    }
}

/* The 32 x 32 sprite every blit case uses: a frame of the key colour around a
 * filled square, in the display's format (with an alpha channel if asked). */
static SDL_Surface *make_sprite(SDL_Surface *screen, int alpha) {
    SDL_PixelFormat *f = screen->format;
    /* Taking the screen's masks lets the blits copy pixels without converting the layout. */
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 32, f->Rmask, f->Gmask, f->Bmask,
                                          alpha ? 0xff000000u : 0);
    if (s == NULL) die("SDL_CreateRGBSurface");
    /* No colour key is set here; until the caller sets one, the frame is copied like any other
       pixel. With alpha, the top byte is 0x40 (64) in the frame and 0xc0 (192) inside, so both
       areas need real blending. */
    SDL_FillRect(s, NULL, alpha ? 0x40ff00ffu : 0x00ff00ffu);
    /* Covers 24 * 24 = 576 of the 1024 pixels, which leaves 448 for a keyed blit to skip. */
    SDL_Rect inner = {4, 4, 24, 24};
    SDL_FillRect(s, &inner, alpha ? 0xc03080c0u : 0x003080c0u);
    /* The caller owns the surface and must free it. */
    return s;
}

/* A round 32 x 32 sprite: a disc of radius 15 in the key colour's square,
 * so that the rows' opaque runs differ in length and the corners are clear. */
static SDL_Surface *make_round_sprite(SDL_Surface *screen) {
    SDL_Surface *s = make_sprite(screen, 0);
    SDL_FillRect(s, NULL, 0x00ff00ffu);
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 32; x++) {
            /* Doubled coordinates put the centre between pixels 15 and 16 without fractions, and
               the radius of 15 becomes 30. Row 15 has dy = -1, so dx may reach 29 either way and x
               runs from 1 to 30; row 0 has dy = -31 and gets no pixel. */
            int dx = 2 * x - 31, dy = 2 * y - 31;
            if (dx * dx + dy * dy <= 30 * 30) {
                /* Varies the colour across the disc. The largest sum, 124 + 31 = 155, carries at
                   most one into the green byte, so no disc pixel can equal the key. */
                Uint32 v = 0x00306090u + (Uint32)(x * 4 + y);
                /* The pitch is in bytes and may exceed the row's width. These direct writes must
                   come before the caller asks for RLE, since an RLE surface has to be locked for
                   pixel access. */
                memcpy((Uint8 *)s->pixels + y * s->pitch + x * 4, &v, 4);
            }
        }
    }
    return s;
}

static void bench_video(void) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) die("SDL_Init");
    SDL_Surface *screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    if (screen == NULL) die("SDL_SetVideoMode");
    struct blit_ctx c = {make_sprite(screen, 0), screen, 32, 32};

    bench_report(out, "blit.opaque", bench_measure(run_blit, &c), "ns");
    /* With a single pixel to copy, the time is nearly all call overhead. */
    c.w = c.h = 1;
    bench_report(out, "blit.1x1", bench_measure(run_blit, &c), "ns");
    c.w = c.h = 32;
    SDL_SetColorKey(c.src, SDL_SRCCOLORKEY, 0x00ff00ff);
    bench_report(out, "blit.colorkey", bench_measure(run_blit, &c), "ns");
    /* SDL encodes the runs at the first blit after this change. That blit falls in bench_measure's
       calibration, so the encoding stays out of the samples. */
    SDL_SetColorKey(c.src, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x00ff00ff);
    bench_report(out, "blit.colorkey_rle", bench_measure(run_blit, &c), "ns");
    SDL_FreeSurface(c.src);
    c.src = make_round_sprite(screen);
    SDL_SetColorKey(c.src, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x00ff00ff);
    bench_report(out, "blit.colorkey_rle_round", bench_measure(run_blit, &c), "ns");
    SDL_FreeSurface(c.src);
    c.src = make_sprite(screen, 1);
    /* The sprite has an alpha channel, so its per-pixel values drive the blend and the 255 has no
       effect. */
    SDL_SetAlpha(c.src, SDL_SRCALPHA, 255);
    bench_report(out, "blit.alpha", bench_measure(run_blit, &c), "ns");
    /* The remaining cases that take c use only its dst, so src needs no replacement. */
    SDL_FreeSurface(c.src);
    bench_report(out, "fill.32", bench_measure(run_fill, &c), "ns");
    bench_report(out, "fill.frame", bench_measure(run_clear, &c), "ns");
    bench_report(out, "events.push_poll_type", bench_measure(run_events, NULL), "ns");
    bench_report(out, "events.push_poll_quiet", bench_measure(run_events_quiet, NULL), "ns");

    /* The font engine called directly, when it is built in and a font is given. */
    if (scene_text_width("") == 0 && font_path[0] != 0 && strcmp(font_path, "none") != 0) {
        /* The glyph-cell version reports -1 for any text and so never gets here. */
        scene_text_init(fixtures, font_path);
        bench_report(out, "text.putString", bench_measure(run_put_string, &c), "ns");
        bench_report(out, "text.TextWidth", bench_measure(run_text_width, NULL), "ns");
    }

    struct copy_ctx cc = {malloc(640 * 480 * 4), malloc(640 * 480 * 4), 640 * 480 * 4};
    /* Writing both buffers first gives them real pages, so the timed copies do not pay for page
       faults. */
    memset(cc.a, 1, cc.bytes);
    memset(cc.b, 2, cc.bytes);
    bench_report(out, "memcpy.frame", bench_measure(run_memcpy, &cc), "ns");
    free(cc.a);
    free(cc.b);
    SDL_Quit();
}

/* ---- audio: one device callback that mixes one buffer -------------------- */

static long AUDIO_WARMUP = 300, AUDIO_MEASURED = 3000;

/* Shared by bench_audio and SDL's audio thread. It starts zeroed, and a cpu1 still at 0 later
   means that the last measured callback never came. */
static struct {
    Uint8 *samples;
    long calls;
    int64_t cpu0, cpu1, mix_ns;
    SDL_mutex *lock;
    SDL_cond *done;
} au;

static int64_t thread_cpu_ns(void) {
    struct timespec ts;
    /* Reads the calling thread's own clock, so both readings must be taken inside the callback to
       describe the audio thread. */
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (int64_t)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void audio_callback(void *userdata, Uint8 *stream, int len) {
    (void)userdata;
    /* Counts from 0. With 300 warm-up and 3000 measured calls, cpu0 is read at call 300, mixing is
       summed over calls 300 to 3299, and cpu1 is read at call 3300, exactly 3000 cycles later. */
    long k = au.calls++;
    if (k == AUDIO_WARMUP) au.cpu0 = thread_cpu_ns();
    int64_t t0 = bench_now();
    SDL_MixAudio(stream, au.samples, (Uint32)len, SDL_MIX_MAXVOLUME);
    if (k >= AUDIO_WARMUP && k < AUDIO_WARMUP + AUDIO_MEASURED) au.mix_ns += bench_now() - t0;
    if (k == AUDIO_WARMUP + AUDIO_MEASURED) {
        au.cpu1 = thread_cpu_ns();
        SDL_LockMutex(au.lock);
        SDL_CondSignal(au.done);
        SDL_UnlockMutex(au.lock);
    }
}

static void bench_audio(void) {
    if (getenv("ZUVI_BENCH_QUICK") != NULL) {
        AUDIO_WARMUP = 5;
        AUDIO_MEASURED = 20;
    }
    if (SDL_Init(SDL_INIT_AUDIO) < 0) die("SDL_Init");
    SDL_AudioSpec want, have;
    memset(&want, 0, sizeof want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audio_callback;
    au.samples = calloc(1, 1 << 16);
    /* A sawtooth from -15000 to 14700 in steps of 300, repeating every 100 values; i = 150 gives
       50 * 300 - 15000 = 0. */
    for (int i = 0; i < (1 << 15); i++) ((Sint16 *)au.samples)[i] = (Sint16)((i % 100) * 300 - 15000);
    au.lock = SDL_CreateMutex();
    au.done = SDL_CreateCond();
    if (SDL_OpenAudio(&want, &have) < 0) die("SDL_OpenAudio");
    /* Held from before playback starts until the wait releases it. The callback needs the same
       lock to signal, so its signal cannot slip by before the wait begins. */
    SDL_LockMutex(au.lock);
    SDL_PauseAudio(0);
    /* Gives up after 60 seconds. The result is not looked at, because cpu1 tells below whether the
       run was completed. */
    SDL_CondWaitTimeout(au.done, au.lock, 60000);
    SDL_UnlockMutex(au.lock);
    SDL_PauseAudio(1);
    /* Closing waits for the audio thread to end, so the totals can be read afterwards without the
       lock. */
    SDL_CloseAudio();
    if (au.cpu1 == 0) {
        fprintf(stderr, "zuvi-bench-c: audio callbacks did not arrive\n");
        exit(1);
    }
    /* CPU time of SDL's audio thread per device cycle, and of the mixing alone */
    bench_report(out, "audio.callback", (double)(au.cpu1 - au.cpu0) / AUDIO_MEASURED, "ns");
    bench_report(out, "audio.mix", (double)au.mix_ns / AUDIO_MEASURED, "ns");
    SDL_Quit();
}

/* ---- loading ------------------------------------------------------------ */

static char wav_path[4096], png_path[4096];

/* The binding's steps: load, build the conversion, copy into a buffer of
 * len * len_mult bytes, convert. Target: 44100 Hz, signed 16-bit, stereo. */
static void run_wav(void *p, long n) {
    (void)p;
    for (long i = 0; i < n; i++) {
        SDL_AudioSpec spec;
        Uint8 *data;
        Uint32 len;
        /* The 1 makes SDL close the file stream itself, on failure too. */
        if (SDL_LoadWAV_RW(SDL_RWFromFile(wav_path, "rb"), 1, &spec, &data, &len) == NULL)
            die("SDL_LoadWAV_RW");
        SDL_AudioCVT *cvt = calloc(1, sizeof *cvt);
        /* Only a negative result is an error; 0 means that the sound already has the target
           format. */
        if (SDL_BuildAudioCVT(cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, 44100) < 0)
            die("SDL_BuildAudioCVT");
        /* Conversion works in place and may grow the data on the way, so the buffer is sized by
           len_mult, not by the final length. */
        cvt->buf = malloc((size_t)len * (size_t)cvt->len_mult);
        cvt->len = (int)len;
        memcpy(cvt->buf, data, len);
        SDL_FreeWAV(data);
        if (SDL_ConvertAudio(cvt) != 0) die("SDL_ConvertAudio");
        BENCH_KEEP(cvt->len_cvt);
        free(cvt->buf);
        free(cvt);
    }
}

static void run_png(void *p, long n) {
    (void)p;
    for (long i = 0; i < n; i++) {
        SDL_Surface *s = IMG_Load(png_path);
        if (s == NULL) die("IMG_Load");
        printf("--JNI-- SDLImage:createFromFile Surface created \n");
        SDL_FreeSurface(s);
    }
}

static void bench_load(void) {
    if (SDL_Init(SDL_INIT_AUDIO) < 0) die("SDL_Init");
    /* Paths are built once here, which keeps the formatting out of the timed loops. */
    snprintf(wav_path, sizeof wav_path, "%s/tone-10s.wav", fixtures);
    snprintf(png_path, sizeof png_path, "%s/noise-1024.png", fixtures);
    bench_report(out, "load.wav10s", bench_measure(run_wav, NULL), "ns");
    bench_report(out, "load.png1024", bench_measure(run_png, NULL), "ns");
    SDL_Quit();
}

/* ---- the sprite scene --------------------------------------------------- */


static void bench_scene(void) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) die("SDL_Init");
    SDL_Surface *screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    if (screen == NULL) die("SDL_SetVideoMode");
    char path[4096];
    snprintf(path, sizeof path, "%s/sprite.bmp", fixtures);
    SDL_Surface *raw = SDL_LoadBMP(path);
    if (raw == NULL) die("SDL_LoadBMP");
    SDL_Surface *sprite = SDL_DisplayFormat(raw);
    SDL_FreeSurface(raw);
    /* The key is mapped in the converted sprite's format, so this must follow SDL_DisplayFormat. */
    SDL_SetColorKey(sprite, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(sprite->format, 255, 0, 255));
    /* Needs the video mode set above: the glyph-cell version converts its strip to the display
       format. */
    scene_text_init(fixtures, font_path);
    Uint32 bg = SDL_MapRGB(screen->format, 16, 24, 48);

    int64_t t0 = 0;
    int warm = 60;
    for (int frame = 0; frame < warm + scene_frames; frame++) {
        /* Starting the clock after the warm-up frames leaves one-time work, such as the sprite's
           RLE encoding, out of the rate. */
        if (frame == warm) t0 = bench_now();
        SDL_FillRect(screen, NULL, bg);
        for (int k = 0; k < 500; k++) {
            /* Moves each sprite 3 right and 2 down per frame, wrapping so that it stays wholly on
               screen (607 + 32 = 639, 447 + 32 = 479). For k = 10 in frame 100, x = 830 % 608 =
               222 and y = 1170 % 448 = 274. */
            SDL_Rect d = {(Sint16)((k * 53 + frame * 3) % 608), (Sint16)((k * 97 + frame * 2) % 448), 32, 32};
            SDL_BlitSurface(sprite, NULL, screen, &d);
        }
        scene_text_draw(screen, 10, 10, bench_text);
        SDL_Flip(screen);
    }
    double secs = (double)(bench_now() - t0) / 1e9;
    bench_report(out, "scene.fps", scene_frames / secs, "fps");
    SDL_FreeSurface(sprite);
    SDL_Quit();
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: zuvi-bench-c video|audio|load|scene --out FILE [--fixtures DIR]\n");
        return 2;
    }
    const char *out_path = "-";
    /* Options are read in pairs: an unknown name is skipped with its value, and a last name
       without a value is ignored. */
    for (int i = 2; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--out") == 0) out_path = argv[i + 1];
        else if (strcmp(argv[i], "--fixtures") == 0) fixtures = argv[i + 1];
        else if (strcmp(argv[i], "--frames") == 0) scene_frames = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--font") == 0) font_path = argv[i + 1];
    }
    out = bench_open_out(out_path);
    if (strcmp(argv[1], "video") == 0) bench_video();
    else if (strcmp(argv[1], "audio") == 0) bench_audio();
    else if (strcmp(argv[1], "load") == 0) bench_load();
    else if (strcmp(argv[1], "scene") == 0) bench_scene();
    else {
        fprintf(stderr, "zuvi-bench-c: unknown case %s\n", argv[1]);
        return 2;
    }
    return 0;
}
