// Handle kinds of SMPEG's structures that Java holds as records.
#pragma once

#include <smpeg.h>

#include "bridge/Lookup.h"

ZUVI_HANDLE_KIND(SMPEG_Info, KIND_MPEG_INFO);

// Before a new video mode: stops players that draw; those on the display
// forget it.
void playersOnVideoModeChange();

// Before video stops: stops players that draw, and all forget their display.
void playersOnVideoQuit();

// Around a start, stop or mode change of SDL (LifecycleChange), from before it
// waits for another thread's change until after it ended: the calling thread
// gives back every display lock it holds, and takes them back after. Such a
// change stops the players (joining SMPEG's threads, which wait for display
// locks), so a thread waiting for it while holding a display lock could hang
// both. Nests; what the thread holds afterwards is what it held before.
void suspendThisThreadsDisplayHolds();
void resumeThisThreadsDisplayHolds();
