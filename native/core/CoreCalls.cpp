// Natives of sdl.core.CoreCalls: what sdl.core asks of SDL without reaching
// into the face's other packages. Quiet on standard output.
#include "sdl_core_CoreCalls.h"

#include <SDL.h>

#include "core/Lifecycle.h"

// SDL's video driver's name, or null without video (or while it changes on
// another thread): the use keeps SDL from stopping video under the read.
extern "C" JNIEXPORT jstring JNICALL Java_sdl_core_CoreCalls_videoDriverName(JNIEnv* env, jclass) {
    char buffer[256];
    {
        VideoCall video;
        if (!video || SDL_VideoDriverName(buffer, sizeof buffer) == nullptr) return nullptr;
    }
    buffer[sizeof buffer - 1] = '\0';
    return env->NewStringUTF(buffer);
}
