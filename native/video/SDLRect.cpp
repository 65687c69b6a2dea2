// sdl.video.SDLRect: read-only mirror of one SDL_Rect.
#include "sdl_video_SDLRect.h"

#include <SDL.h>

#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_video_SDLRect_loadRect(JNIEnv* env, jobject self, jint handle) {
    auto r = lookup<SDL_Rect>(handle);
    if (!r) return;
    setShortField(env, self, "m_X", r->x);
    setShortField(env, self, "m_Y", r->y);
    setShortField(env, self, "m_Height", static_cast<jshort>(r->h));
    setShortField(env, self, "m_Width", static_cast<jshort>(r->w));
}

// No rectangle handed out is the library's own: nothing to free.
JNIEXPORT void JNICALL Java_sdl_video_SDLRect_freeRect(JNIEnv*, jclass, jint) {}

}  // extern "C"
