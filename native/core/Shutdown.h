// What runs around SDL's starts, stops and mode changes, above every
// subsystem: the table of what each unit forgets before SDL frees it, in
// order, and the change that wraps the gate (core/Lifecycle.h) with it.
#pragma once

#include <SDL.h>

#include "core/Lifecycle.h"

// A start, stop or mode change of the subsystems in flags: the calling
// thread first gives back the movie display locks it holds (the change stops
// the players, waiting for SMPEG's threads, which wait for those locks) and
// takes them back after; the gate excludes the uses of those subsystems.
class SubsystemChange {
public:
    explicit SubsystemChange(Uint32 flags);
    ~SubsystemChange();
    SubsystemChange(const SubsystemChange&) = delete;
    SubsystemChange& operator=(const SubsystemChange&) = delete;

private:
    struct HoldsGivenBack {
        HoldsGivenBack();
        ~HoldsGivenBack();
    } holds_;
    LifecycleChange change_;
};

// True when stopping any subsystem in flags must be refused on this thread
// (stopping audio from inside the audio callback would wait for itself).
bool quitRefused(Uint32 flags);

// One step of the table: what a unit forgets before SDL stops its subsystem
// (onQuit) or replaces the display (onModeChange, or none).
struct ShutdownStep {
    Uint32 subsystem;
    const char* name;
    void (*onQuit)();
    void (*onModeChange)();
};

// The steps that a stop of the subsystems in running (modeChange false), or
// a new video mode (true), runs, in order; returns their count. prepareQuit
// and prepareVideoModeChange run exactly these.
int shutdownSteps(Uint32 running, bool modeChange, const ShutdownStep** out, int capacity);

// Runs, in the table's order, the steps of the running subsystems among
// flags: each unit forgets (and revokes the handles of) what SDL frees next.
void prepareQuit(Uint32 flags);

// Runs the steps for a new video mode, which may free or move the display.
void prepareVideoModeChange();
