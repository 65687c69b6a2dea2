/*
 * Forwards Java's music calls to the mixer unchanged; a dead id comes back as -1 for type, false
 * for free.
 */
#include "sdl_audio_Music.h"

#include "audio/Mixer.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_audio_Music_nType(JNIEnv*, jclass, jint music) { return mixerMusicType(music); }

JNIEXPORT jboolean JNICALL Java_sdl_audio_Music_nFree(JNIEnv*, jclass, jint music) {
    return mixerFreeMusic(music);
}

JNIEXPORT jint JNICALL Java_sdl_audio_Music_nLiveCount(JNIEnv*, jclass) { return mixerLiveMusicCount(); }

}  // extern "C"
