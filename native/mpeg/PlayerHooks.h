// What a change of SDL's video does to the movie players (steps of the shutdown
// table in core/Lifecycle.cpp).
#pragma once

// Before a new video mode: stops players that draw; those on the display
// forget it.
void playersOnVideoModeChange();

// Before video stops: stops players that draw, and all forget their display.
void playersOnVideoQuit();
