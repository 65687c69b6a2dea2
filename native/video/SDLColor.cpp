// sdl.video.SDLColor: read-only mirror of one SDL_Color.
#include "sdl_video_SDLColor.h"

#include <SDL.h>

#include "bridge/JniUtil.h"
#include "bridge/Lookup.h"

extern "C" {

JNIEXPORT void JNICALL Java_sdl_video_SDLColor_loadColor(JNIEnv* env, jobject self, jint handle) {
    auto c = lookup<SDL_Color>(handle);
    if (!c || c.size() < sizeof(SDL_Color)) return;
    setByteField(env, self, "m_Red", static_cast<jbyte>(c->r));
    setByteField(env, self, "m_Green", static_cast<jbyte>(c->g));
    setByteField(env, self, "m_Blue", static_cast<jbyte>(c->b));
    setByteField(env, self, "m_Unused", static_cast<jbyte>(c->unused));
}

// No colour handed out is the library's own: nothing to free.
JNIEXPORT void JNICALL Java_sdl_video_SDLColor_freeColor(JNIEnv*, jclass, jint) {}

}  // extern "C"
