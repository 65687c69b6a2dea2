// Surfaces are looked up without a pin inside an SdlUse; a free of one waits,
// without blocking, for every thread that was inside an SdlUse when the
// handle went.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "bridge/Registry.h"
#include "core/Lifecycle.h"
#include "ManyThreads.h"

namespace {

using registry_detail::sectionLookup;

std::atomic<int> gFreed{0};
void countFree(void*) { gFreed++; }

// One step at a time between the test and a user thread.
class Steps {
public:
    void reach(int n) {
        std::lock_guard<std::mutex> g(m_);
        step_ = n;
        cv_.notify_all();
    }
    void await(int n) {
        std::unique_lock<std::mutex> g(m_);
        cv_.wait(g, [&] { return step_ >= n; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int step_ = 0;
};

int gObject[4];

TEST(SectionLifetime, ASurfaceFreedWhileAnotherThreadIsInsideAnSdlUseWaitsForTheOutermostUseToEnd) {
    gFreed = 0;
    int32_t h = registryAdd(KIND_SURFACE, &gObject[0]);
    Steps steps;
    std::atomic<int> freedWhileInner{-1}, freedWhileOuter{-1};
    std::thread user([&] {
        SdlUse outer;
        ASSERT_TRUE(outer);
        {
            SdlUse inner;
            EXPECT_EQ(sectionLookup(h, KIND_SURFACE), &gObject[0]);
            steps.reach(1);
            steps.await(2);  // the handle is freed now
        }
        freedWhileInner = gFreed.load();
        steps.reach(3);
        steps.await(4);
        freedWhileOuter = gFreed.load();
    });
    steps.await(1);
    EXPECT_TRUE(registryRetire(h, KIND_SURFACE, countFree));
    EXPECT_EQ(gFreed.load(), 0) << "freed under a thread that may be using it";
    {
        SdlUse mine;
        EXPECT_EQ(sectionLookup(h, KIND_SURFACE), nullptr) << "a use after the free still found it";
    }
    EXPECT_EQ(gFreed.load(), 0) << "this thread's own use does not decide for the other thread";
    steps.reach(2);
    steps.await(3);
    registrySafePoint(true);
    EXPECT_EQ(gFreed.load(), 0) << "freed while the user's outermost use still runs";
    steps.reach(4);
    user.join();
    EXPECT_EQ(freedWhileInner.load(), 0) << "freed when an inner use ended";
    EXPECT_EQ(freedWhileOuter.load(), 0);
    EXPECT_EQ(gFreed.load(), 0) << "leaving a use only marks: the user never destroys";
    registrySafePoint(true);
    EXPECT_EQ(gFreed.load(), 1) << "freed exactly once, at the safe point after the outermost use ended";
}

TEST(SectionLifetime, AFreeWithNoThreadInsideAnSdlUseHappensAtOnce) {
    gFreed = 0;
    int32_t h = registryAdd(KIND_SURFACE, &gObject[1]);
    std::thread idle([] {
        SdlUse u;  // a use that ends before the free
    });
    idle.join();
    EXPECT_TRUE(registryRetire(h, KIND_SURFACE, countFree));
    EXPECT_EQ(gFreed.load(), 1);
}

TEST(SectionLifetime, AThreadThatLeftItsUseAndBeganAnotherNoLongerHoldsTheFreeBack) {
    // Two users inside uses when the surface goes. The first leaves and
    // begins another use, which cannot have found it; when the second user
    // leaves, nothing holds the surface any more.
    gFreed = 0;
    int32_t h = registryAdd(KIND_SURFACE, &gObject[2]);
    Steps a, b;
    std::thread first([&] {
        {
            SdlUse before;
            a.reach(1);
            a.await(2);
        }
        SdlUse later;
        a.reach(3);
        a.await(4);
    });
    std::thread second([&] {
        SdlUse before;
        b.reach(1);
        b.await(2);
    });
    a.await(1);
    b.await(1);
    registryRetire(h, KIND_SURFACE, countFree);
    a.reach(2);
    a.await(3);  // the first user is inside its later use
    EXPECT_EQ(gFreed.load(), 0) << "freed while the second user may be using it";
    b.reach(2);
    second.join();
    registrySafePoint(true);
    EXPECT_EQ(gFreed.load(), 1) << "the first user's later use held the free back";
    a.reach(4);
    first.join();
    EXPECT_EQ(gFreed.load(), 1);
}

TEST(SectionLifetime, UsersOnManyThreadsNeverSeeAFreedSurface) {
    many_threads::usersNeverSeeADestroyedObject(
        KIND_SURFACE, [](const std::atomic<int32_t>* handles, int count, unsigned* seed, long* bad) {
            long found = 0;
            SdlUse use;
            for (int k = 0; k < 4; k++) {
                auto* o = static_cast<many_threads::Obj*>(
                    sectionLookup(handles[many_threads::nextIndex(seed, count)].load(), KIND_SURFACE));
                if (o == nullptr) continue;
                found++;
                if (o->alive.load() != 1) ++*bad;
            }
            return found;
        });
}

}  // namespace
