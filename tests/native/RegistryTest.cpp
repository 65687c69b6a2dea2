/*
 * Exercises the handle registry, which exchanges raw pointers for int32_t handles tagged with a
 * kind, from single calls up to several threads. The first group follows a handle from registryAdd
 * or registryIntern through lookup to registryTake, including handles that depend on an owner. The
 * RegistryLifetime group checks when an object may be destroyed: a pin postpones the destroy
 * callback given to registryRetire, and registrySafePoint runs it later, whereas registryTake
 * blocks until the pin is gone. The registry is shared by the whole process, so the tests give
 * back what they register or compare against a count taken beforehand.
 */
#include "bridge/Registry.h"

#include <gtest/gtest.h>

#include "ManyThreads.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

// The tests use just the addresses of these elements as objects to register; the values stored in
// them play no part.
int dummy[64];

TEST(Registry, HandlesArePositiveAndNeverMinusOne) {
    std::vector<int32_t> hs;
    for (int i = 0; i < 1000; i++) {
        // All 1000 handles are live together over 64 addresses, so the same pointer is added again
        // while its earlier registrations still exist.
        int32_t h = registryAdd(KIND_EVENT, &dummy[i % 64]);
        ASSERT_GT(h, 0);
        ASSERT_NE(h, -1);
        hs.push_back(h);
    }
    for (int32_t h : hs) registryTake(h, KIND_EVENT);
}

TEST(Registry, LookupChecksKind) {
    int32_t h = registryAdd(KIND_CURSOR, &dummy[1], 16);
    EXPECT_EQ(registryGet(h, KIND_CURSOR), &dummy[1]);
    EXPECT_EQ(registryGet(h, KIND_SURFACE), nullptr);
    RegistryEntry e{};
    // The second argument is a set of kind bits, so one lookup can accept several kinds; e.kind
    // then tells which one the handle really has.
    ASSERT_TRUE(registryLookup(h, kindBit(KIND_SURFACE) | kindBit(KIND_CURSOR), &e));
    EXPECT_EQ(e.size, 16u);
    EXPECT_EQ(e.kind, KIND_CURSOR);
    // This has to come before the take with the right kind: that one succeeding shows that the
    // failed attempt left the handle alive.
    EXPECT_EQ(registryTake(h, KIND_SURFACE), nullptr) << "a wrong-kind take must not revoke";
    EXPECT_EQ(registryTake(h, KIND_CURSOR), &dummy[1]);
}

TEST(Registry, StaleHandleIsNeverAliased) {
    std::set<int32_t> seen;
    int32_t first = registryAdd(KIND_EVENT, &dummy[2]);
    registryTake(first, KIND_EVENT);
    // Reuse the slot many times: the first handle must stay dead throughout.
    for (int i = 0; i < 5000; i++) {
        int32_t h = registryAdd(KIND_EVENT, &dummy[3]);
        // With 2047 generations to a slot, 5000 different handles need at least three slots, so
        // the test also depends on freed slots being rotated rather than reused immediately.
        ASSERT_EQ(seen.count(h), 0u) << "handle " << h << " came back";
        seen.insert(h);
        EXPECT_EQ(registryGet(first, KIND_EVENT), nullptr);
        registryTake(h, KIND_EVENT);
    }
}

TEST(Registry, ZeroMinusOneAndGarbageNameNothing) {
    // A positive number is not enough to be a handle. The low 20 bits are the slot, as the
    // recycling test below masks them, so 1 and 7 have nothing above the slot bits, while 1 << 20
    // has slot bits of zero.
    for (int32_t h : {0, -1, 1, 7, 0x7fffffff, -12345, 1 << 20}) {
        EXPECT_EQ(registryGet(h, KIND_SURFACE), nullptr) << h;
        EXPECT_EQ(registryTake(h, KIND_SURFACE), nullptr) << h;
    }
}

TEST(Registry, TakeTwiceGivesTheObjectOnce) {
    int32_t h = registryAdd(KIND_SURFACE, &dummy[4]);
    EXPECT_EQ(registryTake(h, KIND_SURFACE), &dummy[4]);
    EXPECT_EQ(registryTake(h, KIND_SURFACE), nullptr);
}

TEST(Registry, InternGivesTheSameHandleWhileLive) {
    int32_t a = registryIntern(KIND_PIXEL_FORMAT, &dummy[5]);
    int32_t b = registryIntern(KIND_PIXEL_FORMAT, &dummy[5]);
    EXPECT_EQ(a, b);
    // This handle is not kept, which is why the end of the test has to recover it with
    // registryFind before taking it.
    EXPECT_NE(registryIntern(KIND_PALETTE, &dummy[5]), a) << "another kind is another handle";
    EXPECT_EQ(registryFind(KIND_PIXEL_FORMAT, &dummy[5]), a);
    registryTake(a, KIND_PIXEL_FORMAT);
    int32_t c = registryIntern(KIND_PIXEL_FORMAT, &dummy[5]);
    // Interning reuses a handle only while it is live; after the take the same pointer and kind
    // must get a new one, or holders of the old number would see it revived.
    EXPECT_NE(c, a);
    registryTake(c, KIND_PIXEL_FORMAT);
    registryTake(registryFind(KIND_PALETTE, &dummy[5]), KIND_PALETTE);
}

