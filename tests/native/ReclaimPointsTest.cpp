// Where and when the registry destroys what was freed: only at known points,
// never on a thread that merely lets go of a pin or leaves an SDL use, never
// on SDL's threads or under a lock of the library; small records batched
// behind one barrier; limits that fail loudly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/LockRank.h"
#include "bridge/Registry.h"
#include "bridge/Spin.h"
#include "core/Lifecycle.h"

namespace {

int gObjects[64];

// Who ran each destroy.
std::mutex gWhoLock;
std::vector<std::thread::id> gDestroyedOn;
void recordThread(void*) {
    std::lock_guard<std::mutex> g(gWhoLock);
    gDestroyedOn.push_back(std::this_thread::get_id());
}
size_t destroyedCount() {
    std::lock_guard<std::mutex> g(gWhoLock);
    return gDestroyedOn.size();
}

// The case of the review: thread H pins X, X is retired, thread A keeps
// pinning and releasing an unrelated Y (as the mixer does per channel) and
// entering and leaving SDL uses, H lets go. X must never be destroyed on A
// or H; the next safe point of a program thread destroys it.
TEST(ReclaimPoints, AnObjectLetGoByItsLastUserIsDestroyedAtTheNextSafePointNotByWhoeverReleasesSomething) {
    for (HandleKind kind : {KIND_USER_DATA, KIND_SAMPLE_BUFFER, KIND_SURFACE}) {
        {
            std::lock_guard<std::mutex> g(gWhoLock);
            gDestroyedOn.clear();
        }
        int32_t x = registryAdd(kind, &gObjects[0]);
        int32_t y = registryAdd(KIND_EVENT, &gObjects[1]);
        std::atomic<int> stage{0};
        std::thread::id hId, aId;
        std::thread holder([&] {
            hId = std::this_thread::get_id();
            RegistryEntry e{};
            RegistryPin pin;
            SdlUse use;  // surfaces are kept by a use, the others by the pin
            ASSERT_TRUE(kind == KIND_SURFACE ? registry_detail::sectionLookup(x, kind) != nullptr
                                             : registryPin(x, kindBit(kind), &e, &pin));
            stage = 1;
            while (stage.load() < 2) std::this_thread::yield();
        });
        std::thread other([&] {
            aId = std::this_thread::get_id();
            while (stage.load() < 3) {
                RegistryEntry e{};
                RegistryPin pin;
                registryPin(y, kindBit(KIND_EVENT), &e, &pin);
                SdlUse use;
            }
        });
        while (stage.load() < 1) std::this_thread::yield();
        EXPECT_TRUE(registryRetire(x, kind, recordThread));
        EXPECT_EQ(destroyedCount(), 0u) << "destroyed while in use";
        stage = 2;
        holder.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(destroyedCount(), 0u) << "destroyed by a release, kind " << kind;
        stage = 3;
        other.join();
        registrySafePoint(true);
        ASSERT_EQ(destroyedCount(), 1u) << "kind " << kind;
        EXPECT_EQ(gDestroyedOn[0], std::this_thread::get_id()) << "kind " << kind;
        registryTake(y, KIND_EVENT);
    }
}

TEST(ReclaimPoints, UnusedObjectsOfLargeKindsAreDestroyedAtOnceByTheRetiringThread) {
    for (HandleKind kind : {KIND_SURFACE, KIND_SAMPLE_BUFFER, KIND_FONT}) {
        {
            std::lock_guard<std::mutex> g(gWhoLock);
            gDestroyedOn.clear();
        }
        int32_t h = registryAdd(kind, &gObjects[2]);
        registryRetire(h, kind, recordThread);
        ASSERT_EQ(destroyedCount(), 1u) << "kind " << kind;
        EXPECT_EQ(gDestroyedOn[0], std::this_thread::get_id());
    }
}

TEST(ReclaimPoints, SdlsThreadsAndThreadsHoldingALibraryLockNeverDestroy) {
    {
        std::lock_guard<std::mutex> g(gWhoLock);
        gDestroyedOn.clear();
    }
    std::thread audio([] {
        registryMarkCallbackThread();
        int32_t h = registryAdd(KIND_SAMPLE_BUFFER, &gObjects[3]);
        registryRetire(h, KIND_SAMPLE_BUFFER, recordThread);
        registrySafePoint(true);
    });
    audio.join();
    EXPECT_EQ(destroyedCount(), 0u) << "destroyed on SDL's audio thread";
    static RankedMutex someLock{LockRank::kMixer, "a lock of the library"};
    {
        std::lock_guard<RankedMutex> g(someLock);
        int32_t h = registryAdd(KIND_SAMPLE_BUFFER, &gObjects[4]);
        registryRetire(h, KIND_SAMPLE_BUFFER, recordThread);
        registrySafePoint(true);
        EXPECT_EQ(destroyedCount(), 0u) << "destroyed under a lock of the library";
    }
    registrySafePoint(true);
    EXPECT_EQ(destroyedCount(), 2u) << "the program's thread destroys both at its next safe point";
}

TEST(ReclaimPoints, SmallRecordsAreRetiredInBatchesBehindOneBarrier) {
    registrySafePoint(true);
    static std::atomic<int> freed{0};
    freed = 0;
    long before = registryBarrierCount();
    for (int i = 0; i < 640; i++) {
        int32_t h = registryAdd(KIND_EVENT, &gObjects[5]);
        registryRetire(h, KIND_EVENT, [](void*) { freed++; });
    }
    long barriers = registryBarrierCount() - before;
    // One barrier per 64, a few more where 5 ms passed: never one per free.
    EXPECT_LE(barriers, 40) << "frees paid the heavy barrier one by one";
    EXPECT_GE(freed.load(), 640 - 64) << "what waits is bounded by the batch";
    registrySafePoint(true);
    EXPECT_EQ(freed.load(), 640);
}

TEST(ReclaimPoints, WhatWaitsIsFinishedOnceItIsOldEnough) {
    registrySafePoint(true);
    static std::atomic<int> freed{0};
    freed = 0;
    int32_t h = registryAdd(KIND_EVENT, &gObjects[6]);
    auto start = std::chrono::steady_clock::now();
    registryRetire(h, KIND_EVENT, [](void*) { freed++; });
    // A retirement that itself took the batch's age limit (5 ms, counted in whole
    // milliseconds) may finish at once: a thread preempted on a loaded or emulated machine.
    if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(4)) {
        EXPECT_EQ(freed.load(), 0) << "a small record waits for its batch";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    registrySafePoint();
    EXPECT_EQ(freed.load(), 1) << "not finished by a safe point once old";
}

TEST(ReclaimPoints, AThreadPinningMoreHandlesThanItHasHazardEntriesIsToldSo) {
    std::vector<int32_t> hs;
    for (int i = 0; i <= registry_detail::kHazards; i++) hs.push_back(registryAdd(KIND_RECT, &gObjects[10 + i % 32]));
    auto pinAll = [&] {
        std::vector<RegistryPin> pins(hs.size());
        int ok = 0;
        for (size_t i = 0; i < hs.size(); i++) {
            RegistryEntry e{};
            if (registryPin(hs[i], kindBit(KIND_RECT), &e, &pins[i])) ok++;
        }
        return ok;
    };
    long before = registryHazardExhaustions();
    testing::internal::CaptureStderr();
#ifdef NDEBUG
    EXPECT_EQ(pinAll(), registry_detail::kHazards) << "the entry past the last one cannot pin";
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(registryHazardExhaustions(), before + 1);
    EXPECT_NE(said.find("every hazard entry of the thread is taken"), std::string::npos) << said;
#else
    testing::internal::GetCapturedStderr();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(pinAll(), "hazard entries exhausted");
    (void)before;
#endif
    for (int32_t h : hs) registryTake(h, KIND_RECT);
}

TEST(ReclaimPoints, AWaitPastItsDeadlineSaysWhatItWaitsFor) {
    spinSetDeadlinesForTesting(50, 0);
    int32_t h = registryAdd(KIND_OVERLAY, &gObjects[7]);
    std::atomic<bool> pinned{false};
    std::thread user([&] {
        RegistryEntry e{};
        RegistryPin pin;
        ASSERT_TRUE(registryPin(h, kindBit(KIND_OVERLAY), &e, &pin));
        pinned = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    });
    while (!pinned.load()) std::this_thread::yield();
    testing::internal::CaptureStderr();
    EXPECT_EQ(registryTake(h, KIND_OVERLAY), &gObjects[7]);
    std::string said = testing::internal::GetCapturedStderr();
    user.join();
    spinSetDeadlinesForTesting(0, 0);
    EXPECT_NE(said.find("registryTake"), std::string::npos) << "no diagnostic: " << said;
}

// The fallback when membarrier() is missing: both sides on ordinary fences.
// Forced here with the environment variable, in a child of this program.
TEST(ReclaimPoints, TheSymmetricFencesCanBeForcedFromTheEnvironment) {
    const char* mode = getenv("ZUVI_REGISTRY_FENCES");
    if (mode != nullptr) {
        // The child: report what the registry chose.
        printf("fences: %s\n", registrySymmetricFences() ? "symmetric" : "asymmetric");
        return;
    }
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    std::string cmd = std::string("ZUVI_REGISTRY_FENCES=symmetric '") + self +
                      "' --gtest_filter=ReclaimPoints.TheSymmetricFencesCanBeForcedFromTheEnvironment 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    EXPECT_NE(out.find("fences: symmetric"), std::string::npos) << out;
}

// A start or stop excludes only the uses of its own part of SDL.
TEST(ScopedChanges, AChangeOfOneSubsystemRefusesOnlyUsesOfThatSubsystem) {
    struct Case {
        uint32_t change;
        uint32_t use;
        bool refused;
    };
    const Case cases[] = {
        {kScopeTimer, kScopeVideo, false},    {kScopeJoystick, kScopeVideo, false},
        {kScopeCdrom, kScopeVideo, false},    {kScopeAudio, kScopeVideo, false},
        {kScopeVideo, kScopeVideo, true},     {kScopeVideo, kScopeAudio, false},
        {kScopeAudio, kScopeAudio, true},     {kScopeJoystick, kScopeJoystick, true},
        {kScopeAll, kScopeTimer, true},       {kScopeVideo | kScopeAudio, kScopeAudio, true},
    };
    for (const Case& c : cases) {
        std::atomic<int> stage{0};
        std::thread changer([&] {
            LifecycleChange change(c.change);
            stage = 1;
            while (stage.load() < 2) std::this_thread::yield();
        });
        while (stage.load() < 1) std::this_thread::yield();
        {
            SdlUse use(c.use);
            EXPECT_EQ(!use, c.refused) << "change " << c.change << ", use " << c.use;
        }
        stage = 2;
        changer.join();
    }
}

TEST(ScopedChanges, UsesOfVideoNeverFailWhileAnotherThreadStartsAndStopsTheOtherSubsystems) {
    std::atomic<bool> stop{false};
    std::atomic<long> changes{0};
    std::thread changer([&] {
        const uint32_t others[] = {kScopeTimer, kScopeAudio, kScopeCdrom, kScopeJoystick};
        for (int i = 0; !stop.load(); i++) {
            LifecycleChange change(others[i % 4]);
            changes++;
        }
    });
    long refused = 0, uses = 0;
    for (; uses < 200000 || changes.load() < 100; uses++) {
        SdlUse use(kScopeVideo);
        if (!use) refused++;
    }
    stop = true;
    changer.join();
    EXPECT_EQ(refused, 0) << "of " << uses << " uses while " << changes.load() << " other changes ran";
}

// The lock-rank checker (debug builds): a lock taken against the order stops
// the process, naming both locks.
TEST(LockRank, ALockTakenOutOfOrderStopsADebugBuild) {
    static RankedMutex inner{LockRank::kRefcount, "inner lock"};
    static RankedMutex outer{LockRank::kPlayers, "outer lock"};
    auto wrongOrder = [] {
        std::lock_guard<RankedMutex> a(inner);
        std::lock_guard<RankedMutex> b(outer);
    };
    {
        std::lock_guard<RankedMutex> a(outer);
        std::lock_guard<RankedMutex> b(inner);
        EXPECT_EQ(lockrank::heldCount(), 2);
        inner.assertHeld();
    }
    EXPECT_EQ(lockrank::heldCount(), 0);
#ifndef NDEBUG
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(wrongOrder(), "lock order: taking outer lock while holding inner lock");
    EXPECT_DEATH(inner.assertHeld(), "not held");
#elif !defined(__SANITIZE_THREAD__)  // which reports the inversion itself
    wrongOrder();  // release builds only count
    EXPECT_EQ(lockrank::heldCount(), 0);
#else
    (void)wrongOrder;
#endif
}

}  // namespace
