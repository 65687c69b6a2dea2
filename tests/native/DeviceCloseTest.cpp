// Closing SDL's audio device against the other threads of a program: a close
// is a stop of SDL's audio, one at a time with every other start and stop; a
// thread still writing through the device buffer's handle finishes before
// SDL frees the buffer; what a freed sound lets go of is destroyed with no
// lock of the mixer held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "audio/AudioCallback.h"
#include "audio/AudioError.h"
#include "audio/AudioLock.h"
#include "audio/Mixer.h"
#include "bridge/LockRank.h"
#include "bridge/Lookup.h"
#include "bridge/Registry.h"
#include "core/Lifecycle.h"

namespace {

using Clock = std::chrono::steady_clock;

SDL_AudioSpec deviceSpec() {
    SDL_AudioSpec want;
    memset(&want, 0, sizeof want);
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    return want;
}

// ctest hands the native tests only the first variable of their environment.
void useTheDummyAudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

int32_t openMixer() {
    useTheDummyAudioDriver();
    SDL_AudioSpec got;
    int32_t id = mixerOpen(deviceSpec(), 4, &got);
    EXPECT_NE(id, 0) << "the dummy audio driver opens: " << audioLastError();
    return id;
}

// Polls cond until it holds or the time is up (a bound, not a measurement:
// the tests pass whenever cond stays false, or holds, as they need).
template <class Cond>
bool becomesTrueWithin(std::chrono::milliseconds bound, Cond cond) {
    auto until = Clock::now() + bound;
    while (Clock::now() < until) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return cond();
}

constexpr std::chrono::milliseconds kSecond{1000};

// While another thread starts or stops some part of SDL, a close of the
// device waits: SDL_CloseAudio stops SDL's audio and writes SDL's record of
// what runs, which that start or stop writes too.
TEST(DeviceClose, WaitsWhileAnotherThreadStartsOrStopsAnyPartOfSdl) {
    int32_t id = openMixer();
    ASSERT_NE(id, 0);
    std::atomic<bool> closed{false};
    std::thread closer;
    {
        LifecycleChange timer(kScopeTimer);  // as SDLInitSubSystem(SDL_INIT_TIMER) holds it
        closer = std::thread([&] {
            EXPECT_TRUE(mixerClose(nullptr, id));
            closed = true;
        });
        EXPECT_FALSE(becomesTrueWithin(kSecond, [&] { return closed.load(); }))
            << "the device closed in the middle of another thread's start of the timer";
    }
    closer.join();
    EXPECT_TRUE(closed.load());
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    EXPECT_EQ(mixerBuffersMixed(id), -1) << "the mixer id died with the device";
}

// The buffer SDL hands to each callback is named by the stream handle; a
// thread that kept the handle and still writes through it when the device
// closes must be done before SDL frees the buffer (under AddressSanitizer a
// late write is a heap-use-after-free).
std::atomic<int32_t> gStream{0};
std::atomic<int> gCallbacks{0};

// What the library's callback does before it calls Java.
void pointStreamAtBuffer(void*, Uint8* stream, int len) {
    AudioCallbackTurn turn;
    if (!turn) return;
    if (registryUpdate(gStream.load(), KIND_AUDIO_STREAM, stream, static_cast<size_t>(len))) gCallbacks.fetch_add(1);
}

TEST(DeviceClose, AThreadWritingThroughAKeptStreamHandleIsDoneBeforeSdlFreesTheBuffer) {
    useTheDummyAudioDriver();
    {
        DeviceOpening opening;
        ASSERT_TRUE(opening);
        SDL_AudioSpec want = deviceSpec(), got;
        want.callback = pointStreamAtBuffer;
        ASSERT_EQ(SDL_OpenAudio(&want, &got), 0) << SDL_GetError();
        audioLockDeviceOpened();
        gStream = bindAudioStream();
        SDL_PauseAudio(0);
    }
    ASSERT_TRUE(becomesTrueWithin(60 * kSecond, [] { return gCallbacks.load() > 0; })) << "no callback ran";
    std::atomic<bool> pinned{false};
    std::atomic<bool> sdlStoppedFirst{false};
    std::thread writer([&] {
        auto stream = lookupKinds<Uint8>(gStream.load(), kindBit(KIND_AUDIO_STREAM));
        ASSERT_TRUE(stream);
        ASSERT_GT(stream.size(), 0u);
        pinned = true;
        // Gives the close every chance to free the buffer first.
        sdlStoppedFirst = becomesTrueWithin(kSecond, [] { return SDL_WasInit(SDL_INIT_AUDIO) == 0; });
        memset(stream.get(), 0x55, stream.size());
    });
    while (!pinned.load()) std::this_thread::yield();
    closeAudioDevice(nullptr);
    writer.join();
    EXPECT_FALSE(sdlStoppedFirst.load()) << "SDL stopped audio while a thread still wrote through the stream";
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    EXPECT_FALSE(lookupKinds<Uint8>(gStream.load(), kindBit(KIND_AUDIO_STREAM))) << "the stream handle died";
}

// A freed sound stops its channels and is revoked under the mixer's lock and
// SDL's audio mutex; what the registry then finishes (here a movie player
// that another thread let go of meanwhile, whose SMPEG_delete joins SMPEG's
// threads) runs after both are given back, still on the freeing thread.
int gPlayer;
std::atomic<int> gDestroys{0};
std::atomic<bool> gDestroyedUnderMixer{false};
std::atomic<int> gLocksHeldInDestroy{-1};

void destroyPlayer(void*) {
    gLocksHeldInDestroy = lockrank::heldCount();
    // Asked from another thread: a lock this thread holds shows as taken.
    std::thread probe([] { gDestroyedUnderMixer = mixerLockTaken(); });
    probe.join();
    gDestroys.fetch_add(1);
}

TEST(SampleBufferRelease, WhatItFinishesIsDestroyedWithNoLockOfTheMixerHeld) {
    int32_t id = openMixer();
    ASSERT_NE(id, 0);
    int32_t player = registryAdd(KIND_MPEG, &gPlayer);
    std::atomic<int> stage{0};
    std::thread user([&] {
        RegistryEntry e{};
        RegistryPin pin;
        ASSERT_TRUE(registryPin(player, kindBit(KIND_MPEG), &e, &pin));
        stage = 1;
        while (stage.load() < 2) std::this_thread::yield();
    });
    while (stage.load() < 1) std::this_thread::yield();
    ASSERT_TRUE(registryRetire(player, KIND_MPEG, destroyPlayer));
    stage = 2;
    user.join();  // its release only marks the player free
    ASSERT_EQ(gDestroys.load(), 0);

    constexpr size_t kBytes = 8192;
    auto* bytes = static_cast<Uint8*>(calloc(kBytes, 1));
    int32_t sound = registryAdd(KIND_SAMPLE_BUFFER, bytes, kBytes);
    ASSERT_GE(mixerPlaySound(id, -1, sound, 64, -1, 0, 0), 0);
    mixerReleaseSampleBuffer(sound);

    EXPECT_EQ(gDestroys.load(), 1) << "the freeing thread finishes what waits once it can";
    EXPECT_FALSE(gDestroyedUnderMixer.load()) << "destroyed inside the mixer's lock";
    EXPECT_EQ(gLocksHeldInDestroy.load(), 0) << "destroyed under a lock of the library";
    EXPECT_FALSE(lookupKinds<Uint8>(sound, kindBit(KIND_SAMPLE_BUFFER))) << "the sound is revoked";
    EXPECT_EQ(mixerIsPlaying(id, 0), 0) << "its channel stopped";
    EXPECT_TRUE(mixerClose(nullptr, id));
}

}  // namespace
