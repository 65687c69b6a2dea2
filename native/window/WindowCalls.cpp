// Natives of sdl.window.WindowCalls: the window face's reads, quiet on
// standard output.
#include "sdl_window_WindowCalls.h"

#include <SDL.h>

#include "bridge/JniUtil.h"

extern "C" JNIEXPORT jobjectArray JNICALL Java_sdl_window_WindowCalls_captions(JNIEnv* env, jclass) {
    // Without video SDL fills neither; a caption SDL does not have stays null.
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    ScopedLocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    if (stringClass.get() == nullptr) return nullptr;
    jobjectArray out = env->NewObjectArray(2, stringClass.get(), nullptr);
    if (out == nullptr) return nullptr;
    const char* texts[2] = {title, icon};
    for (int k = 0; k < 2; k++) {
        if (texts[k] == nullptr) continue;
        ScopedLocalRef<jstring> s(env, env->NewStringUTF(texts[k]));
        if (s.get() == nullptr) return nullptr;
        env->SetObjectArrayElement(out, k, s.get());
    }
    return out;
}
