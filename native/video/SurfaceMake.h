// Making surfaces, with the size limits SDL does not check, shared by the
// fixed natives of Video and the face's natives. Each maker returns nullptr
// with SDL's error text set (by SDL, or here for a refusal at the door).
#pragma once

#include <SDL.h>
#include <jni.h>

// SDL_SetError with the C library's formatting (SDL 1.2's own formatter
// knows no 64-bit conversions): the reason a refusal at the door gives.
void refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));

class VideoCall;

// True when video runs for this call (video is the caller's VideoCall); else
// false with the reason the face's natives give when they need video.
bool videoOrRefuse(const VideoCall& video);

// SDL_CreateRGBSurface, refusing negative sizes, depths outside 0..32, a row
// wider than SDL's 16-bit pitch and more pixel bytes than SDL's int counts.
SDL_Surface* makeRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 rmask, Uint32 gmask,
                            Uint32 bmask, Uint32 amask);

// SDL_CreateRGBSurfaceFrom over a malloc'd copy of the array (*buffer, which
// the caller's record then owns). Refuses (nullptr, *refused true, nothing
// allocated) an array or pitch that does not cover height rows of width
// pixels, and a pitch over 65535 (SDL keeps the pitch in 16 bits).
SDL_Surface* makeRGBSurfaceFrom(JNIEnv* env, jbyteArray pixels, int width, int height, int depth, int pitch,
                                Uint32 rmask, Uint32 gmask, Uint32 bmask, Uint32 amask, Uint8** buffer,
                                bool* refused);

// SDL_SetVideoMode after the video-mode steps, refusing the sizes SDL
// miscomputes (the open display stays), and the new display's record: its
// handle, made before another thread can stop video or change the mode
// again, so that the record is among those that forget the display then.
// When no mode opens: a record naming no surface if recordWhenRefused, else 0.
jint openVideoMode(int width, int height, int bpp, Uint32 flags, bool recordWhenRefused);

// Whether SDL_VideoInfo's vfmt may be read: a failed SDL_SetVideoMode can
// free the display's format on the way and leave vfmt pointing at it. True
// when vfmt is the open display's format, or is not the one a failed mode
// change left behind. Call with video running.
bool videoInfoFormatTrusted(const SDL_VideoInfo* info);
