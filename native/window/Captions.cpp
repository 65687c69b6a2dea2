/*
 * Hands window captions to SDL and copies them back out, both functions entering the video use
 * first and then one shared lock.
 */
#include "window/Captions.h"

#include <SDL.h>

#include <mutex>

#include "bridge/LockRank.h"
#include "core/Lifecycle.h"

namespace {

RankedMutex gCaptions(LockRank::kCaptions, "window captions");

}  // namespace

void setCaptions(const char* title, const char* icon) {
    VideoCall video;
    if (!video) return;
    std::lock_guard<RankedMutex> g(gCaptions);
    SDL_WM_SetCaption(title, icon);
}

Captions readCaptions() {
    Captions out;
    VideoCall video;
    if (!video) return out;
    std::lock_guard<RankedMutex> g(gCaptions);
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    // Copy while the lock is held, since a later change frees these strings; null must stay an
    // empty optional, as std::string cannot take it.
    if (title != nullptr) out.title = title;
    if (icon != nullptr) out.icon = icon;
    return out;
}