TEST(Registry, DerivedHandlesDieWithTheirOwner) {
    int32_t owner = registryAdd(KIND_SURFACE, &dummy[6]);
    // The last argument names the owner and the one before it is the size. Ownership chains: the
    // palette belongs to the format, which belongs to the surface.
    int32_t fmt = registryIntern(KIND_PIXEL_FORMAT, &dummy[7], 0, owner);
    int32_t pal = registryIntern(KIND_PALETTE, &dummy[8], 0, fmt);  // grandchild
    ASSERT_NE(registryGet(pal, KIND_PALETTE), nullptr);
    // Taking the owner revokes the whole chain, so the two derived handles need no take of their
    // own.
    registryTake(owner, KIND_SURFACE);
    EXPECT_EQ(registryGet(fmt, KIND_PIXEL_FORMAT), nullptr);
    EXPECT_EQ(registryGet(pal, KIND_PALETTE), nullptr);
    // The search by pointer must forget the child as well, otherwise a later intern of this
    // address could return a dead handle.
    EXPECT_EQ(registryFind(KIND_PIXEL_FORMAT, &dummy[7]), 0);
}

TEST(Registry, RevokeChildrenKeepsTheOwner) {
    int32_t owner = registryAdd(KIND_CURSOR, &dummy[9]);
    int32_t bits = registryAdd(KIND_CURSOR_BITMAP, &dummy[10], 32, owner);
    registryRevokeChildren(owner);
    EXPECT_EQ(registryGet(bits, KIND_CURSOR_BITMAP), nullptr);
    EXPECT_EQ(registryGet(owner, KIND_CURSOR), &dummy[9]);
    registryTake(owner, KIND_CURSOR);
}

TEST(Registry, AChildOfADeadOwnerIsRefused) {
    int32_t owner = registryAdd(KIND_CURSOR, &dummy[11]);
    registryTake(owner, KIND_CURSOR);
    // Zero is the failure result of registryAdd. A child accepted here would have no owner left
    // whose end could revoke it.
    EXPECT_EQ(registryAdd(KIND_CURSOR_BITMAP, &dummy[12], 0, owner), 0);
}

TEST(Registry, LiveCountFollowsAddAndTake) {
    // Counted relative to the starting value, since registrations made elsewhere in the process
    // may still be live.
    int before = registryLiveCount(KIND_AUDIO_SPEC);
    int32_t a = registryAdd(KIND_AUDIO_SPEC, &dummy[13]);
    int32_t b = registryAdd(KIND_AUDIO_SPEC, &dummy[14]);
    EXPECT_EQ(registryLiveCount(KIND_AUDIO_SPEC), before + 2);
    EXPECT_EQ(zuviRegistryLiveCount(KIND_AUDIO_SPEC), before + 2);
    registryTake(a, KIND_AUDIO_SPEC);
    registryTake(b, KIND_AUDIO_SPEC);
    EXPECT_EQ(registryLiveCount(KIND_AUDIO_SPEC), before);
}

TEST(Registry, FindAnyByPointer) {
    int32_t h = registryAdd(KIND_USER_DATA, &dummy[15], 4);
    EXPECT_EQ(registryFindAny(&dummy[15]), h);
    EXPECT_EQ(registryFindAny(&dummy[16]), 0);
    EXPECT_EQ(registryFindAny(nullptr), 0);
    registryTake(h, KIND_USER_DATA);
    EXPECT_EQ(registryFindAny(&dummy[15]), 0);
}

TEST(Registry, UpdateRepointsALiveHandleOnly) {
    // A handle may be registered with a null pointer and be given its object later through
    // registryUpdate.
    int32_t h = registryAdd(KIND_AUDIO_STREAM, nullptr, 0);
    ASSERT_GT(h, 0);
    EXPECT_FALSE(registryUpdate(h, KIND_SAMPLE_BUFFER, &dummy[30], 8)) << "wrong kind";
    ASSERT_TRUE(registryUpdate(h, KIND_AUDIO_STREAM, &dummy[31], 64));
    RegistryEntry e{};
    ASSERT_TRUE(registryLookup(h, kindBit(KIND_AUDIO_STREAM), &e));
    EXPECT_EQ(e.ptr, &dummy[31]);
    EXPECT_EQ(e.size, 64u);
    // The by-pointer index keeps the registration pointer, and take still
    // clears it, so nothing stale is left behind for later lookups.
    EXPECT_EQ(registryFind(KIND_AUDIO_STREAM, nullptr), h);
    // Take returns the updated pointer, although the search by pointer still went by the null one
    // used at registration.
    EXPECT_EQ(registryTake(h, KIND_AUDIO_STREAM), &dummy[31]);
    EXPECT_EQ(registryFind(KIND_AUDIO_STREAM, nullptr), 0);
    EXPECT_FALSE(registryUpdate(h, KIND_AUDIO_STREAM, &dummy[32], 8)) << "dead handle";
    for (int32_t bad : {0, -1, 7}) EXPECT_FALSE(registryUpdate(bad, KIND_AUDIO_STREAM, &dummy[32], 8));
}

