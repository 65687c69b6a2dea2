// What the bridge knows about SDL's subsystems: guards for SDL calls that
// crash when their subsystem is down, and hooks that let each unit forget
// the SDL objects that SDL frees when a subsystem stops.
#pragma once

#include <SDL.h>

// True when every subsystem in flags is initialised. SDL 1.2 crashes on some
// calls made without video (SDL_ListModes, gamma, window manager, ...): the
// library returns the operation's failure value instead of forwarding them.
inline bool subsystemUp(Uint32 flags) { return SDL_WasInit(flags) == flags; }
inline bool videoUp() { return subsystemUp(SDL_INIT_VIDEO); }

typedef void (*QuitHook)();

// Registers fn to run just before SDL stops any subsystem in flags (through
// SDLQuitSubSystem or SDLQuit) while it is running. Units register from a
// static initialiser: static bool r = addQuitHook(SDL_INIT_VIDEO, fn);
bool addQuitHook(Uint32 flags, QuitHook fn);

// Runs the hooks of the running subsystems among flags (called by Main).
void runQuitHooks(Uint32 flags);

// Registers fn to run just before SDL_SetVideoMode replaces the display.
bool addVideoModeHook(QuitHook fn);
void runVideoModeHooks();
