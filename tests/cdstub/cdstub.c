/* Test-only stand-in for SDL's CD-ROM functions, preloaded into a child JVM
 * (LD_PRELOAD) where no drive exists. Every call is appended to the file
 * named by ZUVI_CDSTUB_LOG, one line each; results are scripted:
 *   ZUVI_CDSTUB_DRIVES  number of drives (default 1)
 *   ZUVI_CDSTUB_RESULT  result of play, play tracks, pause, resume, stop, eject (default 0)
 * A drive opened at index i has id 40+i, status stopped, 3 tracks (two of
 * sound, one of data; numbers 1 to 3, lengths 15000, 20000 and 30000 frames
 * from frame 150 on), track 1, frame 4500; each status call turns it to
 * playing and moves it on 75 frames.
 * A call on a closed drive is logged as "USED AFTER CLOSE". Never shipped. */
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define STANDIN_LOG_VARIABLE "ZUVI_CDSTUB_LOG"
#include "standins/StandInLog.h"

#define STUB_CLOSED 0x0dead

/* The id of a drive for the log, or a marker when it was closed. */
static int idOf(SDL_CD* cd) {
    if (cd == NULL) return -1;
    if (cd->status == (CDstatus)STUB_CLOSED) {
        logLine("USED AFTER CLOSE");
        return -2;
    }
    return cd->id;
}

int SDL_CDNumDrives(void) {
    logLine("numdrives");
    return envInt("ZUVI_CDSTUB_DRIVES", 1);
}

const char* SDL_CDName(int drive) {
    static char names[8][32];
    logLine("name %d", drive);
    if (drive < 0 || drive >= envInt("ZUVI_CDSTUB_DRIVES", 1) || drive >= 8) return NULL;
    snprintf(names[drive], sizeof names[drive], "/dev/stubcd%d", drive);
    return names[drive];
}

SDL_CD* SDL_CDOpen(int drive) {
    logLine("open %d", drive);
    if (drive < 0 || drive >= envInt("ZUVI_CDSTUB_DRIVES", 1)) return NULL;
    /* Closed drives are kept (not freed) so that a later use is seen. */
    SDL_CD* cd = (SDL_CD*)calloc(1, sizeof(SDL_CD));
    if (!cd) return NULL;
    cd->id = 40 + drive;
    cd->status = CD_STOPPED;
    cd->numtracks = 3;
    Uint32 offset = 150;
    for (int t = 0; t < 3; t++) {
        static const Uint32 lengths[3] = {15000, 20000, 30000};
        cd->track[t].id = (Uint8)(t + 1);
        cd->track[t].type = t == 2 ? SDL_DATA_TRACK : SDL_AUDIO_TRACK;
        cd->track[t].length = lengths[t];
        cd->track[t].offset = offset;
        offset += lengths[t];
    }
    cd->cur_track = 1;
    cd->cur_frame = 4500;
    return cd;
}

CDstatus SDL_CDStatus(SDL_CD* cd) {
    int id = idOf(cd);
    logLine("status %d", id);
    if (id < 0) return CD_ERROR;
    cd->status = CD_PLAYING;
    cd->cur_frame += 75;
    return cd->status;
}

int SDL_CDPlayTracks(SDL_CD* cd, int track, int frame, int ntracks, int nframes) {
    logLine("playtracks %d %d %d %d %d", idOf(cd), track, frame, ntracks, nframes);
    return envInt("ZUVI_CDSTUB_RESULT", 0);
}

int SDL_CDPlay(SDL_CD* cd, int start, int length) {
    logLine("play %d %d %d", idOf(cd), start, length);
    return envInt("ZUVI_CDSTUB_RESULT", 0);
}

int SDL_CDPause(SDL_CD* cd) {
    logLine("pause %d", idOf(cd));
    return envInt("ZUVI_CDSTUB_RESULT", 0);
}

int SDL_CDResume(SDL_CD* cd) {
    logLine("resume %d", idOf(cd));
    return envInt("ZUVI_CDSTUB_RESULT", 0);
}

int SDL_CDStop(SDL_CD* cd) {
    logLine("stop %d", idOf(cd));
    return envInt("ZUVI_CDSTUB_RESULT", 0);
}

int SDL_CDEject(SDL_CD* cd) {
    logLine("eject %d", idOf(cd));
    return envInt("ZUVI_CDSTUB_RESULT", 0);
}

void SDL_CDClose(SDL_CD* cd) {
    logLine("close %d", idOf(cd));
    if (cd) cd->status = (CDstatus)STUB_CLOSED;
}