TEST(Registry, ConcurrentAddLookupTakeFromSeveralThreads) {
    // A reader thread keeps resolving a long-lived handle while writers churn.
    int32_t stable = registryAdd(KIND_AUDIO_STREAM, &dummy[20], 1024);
    std::atomic<bool> stop{false};
    std::atomic<long> badReads{0};
    std::thread reader([&] {
        while (!stop.load()) {
            RegistryEntry e{};
            // Pointer and size are checked from the same lookup, so an entry mixed from two
            // registrations would count as a bad read too.
            if (!registryLookup(stable, kindBit(KIND_AUDIO_STREAM), &e) || e.ptr != &dummy[20] || e.size != 1024)
                badReads++;
        }
    });
    std::vector<std::thread> writers;
    std::atomic<long> aliased{0};
    for (int t = 0; t < 4; t++) {
        // t is captured by value because the loop changes it while the threads run. Each writer
        // registers its own address, dummy[30] to dummy[33], so getting another writer's object
        // shows up as a mismatch.
        writers.emplace_back([&, t] {
            for (int i = 0; i < 20000; i++) {
                int32_t h = registryAdd(KIND_SAMPLE_BUFFER, &dummy[30 + t], static_cast<size_t>(i));
                if (registryGet(h, KIND_SAMPLE_BUFFER) != &dummy[30 + t]) aliased++;
                if (registryTake(h, KIND_SAMPLE_BUFFER) != &dummy[30 + t]) aliased++;
                if (registryGet(h, KIND_SAMPLE_BUFFER) != nullptr) aliased++;
            }
        });
    }
    // The writers are joined before stop is set, which keeps the reader looking up the stable
    // handle for as long as they churn.
    for (auto& w : writers) w.join();
    stop = true;
    reader.join();
    EXPECT_EQ(badReads.load(), 0);
    EXPECT_EQ(aliased.load(), 0);
    registryTake(stable, KIND_AUDIO_STREAM);
}

}  // namespace

