// What the bridge knows about SDL's subsystems: guards for SDL calls that
// crash when their subsystem is down.
#pragma once

#include <SDL.h>

// True when every subsystem in flags is initialised. SDL 1.2 crashes on some
// calls made without video (SDL_ListModes, gamma, window manager, ...): the
// library returns the operation's failure value instead of forwarding them.
inline bool subsystemUp(Uint32 flags) { return SDL_WasInit(flags) == flags; }
inline bool videoUp() { return subsystemUp(SDL_INIT_VIDEO); }

// What runs before SDL stops a subsystem or replaces the display is listed in
// one table: core/Lifecycle.cpp.
