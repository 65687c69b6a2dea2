package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import zuvi.testing.EventProbe;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.WithSdl;

@WithSdl(Main.SDL_INIT_VIDEO)
class EventQueueTest {
    private static final String POLL = "--JNI-- inside SDLPollEvent";
    private static final String POLL_OK = POLL + POLL + " event is NOT null";
    private static final String POLL_NULL = POLL + POLL + " event is null";

    private final List<Integer> buffers = new ArrayList<>();
    private int liveBefore;

    @BeforeEach
    void start() {
        liveBefore = Registry.liveCount(Registry.EVENT);
    }

    @AfterEach
    void stop() {
        for (int h : buffers) {
            SDLCustomEvent.freeEvent(h);
        }
        assertEquals(liveBefore, Registry.liveCount(Registry.EVENT), "every buffer made here is freed");
    }

    private int keep(int handle) {
        assertNotEquals(0, handle);
        buffers.add(handle);
        return handle;
    }

    private static int quiet(java.util.concurrent.Callable<Integer> poll) {
        return NativeOutput.call(poll).value;
    }

    /** Handles that name no live event buffer: freed, never issued. */
    private static int[] deadHandles() {
        int freed = SDLUserEvent.createHandle();
        SDLCustomEvent.freeEvent(freed);
        return new int[] {freed, 0x7fffffff, 12345, -1, Integer.MIN_VALUE};
    }

    @Test
    void pollOnEmptyQueueMakesANewBufferOfTypeZero() {
        int before = Registry.liveCount(Registry.EVENT);
        int h = keep(quiet(() -> EventDispatcher.SDLPollEvent(0)));
        assertEquals(before + 1, Registry.liveCount(Registry.EVENT));
        assertEquals(0, SDLEvent.getEventType(h));
    }

    @Test
    void pollReusesItsBufferAndKeepsTheEarlierEventBehindTypeZero() {
        assertEquals(0, EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 38, SDLKey.SDLK_a, SDLKey.KMOD_LSHIFT, 0));
        int h = keep(quiet(() -> EventDispatcher.SDLPollEvent(0)));
        assertEquals(SDLEvent.SDL_KEYDOWN, SDLEvent.getEventType(h));
        int live = Registry.liveCount(Registry.EVENT);

        assertEquals(h, quiet(() -> EventDispatcher.SDLPollEvent(h)), "an empty poll hands the same buffer back");
        assertEquals(0, SDLEvent.getEventType(h), "type byte reset");
        assertEquals(live, Registry.liveCount(Registry.EVENT), "no allocation after the first poll");

