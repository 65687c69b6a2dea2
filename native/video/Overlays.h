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

// Before video stops: frees every overlay the library made (handles first).
void freeAllOverlays();

// Before a new video mode: frees the overlays made for the display.
void freeDisplayOverlays();

