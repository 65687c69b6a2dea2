// sdl.window.SDLWindow: captions, icon, iconify, full screen and input grab.
// SDL 1.2 dereferences its video device without checking it in SetIcon,
// IconifyWindow and ToggleFullScreen: without video those calls give their
// failure value and never reach SDL.
#include "sdl_window_SDLWindow.h"

#include <SDL.h>
#include <cstdio>

#include "bridge/ExtErrors.h"
#include "bridge/JniUtil.h"
#include "bridge/Subsystems.h"
#include "video/ZuviObject.h"
#include "core/Lifecycle.h"
#include "bridge/Trace.h"
#include "window/Captions.h"

namespace {

// Stores a string (or null) in a static String field of cls. SDL's caption
// is UTF-8 (what the X server is given), which NewStringUTF would misread
// outside the Basic Multilingual Plane.
void setStaticString(JNIEnv* env, jclass cls, const char* name, const char* utf8) {
    if (env->ExceptionCheck()) return;
    jfieldID f = env->GetStaticFieldID(cls, name, "Ljava/lang/String;");
    if (f == nullptr) return;
    jstring s = utf8 ? newStringFromBytes(env, utf8) : nullptr;
    if (env->ExceptionCheck()) return;
    env->SetStaticObjectField(cls, f, s);
    if (s) env->DeleteLocalRef(s);
}

}  // namespace

extern "C" {

// A null string is passed on as none: SDL then keeps that caption. SDL's X11
// driver hands the caption to the X server as UTF-8 (_NET_WM_NAME): real
// UTF-8, not the VM's modified form, which writes an emoji as two surrogates.
JNIEXPORT void JNICALL Java_sdl_window_SDLWindow_SDLWMSetCaption(JNIEnv* env, jclass, jstring title, jstring icon) {
    ScopedUtfChars t(env, title);
    ScopedUtfChars i(env, icon);
    if ((title != nullptr && t.c_str() == nullptr) || (icon != nullptr && i.c_str() == nullptr)) return;
    setCaptions(t.c_str(), i.c_str());
}

JNIEXPORT void JNICALL Java_sdl_window_SDLWindow_SDLWMGetCaption(JNIEnv* env, jclass cls) {
    traceText("--JNI-- before SDLWindow::getCaption");
    // Without video SDL fills neither; a caption SDL does not have stays none.
    Captions c = readCaptions();
    traceText("--JNI-- after SDLWindow::getCaption");
    setStaticString(env, cls, "m_Icon", c.icon ? c.icon->c_str() : nullptr);
    traceText("--JNI-- before setting SDLWindow:getCaption ");
    setStaticString(env, cls, "m_Caption", c.title ? c.title->c_str() : nullptr);
}

// The single mask byte cannot carry SDL's one-bit-per-pixel mask: the icon
// is always set without one, its transparent pixels taken from the colour key.
JNIEXPORT void JNICALL Java_sdl_window_SDLWindow_SDLWMSetIcon(JNIEnv*, jclass, jint surface, jboolean, jbyte) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = lookupSurface(surface);
    if (!s || !video) return;
    SDL_WM_SetIcon(s.get(), nullptr);
}

JNIEXPORT jint JNICALL Java_sdl_window_SDLWindow_SDLWMIconifyWindow(JNIEnv*, jclass) {
    VideoCall video;  // empty without video, or while it changes on another thread
    if (!video) return 0;
    return SDL_WM_IconifyWindow();
}

JNIEXPORT jint JNICALL Java_sdl_window_SDLWindow_SDLWMToggleFullScreen(JNIEnv*, jclass, jint surface) {
    VideoCall video;  // empty without video, or while it changes on another thread
    SurfaceRef s = lookupSurface(surface);
    if (!s || !video) return 0;
    return SDL_WM_ToggleFullScreen(s.get());
}

JNIEXPORT jint JNICALL Java_sdl_window_SDLWindow_SDLWMGrabInput(JNIEnv*, jclass, jint mode) {
    VideoCall video;  // empty without video, or while it changes on another thread
    if (!video) return SDL_GRAB_OFF;
    return SDL_WM_GrabInput(static_cast<SDL_GrabMode>(mode));
}

}  // extern "C"
