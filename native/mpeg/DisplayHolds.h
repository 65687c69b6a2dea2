// A thread's display locks of movie players (sdl.mpeg lockDisplay), given back
// while it waits for a start, stop or mode change of SDL.
#pragma once

// Around a start, stop or mode change of SDL (LifecycleChange), from before it
// waits for another thread's change until after it ended: the calling thread
// gives back every display lock it holds, and takes them back after. Such a
// change stops the players (joining SMPEG's threads, which wait for display
// locks), so a thread waiting for it while holding a display lock could hang
// both. Nests; what the thread holds afterwards is what it held before.
void suspendThisThreadsDisplayHolds();
void resumeThisThreadsDisplayHolds();
