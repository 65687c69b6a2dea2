/* The reference for the device face's differential tests: one scenario played through
 * SDL_mixer called from C, on whatever audio driver the environment names (the tests use the
 * disk driver, which writes every mixed byte to a file).
 *
 * usage: zuvi-mixer-reference RATE CHANNELS SAMPLES MIXCHANNELS COMMAND...
 * Each COMMAND is one argument of words, run while the device is paused:
 *   load NAME FILE           a sound (Mix_LoadWAV)
 *   music NAME FILE          music (Mix_LoadMUS)
 *   play NAME CH VOL LOOPS   on channel CH (-1: the first idle one) at VOL
 *   volume CH VOL
 *   pan CH LEFT RIGHT        CH -2: the post-mix
 *   position CH ANGLE DIST
 *   distance CH DIST
 *   reverse CH FLIP
 *   reserve N
 *   group FROM TO TAG
 *   groupplay TAG NAME VOL LOOPS  on an idle channel of the group
 *   playmusic NAME LOOPS VOL POSITION
 *   type NAME                prints the music's type
 * Then the device plays until no channel and no music plays, and closes. */
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#define MAX_NAMES 16

static char names[MAX_NAMES][32];
static Mix_Chunk *chunks[MAX_NAMES];
static Mix_Music *musics[MAX_NAMES];
static int count;
static int reserved;

static int find(const char *name) {
    for (int i = 0; i < count; i++)
        if (strcmp(names[i], name) == 0) return i;
    return -1;
}

static int add(const char *name) {
    if (count == MAX_NAMES) {
        fprintf(stderr, "too many names\n");
        exit(2);
    }
    snprintf(names[count], sizeof names[count], "%s", name);
    return count++;
}

static void fail(const char *what) {
    fprintf(stderr, "%s: %s\n", what, Mix_GetError());
    exit(1);
}

/* SDL_mixer 1.2.12 counts the plays after the first, but takes 1 for 0: music asked to play
 * twice is started again from the end-of-music hook. */
static Mix_Music *volatile replayOnce;
static void musicFinished(void) {
    Mix_Music *again = replayOnce;
    replayOnce = NULL;
    if (again != NULL) Mix_PlayMusic(again, 0);
}
static int musicTimes(int loops) { return loops < 0 ? -1 : loops == 1 ? 0 : loops; }

int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: zuvi-mixer-reference RATE CHANNELS SAMPLES MIXCHANNELS COMMAND...\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_AUDIO) < 0) fail("SDL_Init");
    Mix_Init(MIX_INIT_FLAC | MIX_INIT_MOD | MIX_INIT_MP3 | MIX_INIT_OGG);
    struct stat st;
    if (getenv("SDL_SOUNDFONTS") == NULL && stat("/usr/share/sounds/sf2/default-GM.sf2", &st) == 0)
        Mix_SetSoundFonts("/usr/share/sounds/sf2/default-GM.sf2");
    if (Mix_OpenAudio(atoi(argv[1]), AUDIO_S16SYS, atoi(argv[2]), atoi(argv[3])) < 0) fail("Mix_OpenAudio");
    SDL_PauseAudio(1);
    Mix_AllocateChannels(atoi(argv[4]));
    for (int a = 5; a < argc; a++) {
        char line[1024];
        snprintf(line, sizeof line, "%s", argv[a]);
        char *w[8] = {0};
        int n = 0;
        for (char *t = strtok(line, " "); t != NULL && n < 8; t = strtok(NULL, " ")) w[n++] = t;
        if (n == 0) continue;
        if (strcmp(w[0], "load") == 0) {
            int i = add(w[1]);
            chunks[i] = Mix_LoadWAV(w[2]);
            if (chunks[i] == NULL) fail(w[2]);
        } else if (strcmp(w[0], "music") == 0) {
            int i = add(w[1]);
            musics[i] = Mix_LoadMUS(w[2]);
            if (musics[i] == NULL) fail(w[2]);
        } else if (strcmp(w[0], "play") == 0) {
            int i = find(w[1]);
            int ch = atoi(w[2]);
            if (ch < 0) {
                for (int c = reserved; c < Mix_AllocateChannels(-1) && ch < 0; c++)
                    if (!Mix_Playing(c)) ch = c;
            }
            Mix_Volume(ch, atoi(w[3]));
            if (Mix_PlayChannel(ch, chunks[i], atoi(w[4])) < 0) fail("Mix_PlayChannel");
        } else if (strcmp(w[0], "volume") == 0) {
            Mix_Volume(atoi(w[1]), atoi(w[2]));
        } else if (strcmp(w[0], "pan") == 0) {
            if (!Mix_SetPanning(atoi(w[1]), (Uint8)atoi(w[2]), (Uint8)atoi(w[3]))) fail("Mix_SetPanning");
        } else if (strcmp(w[0], "position") == 0) {
            if (!Mix_SetPosition(atoi(w[1]), (Sint16)atoi(w[2]), (Uint8)atoi(w[3]))) fail("Mix_SetPosition");
        } else if (strcmp(w[0], "distance") == 0) {
            if (!Mix_SetDistance(atoi(w[1]), (Uint8)atoi(w[2]))) fail("Mix_SetDistance");
        } else if (strcmp(w[0], "reverse") == 0) {
            if (!Mix_SetReverseStereo(atoi(w[1]), atoi(w[2]))) fail("Mix_SetReverseStereo");
        } else if (strcmp(w[0], "reserve") == 0) {
            reserved = Mix_ReserveChannels(atoi(w[1]));
        } else if (strcmp(w[0], "group") == 0) {
            Mix_GroupChannels(atoi(w[1]), atoi(w[2]), atoi(w[3]));
        } else if (strcmp(w[0], "groupplay") == 0) {
            int ch = Mix_GroupAvailable(atoi(w[1]));
            Mix_Volume(ch, atoi(w[3]));
            if (Mix_PlayChannel(ch, chunks[find(w[2])], atoi(w[4])) < 0) fail("Mix_PlayChannel");
        } else if (strcmp(w[0], "playmusic") == 0) {
            int i = find(w[1]);
            Mix_VolumeMusic(atoi(w[3]));
            double pos = atof(w[4]);
            if (atoi(w[2]) == 1) replayOnce = musics[i];
            Mix_HookMusicFinished(musicFinished);
            int r = pos > 0 ? Mix_FadeInMusicPos(musics[i], musicTimes(atoi(w[2])), 0, pos)
                            : Mix_PlayMusic(musics[i], musicTimes(atoi(w[2])));
            if (r < 0) fail("Mix_PlayMusic");
        } else if (strcmp(w[0], "type") == 0) {
            printf("type %d\n", (int)Mix_GetMusicType(musics[find(w[1])]));
        } else {
            fprintf(stderr, "unknown command %s\n", w[0]);
            return 2;
        }
    }
    SDL_PauseAudio(0);
    Uint32 start = SDL_GetTicks();
    while ((Mix_Playing(-1) > 0 || Mix_PlayingMusic() || replayOnce != NULL) && SDL_GetTicks() - start < 60000)
        SDL_Delay(2);
    Mix_HaltMusic();
    for (int i = 0; i < count; i++) {
        if (musics[i] != NULL) Mix_FreeMusic(musics[i]);
    }
    Mix_CloseAudio();
    for (int i = 0; i < count; i++) {
        if (chunks[i] != NULL) Mix_FreeChunk(chunks[i]);
    }
    SDL_Quit();
    printf("done\n");
    return 0;
}
