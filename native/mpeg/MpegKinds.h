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