namespace {

// Shared by the lifetime tests that pass countDestroy, so each of them resets it before
// registering anything.
std::atomic<int> gDestroyed{0};
void countDestroy(void*) { gDestroyed++; }

TEST(RegistryLifetime, PinnedObjectOutlivesRetireAndIsDestroyedOnceAtUnpin) {
    gDestroyed = 0;
    int32_t h = registryAdd(KIND_SURFACE, &dummy[40]);
    RegistryEntry e{};
    RegistryPin pin;
    ASSERT_TRUE(registryPin(h, kindBit(KIND_SURFACE), &e, &pin));
    // True means that this call revoked the handle, not that the object is gone: the pin still
    // holds back the callback.
    EXPECT_TRUE(registryRetire(h, KIND_SURFACE, countDestroy));
    EXPECT_FALSE(registryRetire(h, KIND_SURFACE, countDestroy)) << "retired twice";
    EXPECT_EQ(registryGet(h, KIND_SURFACE), nullptr) << "revoked at once";
    EXPECT_EQ(gDestroyed.load(), 0) << "destroyed while pinned";
    pin.release();
    EXPECT_EQ(gDestroyed.load(), 0) << "a release only marks";
    registrySafePoint(true);
    EXPECT_EQ(gDestroyed.load(), 1);
    RegistryPin again;
    EXPECT_FALSE(registryPin(h, kindBit(KIND_SURFACE), &e, &again));
}

TEST(RegistryLifetime, UnpinnedRetireDestroysAtOnce) {
    gDestroyed = 0;
    int32_t h = registryAdd(KIND_SURFACE, &dummy[41]);
    EXPECT_TRUE(registryRetire(h, KIND_SURFACE, countDestroy));
    EXPECT_EQ(gDestroyed.load(), 1);
}

TEST(RegistryLifetime, PinOnADerivedHandleKeepsItsOwnerAlive) {
    gDestroyed = 0;
    int32_t owner = registryAdd(KIND_SURFACE, &dummy[42]);
    int32_t fmt = registryIntern(KIND_PIXEL_FORMAT, &dummy[43], 0, owner);
    RegistryEntry e{};
    RegistryPin pin;
    ASSERT_TRUE(registryPin(fmt, kindBit(KIND_PIXEL_FORMAT), &e, &pin));
    // Retiring the surface revokes the format too, but the pin taken through the format must also
    // protect the surface, because a derived object may point into its owner.
    registryRetire(owner, KIND_SURFACE, countDestroy);
    EXPECT_EQ(registryGet(fmt, KIND_PIXEL_FORMAT), nullptr) << "the child dies with its owner";
    EXPECT_EQ(gDestroyed.load(), 0) << "but the owner's object waits for the child's user";
    pin.release();
    registrySafePoint(true);
    EXPECT_EQ(gDestroyed.load(), 1);
}

TEST(RegistryLifetime, TakeWaitsForAnotherThreadsPin) {
    int32_t h = registryAdd(KIND_OVERLAY, &dummy[44]);
    RegistryEntry e{};
    // Held by pointer so that the test can end the pin at a chosen moment: reset() runs its
    // destructor, which releases it.
    auto pin = std::make_unique<RegistryPin>();
    ASSERT_TRUE(registryPin(h, kindBit(KIND_OVERLAY), &e, pin.get()));
    std::atomic<bool> taken{false};
    std::thread taker([&] {
        EXPECT_EQ(registryTake(h, KIND_OVERLAY), &dummy[44]);
        taken = true;
    });
    // Gives the taker time to revoke the handle and block. The checks that follow need both: the
    // handle already dead and the take not yet returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(taken.load()) << "take returned while the object was in use";
    EXPECT_EQ(registryGet(h, KIND_OVERLAY), nullptr) << "but the handle is already dead";
    pin.reset();
    taker.join();
    EXPECT_TRUE(taken.load());
}

TEST(RegistryLifetime, UsersOnManyThreadsNeverSeeADestroyedObject) {
    // Users pin, check the object is intact, and leave, while a freer retires
    // every object under them.
    many_threads::usersNeverSeeADestroyedObject(
        KIND_USER_DATA, [](const std::atomic<int32_t>* handles, int count, unsigned* seed, long* bad) {
            RegistryEntry e{};
            RegistryPin pin;
            // A failed pin is no error, as the freer may have retired the object first; it counts
            // as nothing found.
            if (!registryPin(handles[many_threads::nextIndex(seed, count)].load(), kindBit(KIND_USER_DATA), &e, &pin))
                return 0L;
            // Read while pin is still in scope; it is released only on return, so a value other
            // than 1 means the object was destroyed under a pin.
            if (static_cast<many_threads::Obj*>(e.ptr)->alive.load() != 1) ++*bad;
            return 1L;
        });
}

TEST(RegistryLifetime, SlotsAreRecycledForeverAndStaleHandlesStayDeadWithinTheDelay) {
    // With a reuse delay of 8 slots, one slot runs through all its 2047
    // generations every ~16000 registrations: a registry that retired used-up
    // slots would run dry here, and a stale handle must stay dead for at least
    // delay * generations later registrations.
    registrySetReuseDelayForTesting(8);
    // Whatever earlier tests of this process freed waits in the queue ahead
    // of the loop's slots, and would spread the loop over all of them: hold
    // registrations live until only the delay's worth is left.
    std::vector<int32_t> held;
    // Stops with 8 free slots, equal to the reuse delay, so that the loop below keeps cycling
    // through a small set.
    while (registryFreeSlotsForTesting() > 8) {
        int32_t h = registryAdd(KIND_EVENT, &dummy[52]);
        ASSERT_GT(h, 0) << "registration failed while draining the free queue";
        held.push_back(h);
    }
    int32_t first = registryAdd(KIND_EVENT, &dummy[50]);
    registryTake(first, KIND_EVENT);
    std::set<uint32_t> slots;
    for (int i = 0; i < 200000; i++) {
        int32_t h = registryAdd(KIND_EVENT, &dummy[51]);
        ASSERT_GT(h, 0) << "registration " << i << " failed";
        // 8 * 2000 is 16000, a little under the 8 * 2047 = 16376 registrations after which the
        // first handle may legitimately come round again.
        if (i < 8 * 2000) {
            ASSERT_NE(h, first) << "stale handle named a new object after " << i;
        }
        slots.insert(static_cast<uint32_t>(h) & 0xFFFFF);
        registryTake(h, KIND_EVENT);
    }
    registrySetReuseDelayForTesting(0);
    for (int32_t h : held) registryTake(h, KIND_EVENT);
    // Retiring used-up slots would have taken a fresh slot every 2047 uses.
    EXPECT_LT(slots.size(), 64u) << "slots were retired instead of recycled";
}

}  // namespace
