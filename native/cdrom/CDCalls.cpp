// Natives of sdl.cdrom.CDCalls: the CD face's reads, quiet on standard output.
#include "sdl_cdrom_CDCalls.h"

#include <SDL.h>

#include <algorithm>

#include "bridge/Lookup.h"
#include "bridge/Registry.h"

namespace {
constexpr int kHeadInts = 5;   // status, id, numtracks, cur_track, cur_frame
constexpr int kTrackInts = 4;  // id, type, length, offset
}  // namespace

// SDL_CDStatus, then the drive's record as SDL left it: the head, then the
// track table (as many tracks as the array holds). The number of tracks, or
// -1 for a handle that names no open drive (nothing is written then).
extern "C" JNIEXPORT jint JNICALL Java_sdl_cdrom_CDCalls_status(JNIEnv* env, jclass, jint handle, jintArray out) {
    if (out == nullptr) return -1;
    auto cd = lookup<SDL_CD>(handle);
    if (!cd) return -1;
    SDL_CD* d = cd.get();
    CDstatus status = SDL_CDStatus(d);
    jsize room = env->GetArrayLength(out);
    if (room < kHeadInts) return -1;
    int tracks = std::clamp(d->numtracks, 0, SDL_MAX_TRACKS);
    int fit = std::min(tracks, static_cast<int>((room - kHeadInts) / kTrackInts));
    jint head[kHeadInts] = {static_cast<jint>(status), d->id, tracks, d->cur_track, d->cur_frame};
    env->SetIntArrayRegion(out, 0, kHeadInts, head);
    for (int t = 0; t < fit && !env->ExceptionCheck(); t++) {
        const SDL_CDtrack& k = d->track[t];
        jint row[kTrackInts] = {k.id, k.type, static_cast<jint>(k.length), static_cast<jint>(k.offset)};
        env->SetIntArrayRegion(out, kHeadInts + t * kTrackInts, kTrackInts, row);
    }
    return tracks;
}
