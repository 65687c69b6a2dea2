// sdl.video.SDLRect: read-only mirror of one SDL_Rect.
#include "sdl_video_SDLRect.h"

#include <SDL.h>

#include "bridge/JniUtil.h"
#include "bridge/Registry.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_video_SDLRect_loadRect(JNIEnv* env, jobject self, jint handle) {
    auto* r = static_cast<const SDL_Rect*>(registryGet(handle, KIND_RECT));
    if (r == nullptr) return;
    setShortField(env, self, "m_X", r->x);
    setShortField(env, self, "m_Y", r->y);
    setShortField(env, self, "m_Height", static_cast<jshort>(r->h));
    setShortField(env, self, "m_Width", static_cast<jshort>(r->w));
}

// No rectangle handed out is the library's own: nothing to free.
JNIEXPORT void JNICALL Java_sdl_video_SDLRect_freeRect(JNIEnv*, jclass, jint) {}

}  // extern "C"
