package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import java.util.ArrayList;
import java.util.List;
import java.util.function.IntConsumer;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.EventProbe;
import zuvi.testing.NativeOutput;
import zuvi.testing.WithSdl;

@WithSdl(Main.SDL_INIT_VIDEO)
class EventMirrorTest {
    private final List<Integer> buffers = new ArrayList<>();

    @AfterEach
    void stop() {
        for (int h : buffers) {
            SDLCustomEvent.freeEvent(h);
        }
    }

    /** Polls the next event into a new buffer (freed after the test) and checks that one came. */
    private int next() {
        int h = NativeOutput.call(() -> EventDispatcher.SDLPollEvent(0)).value;
        assertNotEquals(0, h);
        buffers.add(h);
        assertNotEquals(0, SDLEvent.getEventType(h), "an event was pending");
        return h;
    }

    @ParameterizedTest(name = "type {0} state {1} scan {2} key {3} mod {4} unicode {5}")
    @CsvSource({
        // type, state, scan code, key, mod, unicode -> scan code and unicode as Java reads them
        "2, 1,  38,  97, 0,      0,       38,  0",
        "3, 0, 200, 282, 0x1001, 0x20AC, -56, 0x20AC",
        "2, 1, 255, 323, 0x8000, 0xFFFF,  -1, -1",
        "3, 0, 128, 0,   0xFFFF, 0x8000, -128, -32768",
    })
    void keyboardEventKeepsTheBitsOfEveryMember(int type, int state, int scan, int key, String mod,
            String unicode, int scanInJava, String unicodeInJava) {
        int m = Integer.decode(mod);
        int u = Integer.decode(unicode);
        assertEquals(0, EventProbe.pushKey(type, state, scan, key, m, u));
        int h = next();
        assertEquals(type, SDLEvent.getEventType(h));
        SDLKeyboardEvent k = new SDLKeyboardEvent();
        k.loadKeyboardEvent(h);
        assertEquals((byte) type, k.m_Type);
        assertEquals((byte) state, k.m_State);
        assertEquals(scanInJava, k.m_ScanCode);
        assertEquals((short) (int) Integer.decode(unicodeInJava), k.m_UniCode);
        assertEquals(key, k.m_Key);
        assertEquals(m, k.m_Mod);
        assertEquals(EventProbe.sdlKeyName(key), k.m_KeyName);
        assertEquals(scan, k.getScanCode());
        assertEquals((char) u, k.getUnicode());
        assertEquals(state == 1, k.isPressed());
    }

    @ParameterizedTest(name = "key {0} is named \"{1}\"")
    @CsvSource({
        "97, a",
        "13, return",
        "304, left shift",
        "282, f1",
        "273, up",
        "0, unknown key",
        "323, unknown key",
        "-1, unknown key",
        "100000, unknown key",
        "-2147483648, unknown key",
    })
    void keyNameIsSdlsName(int key, String name) {
        SDLKeyboardEvent k = new SDLKeyboardEvent();
        k.SDLKeyName(key);
        assertEquals(name, k.m_KeyName);
        assertEquals(name, SDLKeyboardEvent.keyName(key));
    }

    @Test
    void keyNameMatchesSdlForEveryKeyCode() {
        SDLKeyboardEvent k = new SDLKeyboardEvent();
        for (int key = 0; key <= SDLKey.SDLK_LAST; key++) {
            k.SDLKeyName(key);
            assertEquals(EventProbe.sdlKeyName(key), k.m_KeyName, "key " + key);
        }
    }

    @ParameterizedTest(name = "motion state {0} to {1},{2} by {3},{4}")
    @CsvSource({
        // state, x, y, xrel, yrel -> x and y as Java reads them
        "0,     10,    20,    -3,      5,     10,     20",
        "1,  40000,     0,     0,     -1, -25536,      0",
        "5,  65535, 32768, 32767, -32768,     -1, -32768",
        "255,    0, 40000,     3,      0,      0, -25536",
    })
    void motionEventKeepsTheBitsOfEveryMember(int state, int x, int y, int xrel, int yrel, short xInJava,
            short yInJava) {
        assertEquals(0, EventProbe.pushMotion(state, x, y, xrel, yrel));
        int h = next();
        assertEquals(SDLEvent.SDL_MOUSEMOTION, SDLEvent.getEventType(h));
        SDLMouseMotionEvent e = new SDLMouseMotionEvent();
        e.loadMouseMotionEvent(h);
        assertEquals(SDLEvent.SDL_MOUSEMOTION, e.m_Type);
        assertEquals((byte) state, e.m_State);
        assertEquals(xInJava, e.m_X);
        assertEquals(yInJava, e.m_Y);
        assertEquals((short) xrel, e.m_XRel);
        assertEquals((short) yrel, e.m_YRel);
        assertEquals(x, e.getX());
        assertEquals(y, e.getY());
        assertEquals(xrel, e.getXRel());
        assertEquals(yrel, e.getYRel());
        assertEquals((state & 1) != 0, e.isButtonHeld(SDLMouseButtonEvent.SDL_BUTTON_LEFT));
        assertEquals((state & 4) != 0, e.isButtonHeld(SDLMouseButtonEvent.SDL_BUTTON_RIGHT));
    }

