/*
 * Turns Java calls into mixer calls on a device named by an integer id: arguments are checked or
 * converted here and the mixer does the work. nOpen yields the id that the natives after it take,
 * except nLastError. Failure shows in the return value, such as 0 from nOpen or -1 from
 * nPlayMusic. The reason is kept per thread, so nLastError has to run on the thread whose call
 * failed.
 */
#include "sdl_audio_AudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "audio/AudioCallback.h"
#include "audio/AudioError.h"
#include "audio/AudioFormats.h"
#include "audio/Mixer.h"
#include "audio/Music.h"
#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nOpen(JNIEnv* env, jclass, jint rate, jint format, jint channels,
                                                        jint samples, jint mixChannels, jintArray granted) {
    // Checked before the device opens: with a shorter array SetIntArrayRegion would throw after
    // the open, and the caller would never receive the id it needs to close the device.
    if (granted == nullptr || env->GetArrayLength(granted) != 6) {
        throwRuntimeException(env, "AudioDevice.open: the granted array must hold 6 ints");
        return 0;
    }
    // Runs before the narrowing casts below: 65536 samples would become 0 as a Uint16, which asks
    // SDL for its default instead of failing.
    if (rate <= 0 || !knownAudioFormat(format) || !knownChannelCount(channels) || samples <= 0 ||
        samples > 65535) {
        audioError("SDL cannot open %d Hz, format 0x%x, %d channels, %d samples", rate, format & 0xffff,
                   channels, samples);
        return 0;
    }
    SDL_AudioSpec want;
    memset(&want, 0, sizeof want);
    want.freq = rate;
    want.format = static_cast<Uint16>(format);
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(samples);
    SDL_AudioSpec got;
    memset(&got, 0, sizeof got);
    int32_t id = mixerOpen(want, mixChannels, &got);
    if (id == 0) return 0;
    jint v[6] = {got.freq, got.format, got.channels, got.silence, got.samples, static_cast<jint>(got.size)};
    env->SetIntArrayRegion(granted, 0, 6, v);
    return id;
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nClose(JNIEnv* env, jclass, jint id) {
    // -2 sets this refusal apart from 0, a close the mixer did not carry out. Closing here would
    // make the audio thread wait for its own end.
    if (insideAudioCallback()) return -2;
    return mixerClose(env, id) ? 1 : 0;
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nPlay(JNIEnv*, jclass, jint id, jint channel, jint sound,
                                                        jint volume, jint loops) {
    return mixerPlaySound(id, channel, sound, volume, loops);
}

JNIEXPORT jint JNICALL Java_sdl_audio_AudioDevice_nPlayMusic(JNIEnv* env, jclass, jint id, jint channel,
                                                             jstring file, jint volume, jint loops) {
    if (insideAudioCallback()) {
        audioError("Music cannot start inside the audio callback");
        return -1;
    }
    SDL_AudioSpec spec;
    // The music is opened for this device's format, so a failed lookup ends the call before the
    // file is touched.
    if (!mixerSpec(id, &spec)) return -1;
    ScopedUtfChars name(env, file);
    if (name.c_str() == nullptr) {
        // A pending Java exception is itself the report; a reason is recorded only when there is
        // none.
        if (!env->ExceptionCheck()) audioError("No file name");
        return -1;
    }
    // Only whether loops is nonzero is passed on, so 1, 5 and -1 act alike.
    Music* music = musicOpen(name.c_str(), spec, loops != 0);
    if (music == nullptr) {
        // Copied at once, since SDL's text is shared by all Java threads and another failure could
        // replace it.
        audioErrorFromSdl();
        return -1;
    }
    return mixerPlayMusic(id, channel, music, volume);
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

JNIEXPORT jboolean JNICALL Java_sdl_audio_AudioDevice_nSetSynth(JNIEnv* env, jclass, jint id, jobject bridge,
                                                                jbyteArray buffer) {
    return mixerSetSynth(env, id, bridge, buffer);
}

// Hands over raw bytes without the terminator, because NewStringUTF would require valid modified
// UTF-8. No reason gives an empty array; null means the allocation failed, with its exception
// pending. Reading does not clear the reason.
JNIEXPORT jbyteArray JNICALL Java_sdl_audio_AudioDevice_nLastError(JNIEnv* env, jclass) {
    const char* reason = audioLastError();
    jsize n = static_cast<jsize>(strlen(reason));
    jbyteArray a = env->NewByteArray(n);
    if (a != nullptr) env->SetByteArrayRegion(a, 0, n, reinterpret_cast<const jbyte*>(reason));
    return a;
}

}  // extern "C"
