#include "core/Shutdown.h"

#include "audio/AudioCallback.h"
#include "audio/AudioThread.h"
#include "joystick/Joysticks.h"
#include "mpeg/DisplayHolds.h"
#include "mpeg/PlayerHooks.h"
#include "video/Cursors.h"
#include "video/Overlays.h"
#include "video/ZuviObject.h"

namespace {

// The order matters: movie players draw on surfaces and overlays from their
// own threads, so they stop first; overlays and cursors belong to the
// display, so they go before the display records forget it.
const ShutdownStep kSteps[] = {
    {SDL_INIT_VIDEO, "movie players", playersOnVideoQuit, playersOnVideoModeChange},
    {SDL_INIT_VIDEO, "cursors", forgetCursors, nullptr},
    {SDL_INIT_VIDEO, "overlays", freeAllOverlays, freeDisplayOverlays},
    {SDL_INIT_VIDEO, "video information", forgetVideoInfo, nullptr},
    {SDL_INIT_VIDEO, "display records", forgetDisplay, forgetDisplay},
    {SDL_INIT_AUDIO, "audio device", audioOnQuit, nullptr},
    {SDL_INIT_JOYSTICK, "joysticks", forgetJoysticks, nullptr},
};
constexpr int kStepCount = sizeof kSteps / sizeof kSteps[0];

void runSteps(Uint32 running, bool modeChange) {
    const ShutdownStep* steps[kStepCount];
    int n = shutdownSteps(running, modeChange, steps, kStepCount);
    for (int i = 0; i < n; i++) (modeChange ? steps[i]->onModeChange : steps[i]->onQuit)();
}

}  // namespace

SubsystemChange::HoldsGivenBack::HoldsGivenBack() { suspendThisThreadsDisplayHolds(); }
SubsystemChange::HoldsGivenBack::~HoldsGivenBack() { resumeThisThreadsDisplayHolds(); }

SubsystemChange::SubsystemChange(Uint32 flags) : change_(scopesOf(flags)) {}
SubsystemChange::~SubsystemChange() = default;

bool quitRefused(Uint32 flags) { return (flags & SDL_INIT_AUDIO) != 0 && insideAudioCallback(); }

int shutdownSteps(Uint32 running, bool modeChange, const ShutdownStep** out, int capacity) {
    int n = 0;
    for (const ShutdownStep& s : kSteps) {
        bool runs = modeChange ? s.onModeChange != nullptr : (s.subsystem & running) != 0;
        if (runs && n < capacity) out[n++] = &s;
    }
    return n;
}

void prepareQuit(Uint32 flags) {
    // SDL_WasInit(0) reports every running subsystem; stopping none stops nothing.
    runSteps(flags == 0 ? 0 : SDL_WasInit(flags), false);
}

void prepareVideoModeChange() { runSteps(0, true); }