    @Test
    void warpedPointerArrivesAsARealMotionEvent() {
        try (SDLSurface screen = Video.setVideoMode(320, 240, 32, SDLSurface.SDL_SWSURFACE)) {
            assertNotEquals(0, screen.handle());
            // SDL makes the motion itself: from its last position (0,0) to the warp target.
            Video.SDLWarpMouse((short) 30, (short) 40);
            int h = next();
            assertEquals(SDLEvent.SDL_MOUSEMOTION, SDLEvent.getEventType(h));
            SDLMouseMotionEvent m = new SDLMouseMotionEvent();
            m.loadMouseMotionEvent(h);
            assertEquals("30,40 by 30,40", m.getX() + "," + m.getY() + " by " + m.getXRel() + "," + m.getYRel());
            Video.SDLWarpMouse((short) 27, (short) 40);
            NativeOutput.call(() -> EventDispatcher.SDLPollEvent(h));
            m.loadMouseMotionEvent(h);
            assertEquals(SDLEvent.SDL_MOUSEMOTION, m.getType());
            assertEquals(-3, m.m_XRel, "three to the left");
            assertEquals(0, m.m_YRel);
        }
    }

    @ParameterizedTest(name = "button type {0} button {1} state {2} at {3},{4}")
    @CsvSource({
        // type, button, state, x, y -> x and y as Java reads them
        "5,   1, 1,    12,    34,     12,     34",
        "6,   3, 0, 40000,   479, -25536,    479",
        "5, 200, 1,     0, 65535,      0,     -1",
    })
    void buttonEventKeepsTheBitsOfEveryMember(int type, int button, int state, int x, int y, short xInJava,
            short yInJava) {
        assertEquals(0, EventProbe.pushButton(type, button, state, x, y));
        int h = next();
        assertEquals(type, SDLEvent.getEventType(h));
        SDLMouseButtonEvent e = new SDLMouseButtonEvent();
        e.loadMouseButtonEvent(h);
        assertEquals((byte) type, e.m_Type);
        assertEquals((byte) button, e.m_Button);
        assertEquals((byte) state, e.m_State);
        assertEquals(xInJava, e.m_X);
        assertEquals(yInJava, e.m_Y);
        assertEquals(button, e.getButton());
        assertEquals(x, e.getX());
        assertEquals(y, e.getY());
    }

    @ParameterizedTest(name = "user type {0} code {1}")
    @CsvSource({
        "24, 0, 0, 0",
        "31, -7, 0x12345678, 0x7f0000001000",
        "200, 2147483647, 1, -1",
    })
    void userEventGivesItsCodeAndNeverARawAddress(int type, int code, String data1, String data2) {
        assertEquals(0, EventProbe.pushUser(type, code, Long.decode(data1), Long.decode(data2)));
        int h = next();
        assertEquals(type, SDLEvent.getEventType(h));
        SDLUserEvent u = new SDLUserEvent();
        u.loadUserEvent(h);
        assertEquals((byte) type, u.m_Type);
        assertEquals(code, u.m_Code);
        assertEquals(0, u.m_HandleData1, "a pointer the library does not know reads as 0");
        assertEquals(0, u.m_HandleData2);
    }

    @Test
    void createdUserEventLoadsTypeCodeAndNoData() {
        int h = SDLUserEvent.createHandle();
        buffers.add(h);
        SDLUserEvent u = new SDLUserEvent();
        u.m_Code = 99;
        u.m_HandleData1 = 99;
        u.m_HandleData2 = 99;
        u.loadUserEvent(h);
        assertEquals(SDLEvent.SDL_USEREVENT, u.m_Type);
        assertEquals(0, u.m_Code);
        assertEquals(0, u.m_HandleData1);
        assertEquals(0, u.m_HandleData2);
    }

