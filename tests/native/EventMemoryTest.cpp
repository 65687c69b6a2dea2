/*
 * Checks how SDL event buffers and the data pointers of user events are tied to the integer
 * handles of the registry. The tests write an event through the buffer's pointer, or let SDL's
 * queue fill it, and read it back through the buffer's handle with readUserEvent. A data pointer
 * comes out as the handle it was registered under, or as 0 when the registry does not hold that
 * exact address. The registry outlives a single test, so the tests give back the handles they add.
 */
#include "event/EventMemory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "bridge/Registry.h"

namespace {

TEST(EventMemory, UserDataBecomesAHandleOnlyForObjectsTheRegistryKnows) {
    static int block[4];
    static int unknown[4];
    int32_t data = registryAdd(KIND_USER_DATA, block, sizeof block);
    ASSERT_NE(data, 0);
    EventBuffer other = newEventBuffer();
    ASSERT_NE(other.event, nullptr);

    struct Case {
        void* ptr;
        jint expected;
    } cases[] = {
        {nullptr, 0},
        {block, data},
        {other.event, other.handle},  // another event buffer is an object Java knows too
        {unknown, 0},
        {block + 1, 0},  // inside a known block is not the block
    };
    EventBuffer b = newEventBuffer();
    ASSERT_NE(b.event, nullptr);
    for (const Case& c : cases) {
        b.event->user.type = SDL_USEREVENT + 3;
        b.event->user.code = -42;
        b.event->user.data1 = c.ptr;
        // data2 stays the same while data1 changes, which shows that the two pointers are looked
        // up independently of each other.
        b.event->user.data2 = block;
        UserEventFields f{};
        ASSERT_TRUE(readUserEvent(b.handle, &f));
        EXPECT_EQ(f.type, SDL_USEREVENT + 3);
        EXPECT_EQ(f.code, -42);
        EXPECT_EQ(f.data1, c.expected) << "pointer " << c.ptr;
        EXPECT_EQ(f.data2, data);
    }

    // Once the object is gone, its old address reads as no data.
    registryTake(data, KIND_USER_DATA);
    UserEventFields f{};
    ASSERT_TRUE(readUserEvent(b.handle, &f));
    EXPECT_EQ(f.data2, 0);

    freeEventBuffer(b.handle);
    freeEventBuffer(other.handle);
}

TEST(EventMemory, UserDataSurvivesTheTripThroughSdlsQueue) {
    // SDL's event queue is started along with the video subsystem, and the push and poll below
    // need it.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    static char payload[16];
    int32_t data = registryAdd(KIND_USER_DATA, payload, sizeof payload);
    SDL_Event e{};
    e.user.type = SDL_USEREVENT;
    e.user.code = 7;
    e.user.data1 = payload;
    // An address that was never registered. It passes through the queue unchanged, as SDL copies
    // the event, and must still read as 0.
    e.user.data2 = reinterpret_cast<void*>(0x1234);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    EventBuffer b = newEventBuffer();
    ASSERT_EQ(SDL_PollEvent(b.event), 1);
    UserEventFields f{};
    ASSERT_TRUE(readUserEvent(b.handle, &f));
    EXPECT_EQ(f.code, 7);
    EXPECT_EQ(f.data1, data);
    EXPECT_EQ(f.data2, 0);
    freeEventBuffer(b.handle);
    registryTake(data, KIND_USER_DATA);
    SDL_Quit();
}

TEST(EventMemory, DeadHandlesReadNothingAndFreeOnce) {
    EventBuffer b = newEventBuffer();
    ASSERT_NE(b.handle, 0);
    EXPECT_EQ(b.event->type, SDL_NOEVENT) << "new buffers start empty";
    // Taken while b is still live, so that freeing it twice and then freeing handle 0 must lower
    // the count by exactly 1.
    int live = registryLiveCount(KIND_EVENT);
    freeEventBuffer(b.handle);
    freeEventBuffer(b.handle);
    freeEventBuffer(0);
    EXPECT_EQ(registryLiveCount(KIND_EVENT), live - 1);
    // Filled with nonzero values so that a failed read which cleared or overwrote code would be
    // noticed.
    UserEventFields f{9, 9, 9, 9};
    EXPECT_FALSE(readUserEvent(b.handle, &f));
    EXPECT_FALSE(readUserEvent(0, &f));
    EXPECT_EQ(f.code, 9);
    EXPECT_FALSE(lookup<SDL_Event>(b.handle));

    // A live handle of another kind is not an event buffer.
    static int other;
    int32_t h = registryAdd(KIND_RECT, &other, sizeof other);
    EXPECT_FALSE(lookup<SDL_Event>(h));
    freeEventBuffer(h);
    EXPECT_EQ(registryGet(h, KIND_RECT), &other) << "freeEvent leaves other kinds alone";
    registryTake(h, KIND_RECT);
}

}  // namespace
