// The many-thread check shared by the registry's suites: users look objects
// up on several threads while one thread frees every object under them; no
// user may ever see a destroyed object, and each object is destroyed once.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bridge/Registry.h"

namespace many_threads {

struct Obj {
    std::atomic<int> alive{1};
};

inline std::atomic<int>& destroyedCount() {
    static std::atomic<int> n{0};
    return n;
}

inline void destroyObj(void* p) {
    static_cast<Obj*>(p)->alive.fetch_sub(1);
    destroyedCount()++;
}

// lookupSome(handles, count, &seed) runs one user step: it looks some of the
// handles up and returns how many live objects it found, adding to *bad each
// one that was already destroyed.
template <class LookupSome>
void usersNeverSeeADestroyedObject(HandleKind kind, LookupSome lookupSome) {
    destroyedCount() = 0;
    constexpr int kObjects = 20000;
    std::vector<Obj> objs(kObjects);
    std::vector<std::atomic<int32_t>> handles(kObjects);
    for (int i = 0; i < kObjects; i++) handles[i] = registryAdd(kind, &objs[i]);
    std::atomic<long> bad{0}, found{0};
    std::atomic<bool> stop{false};
    std::atomic<int> running{0};  // users that have found a live object
    constexpr int kUsers = 4;
    std::vector<std::thread> users;
    for (int t = 0; t < kUsers; t++) {
        users.emplace_back([&, t] {
            unsigned seed = static_cast<unsigned>(t);
            long mine = 0, wrong = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                bool first = mine == 0;
                mine += lookupSome(handles.data(), kObjects, &seed, &wrong);
                if (first && mine > 0) running++;
            }
            found += mine;
            bad += wrong;
        });
    }
    // On a loaded machine the freer could retire everything before a user
    // ran at all: it starts once every user is looking objects up (or after
    // a generous bound, when the check below then fails).
    for (int i = 0; i < 30000 && running.load() < kUsers; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < kObjects; i++) registryRetire(handles[i].load(), kind, destroyObj);
    stop = true;
    for (auto& u : users) u.join();
    // The users have ended: a safe point finishes whatever they held back.
    registrySafePoint(true);
    EXPECT_GT(found.load(), 0) << "the users never found a live object: the test tested nothing";
    EXPECT_EQ(bad.load(), 0) << "a user saw a destroyed object";
    EXPECT_EQ(destroyedCount().load(), kObjects) << "every object destroyed exactly once";
    for (auto& o : objs) EXPECT_EQ(o.alive.load(), 0);
}

inline unsigned nextIndex(unsigned* seed, int count) {
    *seed = *seed * 1103515245u + 12345u;
    return *seed % static_cast<unsigned>(count);
}

}  // namespace many_threads