    @Test
    void quitLoadReadsOnlyTheTypeOfAnyBuffer() {
        EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 38, SDLKey.SDLK_a, 0, 0);
        int key = next();
        SDLQuitEvent q = new SDLQuitEvent();
        q.loadQuitEvent(key);
        assertEquals(SDLEvent.SDL_KEYDOWN, q.m_Type);
    }

    /** Sentinel field values, then a load through a handle that names no buffer: nothing may change. */
    @Test
    void loadsThroughZeroOrADeadHandleLeaveTheFieldsAlone() {
        int freed = SDLUserEvent.createHandle();
        SDLCustomEvent.freeEvent(freed);
        for (int dead : new int[] {0, freed, 0x7fffffff, -1}) {
            SDLKeyboardEvent k = new SDLKeyboardEvent();
            k.m_Type = 9;
            k.m_State = 9;
            k.m_ScanCode = 9;
            k.m_UniCode = 9;
            k.m_Key = 9;
            k.m_Mod = 9;
            k.m_KeyName = "kept";
            k.loadKeyboardEvent(dead);
            assertEquals("9 9 9 9 9 9 kept", k.m_Type + " " + k.m_State + " " + k.m_ScanCode + " " + k.m_UniCode
                    + " " + k.m_Key + " " + k.m_Mod + " " + k.m_KeyName, "keyboard, handle " + dead);

            SDLMouseButtonEvent b = new SDLMouseButtonEvent();
            b.m_Type = 9;
            b.m_Button = 9;
            b.m_State = 9;
            b.m_X = 9;
            b.m_Y = 9;
            b.loadMouseButtonEvent(dead);
            assertEquals("9 9 9 9 9", b.m_Type + " " + b.m_Button + " " + b.m_State + " " + b.m_X + " " + b.m_Y,
                    "button, handle " + dead);

            SDLMouseMotionEvent m = new SDLMouseMotionEvent();
            m.m_Type = 9;
            m.m_State = 9;
            m.m_X = 9;
            m.m_Y = 9;
            m.m_XRel = 9;
            m.m_YRel = 9;
            m.loadMouseMotionEvent(dead);
            assertEquals("9 9 9 9 9 9", m.m_Type + " " + m.m_State + " " + m.m_X + " " + m.m_Y + " " + m.m_XRel
                    + " " + m.m_YRel, "motion, handle " + dead);

            SDLQuitEvent q = new SDLQuitEvent();
            q.m_Type = 9;
            q.loadQuitEvent(dead);
            assertEquals(9, q.m_Type, "quit, handle " + dead);

            SDLUserEvent u = new SDLUserEvent();
            u.m_Type = 9;
            u.m_Code = 9;
            u.m_HandleData1 = 9;
            u.m_HandleData2 = 9;
            u.loadUserEvent(dead);
            assertEquals("9 9 9 9", u.m_Type + " " + u.m_Code + " " + u.m_HandleData1 + " " + u.m_HandleData2,
                    "user, handle " + dead);
        }
    }

    @ParameterizedTest(name = "type {0} reads as {1}")
    @CsvSource({
        "2, SDLKeyboardEvent",
        "3, SDLKeyboardEvent",
        "4, SDLMouseMotionEvent",
        "5, SDLMouseButtonEvent",
        "6, SDLMouseButtonEvent",
        "12, SDLQuitEvent",
        "24, SDLUserEvent",
        "31, SDLUserEvent",
        "1, SDLActiveEvent",
        "16, SDLResizeEvent",
        "17, SDLExposeEvent",
        "20, SDLEvent",
    })
    void fromHandlePicksTheClassOfTheType(int type, String className) {
        IntConsumer push = t -> {
            if (t == 2 || t == 3) {
                EventProbe.pushKey(t, t == 2 ? 1 : 0, 38, SDLKey.SDLK_a, 0, 0);
            } else if (t == 4) {
                EventProbe.pushMotion(0, 7, 8, 1, 1);
            } else if (t == 5 || t == 6) {
                EventProbe.pushButton(t, 1, t == 5 ? 1 : 0, 7, 8);
            } else {
                EventProbe.pushUser(t, 5, 0, 0);
            }
        };
        push.accept(type);
        SDLEvent e = SDLEvent.fromHandle(next());
        assertEquals(className, e.getClass().getSimpleName());
        assertEquals(type, e.getType());
        if (e instanceof SDLKeyboardEvent) {
            assertEquals("a", ((SDLKeyboardEvent) e).getKeyName());
        } else if (e instanceof SDLMouseMotionEvent || e instanceof SDLMouseButtonEvent) {
            assertEquals("7,8", e instanceof SDLMouseMotionEvent
                    ? ((SDLMouseMotionEvent) e).getX() + "," + ((SDLMouseMotionEvent) e).getY()
                    : ((SDLMouseButtonEvent) e).getX() + "," + ((SDLMouseButtonEvent) e).getY());
        } else if (e instanceof SDLUserEvent) {
            assertEquals(5, ((SDLUserEvent) e).getCode());
        }
    }

    @Test
    void fromHandleGivesNullForNoEvent() {
        int h = NativeOutput.call(() -> EventDispatcher.SDLPollEvent(0)).value;
        buffers.add(h);
        assertNull(SDLEvent.fromHandle(h));
        assertNull(SDLEvent.fromHandle(0));
    }
}
