// YUV overlays as handles: shared by SDLSurface (which creates them) and
// SDLOverlay (which uses and frees them).
#pragma once

#include <SDL.h>
#include <jni.h>

// SDLSurface.SDLCreateYUVOverlay: raises "Surface handle is NULL!" and
// returns -1 for a dead surface handle; returns 0 when SDL cannot create the
// overlay or video is down; else the overlay's handle. An overlay made for a
// surface other than the display dies with that surface's handle.
jint createOverlayHandle(JNIEnv* env, jint surface, jint width, jint height, jint format);

// The live overlay behind handle, or nullptr.
