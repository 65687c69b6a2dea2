// The binding between SDL's audio thread and the Java object that opened the
// device: the callback SDL calls, the target it calls into, and the handle
// of the device buffer that Java mixes into.
#pragma once

#include <SDL.h>
#include <jni.h>

#include <atomic>
#include <cstdint>

// The SDLAudio object whose audioCallBack is called (a global reference), and
// the method's ID; both null while no device of ours is open.
extern std::atomic<jobject> objCallback;
extern std::atomic<jmethodID> midCallback;

// SDL's callback: hands the device buffer to Java as a stream handle.
void AudioCallback(void* userdata, Uint8* stream, int len);

// Makes receiver the callback target of the device just opened (paused):
// registers the stream handle and resolves audioCallBack. Prints the two
// trace lines. Returns false when the method could not be resolved; the
// VM's error is then pending and callbacks will not enter Java.
bool bindAudioCallback(JNIEnv* env, jobject receiver);

// Forgets the callback target and revokes the stream handle. Call only once
// SDL's audio thread has ended.
void unbindAudioCallback(JNIEnv* env);

// Closes SDL's device (if one is open) and forgets the binding; refused
// inside the callback, where closing would wait for its own thread.
void closeAudioDevice(JNIEnv* env);

// Before audio stops: closes the device and forgets the binding.
void audioOnQuit();

// True on SDL's audio thread while it is in audioCallBack.
bool insideAudioCallback();
