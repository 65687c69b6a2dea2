// What the event natives do when no buffer can be had: the registry is filled
// up first, so that every new buffer fails as a failed allocation would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bridge/Registry.h"
#include "sdl_event_EventDispatcher.h"
#include "sdl_event_SDLUserEvent.h"

namespace {

class EventExhaustion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        static char cell;
        while (registryAdd(KIND_RECT, &cell) != 0) {
        }
        live = registryLiveCount(KIND_EVENT);
    }
    void TearDown() override {
        EXPECT_EQ(registryLiveCount(KIND_EVENT), live) << "nothing was registered";
        SDL_Quit();
    }
    int live = 0;
};

// The natives take no JNIEnv on these paths.
TEST_F(EventExhaustion, CreateHandleReturnsZero) {
    EXPECT_EQ(Java_sdl_event_SDLUserEvent_createHandle(nullptr, nullptr), 0);
}

TEST_F(EventExhaustion, PollSaysTheEventIsNullAndLeavesTheQueue) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    testing::internal::CaptureStdout();
    jint h = Java_sdl_event_EventDispatcher_SDLPollEvent(nullptr, nullptr, 0);
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(h, 0);
    EXPECT_EQ(out, "--JNI-- inside SDLPollEvent--JNI-- inside SDLPollEvent event is null");
    SDL_Event left{};
    EXPECT_EQ(SDL_PollEvent(&left), 1) << "the pending event is still queued";
    EXPECT_EQ(left.type, SDL_USEREVENT);
}

TEST_F(EventExhaustion, WaitReturnsZeroOnceAnEventIsPendingAndLeavesIt) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    EXPECT_EQ(Java_sdl_event_EventDispatcher_SDLWaitEvent(nullptr, nullptr), 0);
    SDL_Event left{};
    EXPECT_EQ(SDL_PollEvent(&left), 1);
    EXPECT_EQ(left.type, SDL_USEREVENT);
}

}  // namespace
