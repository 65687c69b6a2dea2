// Cursors as handles: shared by Video (which creates and queries them) and
// SDLCursor (which mirrors, shows and frees them).
#pragma once

#include <SDL.h>
#include <jni.h>

// Video.SDLCreateCursor: 0 when a bitmap is shorter than the cursor needs,
// when SDL refuses, or when video is down.
jint createCursorHandle(JNIEnv* env, jbyteArray data, jbyteArray mask, jint w, jint h, jint hotX, jint hotY);

// Video.SDLGetCursor: the handle of the cursor in use (SDL's default cursor
// included), 0 when there is none.
jint currentCursorHandle();

// Before video stops: revokes every cursor handle and frees the library's
// cursors (their window-system cursors belong to the closing display).
void forgetCursors();
