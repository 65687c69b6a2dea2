// sdl.video.SDLCursor: cursors that SDL allocates, held as registry handles.
// The bitmap handles a cursor's mirror hands out die with the cursor. Every
// cursor handle dies when video stops: SDL frees its default cursor then, and
// the window-system cursor of any other one belongs to the closing display.
#include "sdl_video_SDLCursor.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "video/Cursors.h"
#include "bridge/Exchange.h"
#include "bridge/JniUtil.h"
#include "bridge/Registry.h"
#include "bridge/Subsystems.h"
#include "bridge/Lookup.h"
#include "core/Lifecycle.h"

namespace {

// Registry size of a cursor the library created; SDL's own (the default
// cursor) is registered with size 0, and SDL never frees it on request.
constexpr size_t kOwnCursor = sizeof(SDL_Cursor);

// Bytes in each bitmap of a cursor: SDL rounds the width up to whole bytes.
size_t bitmapBytes(const SDL_Cursor* c) { return size_t(c->area.w) / 8 * c->area.h; }

struct CursorList {
    std::vector<int32_t> handles;
    std::vector<void*> ptrs;
};

void collectCursor(int32_t h, void* p, void* ctx) {
    auto* l = static_cast<CursorList*>(ctx);
    l->handles.push_back(h);
    l->ptrs.push_back(p);
}



}  // namespace

void forgetCursors() {
    CursorList l;
    registryForEach(KIND_CURSOR, collectCursor, &l);
    SDL_Cursor* current = SDL_GetCursor();
    for (size_t i = 0; i < l.handles.size(); ++i) {
        bool own = lookup<SDL_Cursor>(l.handles[i]).size() == kOwnCursor;
        if (registryTake(l.handles[i], KIND_CURSOR) == nullptr) continue;
        // SDL refuses to free the cursor in use; it is lost with the display.
        if (own && l.ptrs[i] != current) SDL_FreeCursor(static_cast<SDL_Cursor*>(l.ptrs[i]));
    }
}

jint createCursorHandle(JNIEnv* env, jbyteArray data, jbyteArray mask, jint w, jint h, jint hotX, jint hotY) {
    VideoCall video;  // empty without video, or while it changes on another thread
    if (data == nullptr || mask == nullptr || w <= 0 || h <= 0) return 0;
    // SDL_CreateCursor dereferences the video device without checking it.
    if (!video) return 0;
    // SDL reads (w rounded up to a multiple of 8) / 8 bytes per row from each bitmap.
    int64_t need = (int64_t(w) + 7) / 8 * h;
    jsize dataLen = env->GetArrayLength(data);
    jsize maskLen = env->GetArrayLength(mask);
    if (dataLen < need || maskLen < need) return 0;
    Uint8* d = static_cast<Uint8*>(malloc(size_t(dataLen) + 1));
    Uint8* m = static_cast<Uint8*>(malloc(size_t(maskLen) + 1));
    SDL_Cursor* c = nullptr;
    if (d != nullptr && m != nullptr) {
        copyByteArrayFromJava(env, nullptr, dataLen, d, data);
        copyByteArrayFromJava(env, nullptr, maskLen, m, mask);
        c = SDL_CreateCursor(d, m, w, h, hotX, hotY);
    }
    free(d);
    free(m);
    if (!c) return 0;
    jint handle = registryAdd(KIND_CURSOR, c, kOwnCursor);
    if (handle == 0) SDL_FreeCursor(c);
    return handle;
}

jint currentCursorHandle() {
    VideoCall video;  // empty without video, or while it changes on another thread
    if (!video) return 0;
    SDL_Cursor* c = SDL_GetCursor();
    if (!c) return 0;
    return registryIntern(KIND_CURSOR, c, 0);
}

extern "C" {

JNIEXPORT void JNICALL Java_sdl_video_SDLCursor_LoadCursor(JNIEnv* env, jobject self, jint handle) {
    auto c = lookup<SDL_Cursor>(handle);
    if (!c) return;
    size_t n = bitmapBytes(c.get());
    jint data = c->data ? registryIntern(KIND_CURSOR_BITMAP, c->data, n, handle) : 0;
    jint mask = c->mask ? registryIntern(KIND_CURSOR_BITMAP, c->mask, n, handle) : 0;
    jint wm = c->wm_cursor ? registryIntern(KIND_WM_CURSOR, c->wm_cursor, 0, handle) : 0;
    setShortField(env, self, "m_HotX", c->hot_x);
    setShortField(env, self, "m_HotY", c->hot_y);
    setShortField(env, self, "m_AreaX", c->area.x);
    setShortField(env, self, "m_AreaY", c->area.y);
    setShortField(env, self, "m_AreaW", static_cast<jshort>(c->area.w));
    setShortField(env, self, "m_AreaH", static_cast<jshort>(c->area.h));
    setIntField(env, self, "m_HandleData", data);
    setIntField(env, self, "m_HandleMask", mask);
    setIntField(env, self, "m_HandleWMCursor", wm);
}

// Fills as much of the array as the bitmap holds, never reading past it.
JNIEXPORT void JNICALL Java_sdl_video_SDLCursor_loadMaskOrData(JNIEnv* env, jclass, jint bitmap, jbyteArray array) {
    if (array == nullptr) return;
    auto bits = lookupKinds<const jbyte>(bitmap, kindBit(KIND_CURSOR_BITMAP));
    if (!bits) return;
    jsize len = env->GetArrayLength(array);
    jsize n = static_cast<jsize>(std::min<size_t>(size_t(len), bits.size()));
    if (n > 0) env->SetByteArrayRegion(array, 0, n, bits.get());
}

JNIEXPORT void JNICALL Java_sdl_video_SDLCursor_SDLSetCursor(JNIEnv*, jclass, jint handle) {
    VideoCall video;  // empty without video, or while it changes on another thread
    auto c = lookup<SDL_Cursor>(handle);
    if (!c || !video) return;
    SDL_SetCursor(c.get());
}

// SDL keeps the cursor in use and its own default cursor: their handles stay.
JNIEXPORT void JNICALL Java_sdl_video_SDLCursor_SDLFreeCursor(JNIEnv*, jclass, jint handle) {
    {
        auto c = lookup<SDL_Cursor>(handle);
        if (!c || c.size() != kOwnCursor || c.get() == SDL_GetCursor()) return;
    }
    // Waits for a call on the cursor from another thread to return first.
    auto* c = static_cast<SDL_Cursor*>(registryTake(handle, KIND_CURSOR));
    if (c != nullptr) SDL_FreeCursor(c);
}

}  // extern "C"