        SDLKeyboardEvent k = new SDLKeyboardEvent();
        k.loadKeyboardEvent(h);
        assertEquals(0, k.m_Type);
        assertEquals(1, k.m_State, "the other bytes still hold the key press");
        assertEquals(38, k.m_ScanCode);
        assertEquals(SDLKey.SDLK_a, k.m_Key);
        assertEquals(SDLKey.KMOD_LSHIFT, k.m_Mod);
    }

    @Test
    void pollLoopPrintsItsTraceOnEveryCallWithoutLineEnds() {
        NativeOutput.Captured<Integer> first = NativeOutput.call(() -> EventDispatcher.SDLPollEvent(0));
        int h = keep(first.value);
        assertEquals("--JNI-- inside SDLPollEvent--JNI-- inside SDLPollEvent event is NOT null", first.text());

        int user = keep(SDLUserEvent.createHandle());
        EventDispatcher.SDLPushEvent(user);
        EventDispatcher.SDLPushEvent(user);
        NativeOutput.Captured<Integer> loop = NativeOutput.call(() -> {
            int n = 0;
            while (true) {
                EventDispatcher.SDLPollEvent(h);
                if (SDLEvent.getEventType(h) == 0) {
                    return n;
                }
                n++;
            }
        });
        assertEquals(2, loop.value);
        assertEquals(POLL_OK.repeat(3), loop.text());
    }

    @Test
    void pollWithADeadHandleAllocatesNothingAndSaysSo() {
        for (int dead : deadHandles()) {
            int live = Registry.liveCount(Registry.EVENT);
            NativeOutput.Captured<Integer> r = NativeOutput.call(() -> EventDispatcher.SDLPollEvent(dead));
            assertEquals(0, r.value, "handle " + dead);
            assertEquals(POLL_NULL, r.text());
            assertEquals(live, Registry.liveCount(Registry.EVENT), "no buffer leaked for " + dead);
        }
    }

    @Test
    void pollWithADeadHandleLeavesTheQueueAlone() {
        EventDispatcher.SDLPushEvent(keep(SDLUserEvent.createHandle()));
        for (int dead : deadHandles()) {
            quiet(() -> EventDispatcher.SDLPollEvent(dead));
        }
        int h = keep(quiet(() -> EventDispatcher.SDLPollEvent(0)));
        assertEquals(SDLEvent.SDL_USEREVENT, SDLEvent.getEventType(h), "the pending event was not consumed");
    }

    @Test
    void pushOfZeroOrADeadHandleReturnsZeroAndPushesNothing() {
        assertEquals(0, EventDispatcher.SDLPushEvent(0));
        for (int dead : deadHandles()) {
            assertEquals(0, EventDispatcher.SDLPushEvent(dead), "handle " + dead);
        }
        int h = keep(quiet(() -> EventDispatcher.SDLPollEvent(0)));
        assertEquals(0, SDLEvent.getEventType(h), "queue still empty");
    }

    @Test
    void typeOfZeroOrADeadHandleIsZero() {
        assertEquals(0, SDLEvent.getEventType(0));
        for (int dead : deadHandles()) {
            assertEquals(0, SDLEvent.getEventType(dead), "handle " + dead);
        }
    }

    @Test
    void userEventRoundTripsAndOneBufferCanBePushedManyTimes() {
        int user = keep(SDLUserEvent.createHandle());
        assertEquals(SDLEvent.SDL_USEREVENT, SDLEvent.getEventType(user));
        for (int i = 0; i < 3; i++) {
            assertEquals(user, EventDispatcher.SDLPushEvent(user));
        }
        SDLCustomEvent.freeEvent(buffers.remove(buffers.size() - 1));
        // SDL copied each push: the queue holds three events after the buffer is gone.
        int h = keep(quiet(() -> EventDispatcher.SDLPollEvent(0)));
        for (int i = 0; i < 3; i++) {
            if (i > 0) {
                assertEquals(h, quiet(() -> EventDispatcher.SDLPollEvent(h)));
            }
            assertEquals(SDLEvent.SDL_USEREVENT, SDLEvent.getEventType(h), "event " + i);
            SDLUserEvent u = new SDLUserEvent();
            u.loadUserEvent(h);
            assertEquals(SDLEvent.SDL_USEREVENT, u.m_Type);
            assertEquals(0, u.m_Code);
            assertEquals(0, u.m_HandleData1);
            assertEquals(0, u.m_HandleData2);
        }
        quiet(() -> EventDispatcher.SDLPollEvent(h));
        assertEquals(0, SDLEvent.getEventType(h));
    }

    @Test
    void pushOnAFullQueueDropsTheEventButReturnsTheHandle() {
        int user = keep(SDLUserEvent.createHandle());
        for (int i = 0; i < 130; i++) {
            assertEquals(user, EventDispatcher.SDLPushEvent(user), "push " + i);
        }
        int h = keep(quiet(() -> EventDispatcher.SDLPollEvent(0)));
        int n = 0;
        while (SDLEvent.getEventType(h) != 0) {
            n++;
            quiet(() -> EventDispatcher.SDLPollEvent(h));
        }
        assertEquals(127, n, "SDL's queue holds 127 events");
    }

    @Test
    void eventStateWithTypeMinusOneActsOnAllTypes() {
        int[] types = {SDLEvent.SDL_KEYDOWN, SDLEvent.SDL_MOUSEMOTION, SDLEvent.SDL_QUIT, SDLEvent.SDL_USEREVENT, 31};
        assertEquals(1, EventDispatcher.SDLEventState((byte) SDLEvent.SDL_KEYDOWN, EventDispatcher.SDL_QUERY));

        EventDispatcher.SDLEventState((byte) -1, EventDispatcher.SDL_IGNORE);
        for (int t : types) {
            assertEquals(0, EventDispatcher.SDLEventState((byte) t, EventDispatcher.SDL_QUERY), "type " + t);
        }
        assertEquals(0, EventDispatcher.SDLEventState((byte) -1, EventDispatcher.SDL_ENABLE),
                "all types were ignored");
        for (int t : types) {
            assertEquals(1, EventDispatcher.SDLEventState((byte) t, EventDispatcher.SDL_QUERY), "type " + t);
        }
    }

    @Test
    void eventStateSetReturnsThePreviousStateAndIgnoringDropsQueuedEvents() {
        byte key = (byte) SDLEvent.SDL_KEYDOWN;
        EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 38, SDLKey.SDLK_a, 0, 0);
        assertEquals(1, EventDispatcher.SDLEventState(key, EventDispatcher.SDL_IGNORE));
        assertEquals(0, EventDispatcher.SDLEventState(key, EventDispatcher.SDL_QUERY));
        assertFalse(EventDispatcher.isEnabled(SDLEvent.SDL_KEYDOWN));
        int h = keep(quiet(() -> EventDispatcher.SDLPollEvent(0)));
        assertEquals(0, SDLEvent.getEventType(h), "the queued key press went with the ignore");
        assertEquals(0, EventDispatcher.SDLEventState(key, EventDispatcher.SDL_ENABLE));
        assertTrue(EventDispatcher.isEnabled(SDLEvent.SDL_KEYDOWN));
    }

    @ParameterizedTest
    @ValueSource(ints = {32, 100, 127, -128, -2})
    void eventStateOfATypeSdlDoesNotHaveIsIgnoredAndChangesNothing(int type) {
        EventDispatcher.SDLEventState((byte) SDLEvent.SDL_QUIT, EventDispatcher.SDL_IGNORE);
        int[] before = new int[SDLEvent.SDL_NUMEVENTS];
        for (int t = 0; t < before.length; t++) {
            before[t] = EventDispatcher.SDLEventState((byte) t, EventDispatcher.SDL_QUERY);
        }
        for (int state : new int[] {EventDispatcher.SDL_IGNORE, EventDispatcher.SDL_ENABLE, EventDispatcher.SDL_QUERY}) {
            assertEquals(0, EventDispatcher.SDLEventState((byte) type, state));
        }
        for (int t = 0; t < before.length; t++) {
            assertEquals(before[t], EventDispatcher.SDLEventState((byte) t, EventDispatcher.SDL_QUERY), "type " + t);
        }
        EventDispatcher.SDLEventState((byte) SDLEvent.SDL_QUIT, EventDispatcher.SDL_ENABLE);
    }

    @Test
    void freeEventOfZeroOrADeadHandleDoesNothing() {
        int h = SDLUserEvent.createHandle();
        int live = Registry.liveCount(Registry.EVENT);
        SDLCustomEvent.freeEvent(0);
        assertEquals(live, Registry.liveCount(Registry.EVENT));
        SDLCustomEvent.freeEvent(h);
        assertEquals(live - 1, Registry.liveCount(Registry.EVENT));
        SDLCustomEvent.freeEvent(h);
        for (int dead : deadHandles()) {
            SDLCustomEvent.freeEvent(dead);
        }
        assertEquals(live - 1, Registry.liveCount(Registry.EVENT));
        assertEquals(0, SDLEvent.getEventType(h), "a freed buffer is not read");
    }

    @Test
    void waitMakesANewBufferPerEvent() {
        int user = keep(SDLUserEvent.createHandle());
        EventDispatcher.SDLPushEvent(user);
        EventDispatcher.SDLPushEvent(user);
        int a = keep(EventDispatcher.SDLWaitEvent());
        int b = keep(EventDispatcher.SDLWaitEvent());
        assertNotEquals(a, b);
        assertEquals(SDLEvent.SDL_USEREVENT, SDLEvent.getEventType(a));
        assertEquals(SDLEvent.SDL_USEREVENT, SDLEvent.getEventType(b));
    }

    @Test
    void waitInOneThreadIsEndedByAPushFromAnother() throws Exception {
        AtomicInteger got = new AtomicInteger();
        Thread waiter = new Thread(() -> got.set(EventDispatcher.SDLWaitEvent()));
        waiter.start();
        // The waiter must really be blocked before the push; SDL polls its queue every 10 ms.
        waiter.join(300);
        assertTrue(waiter.isAlive(), "SDLWaitEvent returned with an empty queue");
        int user = keep(SDLUserEvent.createHandle());
        assertEquals(user, EventDispatcher.SDLPushEvent(user));
        waiter.join(TimeUnit.SECONDS.toMillis(30));
        assertFalse(waiter.isAlive(), "the push did not end the wait");
        int h = keep(got.get());
        assertNotEquals(user, h);
        assertEquals(SDLEvent.SDL_USEREVENT, SDLEvent.getEventType(h));
    }
}
