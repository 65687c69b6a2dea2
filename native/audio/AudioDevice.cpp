/*
 * Native methods behind a Java audio device object: they check or convert JNI arguments and hand
 * the work to the mixer functions, holding no state of their own. An open yields a nonzero id,
 * which the playing, music, channel, group and close calls take to name the device. Failures come
 * back as return values, with the reason as text fetched separately; a granted array of the wrong
 * shape throws instead. Calls that need Java arrays, strings or objects also use the JNIEnv, while
 * the others just forward numbers.
 */
#include "sdl_audio_AudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "audio/AudioCallback.h"
#include "audio/AudioError.h"
#include "audio/AudioFormats.h"
#include "audio/AudioThread.h"
#include "audio/Mixer.h"
#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"

namespace {

// The codes of AudioDevice's MUSIC_* constants.
enum MusicCode { kMusicHalt, kMusicFadeOut, kMusicPause, kMusicResume, kMusicRewind, kMusicVolume, kMusicPlaying };

}  // namespace

extern "C" {

// Returns the device id, or 0 on failure. The granted array is checked before anything is opened,
// because a failed copy into it afterwards would leave an open device whose caller got an
// exception and no id.
JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nOpen(JNIEnv* env, jclass, jint rate, jint format, jint channels,
                                                        jint samples, jint mixChannels, jintArray granted) {
    if (granted == nullptr || env->GetArrayLength(granted) != 6) {
        throwRuntimeException(env, "AudioDevice.open: the granted array must hold 6 ints");
        return 0;
    }
    // These checks run on the full jint values, before the casts to SDL's narrower fields below.
    // samples is a Uint16 in SDL_AudioSpec: 65536 would be cut to 0, so 65535 is the largest
    // accepted.
    if (rate <= 0 || !knownAudioFormat(format) || !knownChannelCount(channels) || samples <= 0 ||
        samples > 65535) {
        // The mask keeps the 16 bits an SDL format has: a sign-extended -32752 prints as 0x8010,
        // not 0xffff8010.
        audioError("SDL cannot open %d Hz, format 0x%x, %d channels, %d samples", rate, format & 0xffff,
                   channels, samples);
        return 0;
    }
    SDL_AudioSpec want;
    // Zeroing leaves the callback, userdata and other fields not set here null or 0 instead of
    // stack leftovers.
    memset(&want, 0, sizeof want);
    want.freq = rate;
    want.format = static_cast<Uint16>(format);
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(samples);
    SDL_AudioSpec got;
    memset(&got, 0, sizeof got);
    int32_t id = mixerOpen(want, mixChannels, &got);
    if (id == 0) return 0;
    // The order is a contract with the Java side, which gets plain ints. got may differ from want,
    // so Java must work from these values. size is in bytes: 1024 sample frames of 16-bit stereo
    // make 1024 * 2 * 2 = 4096.
    jint v[6] = {got.freq, got.format, got.channels, got.silence, got.samples, static_cast<jint>(got.size)};
    env->SetIntArrayRegion(granted, 0, 6, v);
    return id;
}

// Returns 1 or 0 from the mixer's close, and -2 inside the audio callback, where closing would
// wait for the very thread it runs on.
JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nClose(JNIEnv* env, jclass, jint id) {
    if (insideAudioCallback()) return -2;
    return mixerClose(env, id) ? 1 : 0;
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nPlay(JNIEnv*, jclass, jint id, jint channel, jint sound,
                                                        jint volume, jint loops, jint fadeInMs, jint stopAfterMs) {
    return mixerPlaySound(id, channel, sound, volume, loops, fadeInMs, stopAfterMs);
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nLoadMusic(JNIEnv* env, jclass, jint id, jstring file) {
    ScopedUtfChars name(env, file);
    if (name.c_str() == nullptr) {
        // With an exception already pending, Java learns the cause from that; the error text is
        // set only when nothing else would explain the 0.
        if (!env->ExceptionCheck()) audioError("No file name");
        return 0;
    }
    return mixerLoadMusic(id, name.c_str());
}

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nPlayMusic(JNIEnv*, jclass, jint id, jint music, jint loops,
                                                                 jint fadeInMs, jdouble position) {
    return mixerPlayMusic(id, music, loops, fadeInMs, position);
}

// value matters only for fade-out and volume. Pause and resume share one mixer call, told apart by
// its flag. kMusicPlaying is a query only, so here it falls to the default and fails.
JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nMusicControl(JNIEnv*, jclass, jint id, jint what,
                                                                    jint value) {
    switch (what) {
        case kMusicHalt: return mixerHaltMusic(id);
        case kMusicFadeOut: return mixerFadeOutMusic(id, value);
        case kMusicPause: return mixerPauseMusic(id, true);
        case kMusicResume: return mixerPauseMusic(id, false);
        case kMusicRewind: return mixerRewindMusic(id);
        case kMusicVolume: return mixerSetMusicVolume(id, value);
        default: audioError("No music control %d", what); return false;
    }
}

// Shares its codes with nMusicControl: kMusicVolume sets there and reads here. An unknown code
// gives -1.
JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nMusicQuery(JNIEnv*, jclass, jint id, jint what) {
    switch (what) {
        case kMusicVolume: return mixerMusicVolume(id);
        case kMusicPlaying: return mixerMusicPlaying(id);
        default: audioError("No music query %d", what); return -1;
    }
}

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nSetMusicPosition(JNIEnv*, jclass, jint id,
                                                                        jdouble position) {
    return mixerSetMusicPosition(id, position);
}

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nStop(JNIEnv*, jclass, jint id, jint channel) {
    return mixerStop(id, channel);
}

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nPause(JNIEnv*, jclass, jint id, jint channel,
                                                             jboolean pause) {
    return mixerPauseChannel(id, channel, pause);
}

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nPauseDevice(JNIEnv*, jclass, jint id, jboolean pause) {
    return mixerPauseDevice(id, pause);
}

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nSetVolume(JNIEnv*, jclass, jint id, jint channel,
                                                                 jint volume) {
    return mixerSetVolume(id, channel, volume);
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nVolume(JNIEnv*, jclass, jint id, jint channel) {
    return mixerVolume(id, channel);
}

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nFadeOut(JNIEnv*, jclass, jint id, jint channel, jint ms) {
    return mixerFadeOut(id, channel, ms);
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nIsPlaying(JNIEnv*, jclass, jint id, jint channel) {
    return mixerIsPlaying(id, channel);
}

JNIEXPORT jlong JNICALL Java_sdl_audio_AudioDevice_nBuffersMixed(JNIEnv*, jclass, jint id) {
    return mixerBuffersMixed(id);
}

// bridge and buffer arrive as local references, which end with this native call; keeping either
// for the audio thread takes a global reference.
JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nSetSynth(JNIEnv* env, jclass, jint id, jobject bridge,
                                                                jbyteArray buffer) {
    return mixerSetSynth(env, id, bridge, buffer);
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nReserve(JNIEnv*, jclass, jint id, jint count) {
    return mixerReserveChannels(id, count);
}

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nGroup(JNIEnv*, jclass, jint id, jint from, jint to,
                                                             jint tag) {
    return mixerGroupChannels(id, from, to, tag);
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nGroupQuery(JNIEnv*, jclass, jint id, jint tag, jint what) {
    return mixerGroupQuery(id, tag, what);
}

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nGroupStop(JNIEnv*, jclass, jint id, jint tag, jint ms) {
    return mixerGroupStop(id, tag, ms);
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nPlayInGroup(JNIEnv*, jclass, jint id, jint tag,
                                                               jboolean takeOldest, jint sound, jint volume,
                                                               jint loops, jint fadeInMs, jint stopAfterMs) {
    return mixerPlayInGroup(id, tag, takeOldest, sound, volume, loops, fadeInMs, stopAfterMs);
}

// what, a and b go on uninterpreted, so unlike nMusicControl no unknown code is caught here.
JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nPlace(JNIEnv*, jclass, jint id, jint channel, jint what,
                                                             jint a, jint b) {
    return mixerPlace(id, channel, what, a, b);
}

// Returns how many entries were written, or -1 with the array untouched for a null array or a
// failed drain.
JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nDrainFinished(JNIEnv* env, jclass, jint id, jintArray out) {
    if (out == nullptr) return -1;
    jsize max = env->GetArrayLength(out);
    int buf[256];
    // buf bounds one call, so a longer array is treated as 256 ints and the lost count then lands
    // at index 255.
    if (max > 256) max = 256;
    int lost = 0;
    // One slot is held back for the lost count. With 9 ints at most 8 entries are taken; if 3
    // come, they fill slots 0 to 2, slot 8 gets the count and slots 3 to 7 keep their old
    // contents.
    int n = mixerDrainFinished(id, buf, max > 1 ? max - 1 : 0, &lost);
    if (n < 0) return -1;
    // The last slot says how many were lost to a full queue.
    jint tail = lost;
    env->SetIntArrayRegion(out, 0, n, reinterpret_cast<const jint*>(buf));
    if (max > 0) env->SetIntArrayRegion(out, max - 1, 1, &tail);
    return n;
}

// Hands over raw bytes without the terminator, since NewStringUTF would require modified UTF-8.
// Returns null, with the VM's error pending, if the array cannot be allocated.
JNIEXPORT jbyteArray JNICALL Java_sdl_audio_AudioDevice_nLastError(JNIEnv* env, jclass) {
    const char* reason = audioLastError();
    jsize n = static_cast<jsize>(strlen(reason));
    jbyteArray a = env->NewByteArray(n);
    if (a != nullptr) env->SetByteArrayRegion(a, 0, n, reinterpret_cast<const jbyte*>(reason));
    return a;
}

}  // extern "C"
