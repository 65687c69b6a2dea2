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
    steps.reach(4);
    user.join();
    EXPECT_EQ(freedWhileInner.load(), 0) << "freed when an inner use ended";
    EXPECT_EQ(freedWhileOuter.load(), 0);
    EXPECT_EQ(gFreed.load(), 1) << "freed exactly once, as the outermost use ended";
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
    EXPECT_EQ(gFreed.load(), 1) << "the first user's later use held the free back";
    a.reach(4);
    first.join();
    EXPECT_EQ(gFreed.load(), 1);
}

TEST(SectionLifetime, UsersOnManyThreadsNeverSeeAFreedSurface) {
    struct Obj {
        std::atomic<int> alive{1};
    };
    static std::atomic<int> freed{0};
    freed = 0;
    constexpr int kObjects = 20000;
    std::vector<Obj> objs(kObjects);
    std::vector<std::atomic<int32_t>> handles(kObjects);
    for (int i = 0; i < kObjects; i++) handles[i] = registryAdd(KIND_SURFACE, &objs[i]);
    std::atomic<long> bad{0}, found{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> users;
    for (int t = 0; t < 4; t++) {
        users.emplace_back([&, t] {
            unsigned i = t;
            while (!stop.load(std::memory_order_relaxed)) {
                SdlUse use;
                for (int k = 0; k < 4; k++) {
                    i = i * 1103515245u + 12345u;
                    auto* o = static_cast<Obj*>(sectionLookup(handles[i % kObjects].load(), KIND_SURFACE));
                    if (o == nullptr) continue;
                    found++;
                    if (o->alive.load() != 1) bad++;
                }
            }
        });
    }
    for (int i = 0; i < kObjects; i++) {
        registryRetire(handles[i].load(), KIND_SURFACE, [](void* p) {
            static_cast<Obj*>(p)->alive.fetch_sub(1);
            freed++;
        });
    }
    stop = true;
    for (auto& u : users) u.join();
    // The users' last uses ended: whatever they held back is freed by now.
    EXPECT_GT(found.load(), 0) << "the users never found a live surface: the test tested nothing";
    EXPECT_EQ(bad.load(), 0) << "a user saw a freed surface";
    EXPECT_EQ(freed.load(), kObjects) << "every surface freed exactly once";
    for (auto& o : objs) EXPECT_EQ(o.alive.load(), 0);
}

}  // namespace
