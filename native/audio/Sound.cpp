/*
 * Loads a sound file for Java in one call. The arguments are checked, the file is decoded and
 * converted to the requested format, and the samples are registered under the handle returned.
 * Failures return 0, and the length array is written only on success.
 */
#include "sdl_audio_Sound.h"

#include <SDL.h>

#include "audio/AudioError.h"
#include "audio/AudioFormats.h"
#include "audio/WavLoad.h"
#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"

extern "C" {

JNIEXPORT jint JNICALL Java_sdl_audio_Sound_loadConverted(JNIEnv* env, jclass, jstring file, jint rate,
                                                          jint format, jint channels, jintArray length) {
    if (length == nullptr || env->GetArrayLength(length) != 1) {
        throwRuntimeException(env, "Sound.loadConverted: the length array must hold 1 int");
        return 0;
    }
    if (!knownAudioFormat(format) || !knownChannelCount(channels) || rate <= 0 || rate > 1000000) {
        audioError("Cannot convert to %d Hz, format 0x%x, %d channels", rate, format & 0xffff, channels);
        return 0;
    }
    ScopedUtfChars name(env, file);
    if (name.c_str() == nullptr) {
        // A null name is either a null string, reported here, or a failed allocation, whose
        // OutOfMemoryError is already pending.
        if (!env->ExceptionCheck()) audioError("No file name");
        return 0;
    }
    SDL_AudioSpec target;
    memset(&target, 0, sizeof target);
    target.freq = rate;
    target.format = static_cast<Uint16>(format);
    target.channels = static_cast<Uint8>(channels);
    ConvertedWav wav;
    WavStage stage = loadConvertedSound(name.c_str(), target, &wav);
    // convertLoaded sets no SDL error for this stage, so SDL's text could be an older one.
    if (stage == WavStage::Memory) {
        audioError("Out of memory for the converted sound of %s", name.c_str());
        return 0;
    }
    if (stage != WavStage::Ok) {
        audioErrorFromSdl();
        return 0;
    }
    // Whole frames only: SDL_mixer refuses to play a sound that ends inside one.
    int frame = (target.format & 0xff) / 8 * target.channels;
    // For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so a len_cvt of 10003 becomes 10000.
    int bytes = wav.cvt.len_cvt - wav.cvt.len_cvt % (frame > 0 ? frame : 1);
    int32_t handle = registryAdd(KIND_SAMPLE_BUFFER, wav.buf.get(), static_cast<size_t>(bytes));
    if (handle == 0) {
        audioError("Too many objects");
        return 0;
    }
    // Given up only once registered: on the failure above, wav still owns the block and frees it.
    wav.buf.release();
    jint n = bytes;
    env->SetIntArrayRegion(length, 0, 1, &n);
    return handle;
}

}  // extern "C"
