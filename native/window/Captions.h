// SDL keeps the window's title and icon title as strings of its own:
// SDL_WM_SetCaption frees and replaces them, SDL's video stop frees them, and
// SDL_WM_GetCaption hands out its pointers. Two changes at once freed one
// string twice ("double free or corruption"), and a read could copy a freed
// one. Reads and changes run inside a video use (video cannot stop under
// them) and one at a time.
#pragma once

#include <optional>
#include <string>

struct Captions {
    std::optional<std::string> title;  // none: SDL has none (or video is not up)
    std::optional<std::string> icon;
};

// SDL_WM_SetCaption(title, icon) (either may be none: SDL then keeps that
// one). Without video, or while it changes on another thread, nothing happens,
// as SDL does without video.
void setCaptions(const char* title, const char* icon);

// Copies of SDL's two captions; both none without video.
Captions readCaptions();
