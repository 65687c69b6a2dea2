/*
 * These tests turn the output of shutdownSteps into a list of step names and compare it with the
 * expected order. Each test gets its list through steps(), for a set of SDL subsystem flags or for
 * a video mode change. They either compare the whole list or look up single positions with at().
 */
#include "core/Shutdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names of the steps that prepareQuit(flags) or prepareVideoModeChange() runs.
std::vector<std::string> steps(Uint32 flags, bool modeChange) {
    const ShutdownStep* s[16];
    // The 16 passed here is the size of s, so the two must change together.
    int n = shutdownSteps(flags, modeChange, s, 16);
    std::vector<std::string> names;
    for (int i = 0; i < n; i++) names.push_back(s[i]->name);
    return names;
}

// Gives the index of the first match, or -1 if the step is not in the list.
int at(const std::vector<std::string>& v, const std::string& name) {
    for (size_t i = 0; i < v.size(); i++)
        if (v[i] == name) return static_cast<int>(i);
    return -1;
}

TEST(Lifecycle, VideoStopsPlayersFirstAndForgetsTheDisplayLast) {
    auto v = steps(SDL_INIT_VIDEO, false);
    // A missing step counts as -1, which would pass the less-than check against overlays, so its
    // presence is checked first.
    ASSERT_GE(at(v, "movie players"), 0);
    // Players draw on overlays and the display from their own threads; the
    // overlays and cursors belong to the display.
    EXPECT_LT(at(v, "movie players"), at(v, "overlays"));
    EXPECT_LT(at(v, "overlays"), at(v, "display records"));
    EXPECT_LT(at(v, "cursors"), at(v, "display records"));
    EXPECT_LT(at(v, "video information"), at(v, "display records"));
    EXPECT_EQ(at(v, "audio device"), -1) << "stopping video leaves the audio device alone";
}

TEST(Lifecycle, AModeChangeStopsPlayersAndFreesTheDisplaysOverlaysBeforeForgettingIt) {
    auto v = steps(0, true);
    EXPECT_EQ(v, (std::vector<std::string>{"movie players", "overlays", "display records"}));
}

TEST(Lifecycle, EachSubsystemRunsOnlyItsOwnSteps) {
    EXPECT_EQ(steps(SDL_INIT_AUDIO, false), (std::vector<std::string>{"audio device"}));
    EXPECT_EQ(steps(SDL_INIT_JOYSTICK, false), (std::vector<std::string>{"joysticks"}));
    EXPECT_TRUE(steps(0, false).empty()) << "stopping nothing runs nothing";
    EXPECT_EQ(steps(SDL_INIT_EVERYTHING, false).size(), 7u);
}

}  // namespace
