package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.IntSupplier;
import java.util.function.Supplier;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.ChildJvm;
import zuvi.testing.EventProbe;
import zuvi.testing.InputProbe;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.WithSdl;

/** Batches of events (EventQueue) against SDL's own pushes and polls and the single-call natives. */
@WithSdl(Main.SDL_INIT_VIDEO)
class EventBatchTest {
    private EventQueue queue;
    private int liveBefore;

    @BeforeEach
    void start() {
        liveBefore = Registry.liveCount(Registry.EVENT);
        queue = new EventQueue();
        queue.drain();
    }

    @AfterEach
    void stop() {
        queue.close();
        EventQueue.setEventTypeMask(EventQueue.ALL_TYPES);
        assertEquals(liveBefore, Registry.liveCount(Registry.EVENT), "every buffer made here is freed");
    }

    /** Events that SDL itself puts on its queue, of every field value that matters. */
    private static final List<IntSupplier> SDL_PUSHES = List.of(
            () -> EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 38, SDLKey.SDLK_a, SDLKey.KMOD_LSHIFT, 'A'),
            () -> EventProbe.pushKey(SDLEvent.SDL_KEYUP, 0, 67, SDLKey.SDLK_F1, SDLKey.KMOD_CAPS | SDLKey.KMOD_NUM, 0),
            () -> EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 255, SDLKey.SDLK_UNDO, 0xffff, 0xffff),
            () -> EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 0, SDLKey.SDLK_LAST + 5, 0, 0x263a),
            () -> EventProbe.pushMotion(5, 65535, 0, -32768, 32767),
            () -> EventProbe.pushMotion(0, 12, 300, -3, 0),
            () -> EventProbe.pushButton(SDLEvent.SDL_MOUSEBUTTONDOWN, 1, 1, 0, 0),
            () -> EventProbe.pushButton(SDLEvent.SDL_MOUSEBUTTONUP, 255, 0, 640, 65535),
            () -> EventProbe.pushUser(SDLEvent.SDL_USEREVENT, -1, 0, 0),
            () -> EventProbe.pushUser(31, Integer.MAX_VALUE, 0x1234, 0),
            () -> EventProbe.pushResize(1920, 1080),
            () -> EventProbe.pushActive(0, SDLActiveEvent.SDL_APPMOUSEFOCUS | SDLActiveEvent.SDL_APPACTIVE),
            () -> EventProbe.pushJoystick(SDLEvent.SDL_JOYAXISMOTION, 1, 2, -32768, 0, 0, 0),
            () -> EventProbe.pushUser(SDLEvent.SDL_QUIT, 0, 0, 0));

    /** Every field a typed event holds, as one line. */
    private static String fields(SDLEvent e) {
        if (e == null) {
            return "null";
        }
        String s = e.getClass().getSimpleName() + " type=" + e.getType();
        if (e instanceof SDLKeyboardEvent k) {
            s += " state=" + k.getState() + " scan=" + k.getScanCode() + " key=" + k.getKey() + " mod=" + k.getMod()
                    + " uni=" + (int) k.getUnicode() + " name=" + k.getKeyName();
        } else if (e instanceof SDLMouseMotionEvent m) {
            s += " state=" + m.getState() + " x=" + m.getX() + " y=" + m.getY() + " rel=" + m.getXRel() + "," + m.getYRel();
        } else if (e instanceof SDLMouseButtonEvent b) {
            s += " button=" + b.getButton() + " state=" + b.getState() + " x=" + b.getX() + " y=" + b.getY();
        } else if (e instanceof SDLUserEvent u) {
            s += " code=" + u.getCode() + " data=" + u.getHandleData1() + "," + u.getHandleData2();
        } else if (e instanceof SDLResizeEvent r) {
            s += " size=" + r.getWidth() + "x" + r.getHeight();
        } else if (e instanceof SDLSysWMEvent w) {
            s += " subsystem=" + w.getSubsystem() + " native=" + w.getNativeType() + " window=" + w.getWindow();
        } else if (e instanceof SDLActiveEvent a) {
            s += " gain=" + a.isGain() + " state=" + a.getState();
        }
        return s;
    }

    /** The same buffer read through the fixed per-class loaders. */
    private static String fixedFields(int handle) {
        int type = SDLEvent.getEventType(handle);
        SDLEvent e;
        switch (type) {
            case SDLEvent.SDL_KEYDOWN, SDLEvent.SDL_KEYUP -> {
                SDLKeyboardEvent k = new SDLKeyboardEvent();
                k.loadKeyboardEvent(handle);
                e = k;
            }
            case SDLEvent.SDL_MOUSEMOTION -> {
                SDLMouseMotionEvent m = new SDLMouseMotionEvent();
                m.loadMouseMotionEvent(handle);
                e = m;
            }
            case SDLEvent.SDL_MOUSEBUTTONDOWN, SDLEvent.SDL_MOUSEBUTTONUP -> {
                SDLMouseButtonEvent b = new SDLMouseButtonEvent();
                b.loadMouseButtonEvent(handle);
                e = b;
            }
            case SDLEvent.SDL_QUIT -> {
                SDLQuitEvent q = new SDLQuitEvent();
                q.loadQuitEvent(handle);
                e = q;
            }
            default -> {
                if (type >= SDLEvent.SDL_USEREVENT) {
                    SDLUserEvent u = new SDLUserEvent();
                    u.loadUserEvent(handle);
                    e = u;
                } else {
                    return "no fixed loader";
                }
            }
        }
        return fields(e);
    }

    @Test
    void drainReadsWhatSinglePollsAndTheFixedLoadersReadFromTheSameSdlPushes() {
        for (IntSupplier push : SDL_PUSHES) {
            assertEquals(0, push.getAsInt());
        }
        assertEquals(SDL_PUSHES.size(), queue.drain());
        List<String> batch = new ArrayList<>();
        for (int i = 0; i < queue.size(); i++) {
            batch.add(fields(queue.event(i)));
        }
        assertEquals(0, queue.drain(), "the drain took everything");

        for (IntSupplier push : SDL_PUSHES) {
            push.getAsInt();
        }
        int h = NativeOutput.call(() -> EventDispatcher.SDLPollEvent(0)).value;
        try {
            for (int i = 0; i < SDL_PUSHES.size(); i++) {
                if (i > 0) {
                    NativeOutput.call(() -> EventDispatcher.SDLPollEvent(h));
                }
                SDLEvent face = SDLEvent.fromHandle(h);
                assertEquals(batch.get(i), fields(face), "event " + i + ": buffer read vs batch");
                String fixed = fixedFields(h);
                if (!fixed.equals("no fixed loader")) {
                    assertEquals(fixed, batch.get(i), "event " + i + ": fixed loaders vs batch");
                }
            }
        } finally {
            SDLCustomEvent.freeEvent(h);
        }
        assertEquals("SDLKeyboardEvent type=2 state=1 scan=38 key=97 mod=1 uni=65 name=a", batch.get(0));
        assertEquals("SDLMouseMotionEvent type=4 state=5 x=65535 y=0 rel=-32768,32767", batch.get(4));
        assertEquals("SDLUserEvent type=31 code=2147483647 data=0,0", batch.get(9), "an address Java cannot see is 0");
        assertEquals("SDLResizeEvent type=16 size=1920x1080", batch.get(10));
        assertEquals("SDLActiveEvent type=1 gain=false state=5", batch.get(11));
        assertEquals("JoyAxisEvent type=7", batch.get(12), "joystick types read into their classes");
    }

    @Test
    void accessorsReadTheSlotsOfEachType() {
        EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 38, SDLKey.SDLK_a, SDLKey.KMOD_LSHIFT, 'A');
        EventProbe.pushMotion(5, 65535, 7, -32768, 32767);
        EventProbe.pushButton(SDLEvent.SDL_MOUSEBUTTONUP, 3, 0, 640, 480);
        EventProbe.pushResize(1920, 1080);
        EventProbe.pushActive(1, SDLActiveEvent.SDL_APPINPUTFOCUS);
        EventProbe.pushUser(27, -5, 0, 0);
        EventProbe.pushJoystick(SDLEvent.SDL_JOYAXISMOTION, 2, 1, -32768, 0, 0, 0);
        EventProbe.pushJoystick(SDLEvent.SDL_JOYBALLMOTION, 0, 3, 0, -7, 9, 0);
        EventProbe.pushJoystick(SDLEvent.SDL_JOYHATMOTION, 1, 0, 0x0c, 0, 0, 0);
        EventProbe.pushJoystick(SDLEvent.SDL_JOYBUTTONDOWN, 3, 11, 0, 0, 0, 1);
        assertEquals(10, queue.drain());
        EventQueue q = queue;
        int[][] expected = {
            // type, which/gain/code/width, state/height/data1, key/x/index, mod/y/value, unicode/xrel, scan/yrel, button
            {2, 0, 1, 97, 1, 'A', 38, 0},
            {4, 0, 5, 65535, 7, -32768, 32767, 0},
            {6, 0, 0, 640, 480, 0, 0, 3},
            {16, 1920, 1080, 0, 0, 0, 0, 0},
            {1, 1, 2, 0, 0, 0, 0, 0},
            {27, -5, 0, 0, 0, 0, 0, 0},
            {7, 2, 0, 1, -32768, 0, 0, 0},
            {8, 0, 0, 3, 0, -7, 9, 0},
            {9, 1, 0, 0, 0x0c, 0, 0, 0},
            {10, 3, 1, 11, 0, 0, 0, 0},
        };
        for (int i = 0; i < expected.length; i++) {
            int[] e = expected[i];
            int[] got = {q.type(i), q.which(i), q.state(i), q.key(i), q.mod(i), q.xrel(i), q.yrel(i), q.button(i)};
            assertEquals(java.util.Arrays.toString(e), java.util.Arrays.toString(got), "event " + i);
            int[] raw = java.util.Arrays.copyOfRange(q.records(), i * EventQueue.RECORD_INTS, (i + 1) * EventQueue.RECORD_INTS);
            assertEquals(java.util.Arrays.toString(e), java.util.Arrays.toString(raw), "record " + i);
        }
        // The named accessors share their slots as the layout says.
        assertEquals('A', q.unicode(0));
        assertEquals(38, q.scanCode(0));
        assertEquals(1920, q.width(3));
        assertEquals(1080, q.height(3));
        assertEquals(1, q.gain(4));
        assertEquals(-5, q.code(5));
        assertEquals(65535, q.x(1));
        assertEquals(-32768, q.xrel(1));
        assertEquals(32767, q.yrel(1));
        assertEquals(-32768, q.value(6));
        assertEquals(11, q.index(9));
        assertTrue(q.pressed(0));
        assertFalse(q.pressed(2));
        for (int bad : new int[] {-1, 10, Integer.MAX_VALUE}) {
            assertThrows(IndexOutOfBoundsException.class, () -> q.type(bad), "index " + bad);
            assertThrows(IndexOutOfBoundsException.class, () -> q.event(bad), "index " + bad);
        }
    }

    @Test
    void drainTakesAtMostItsCapacityAndLeavesTheRestInOrder() {
        for (int code = 0; code < 25; code++) {
            assertEquals(0, EventProbe.pushUser(SDLEvent.SDL_USEREVENT, code, 0, 0));
        }
        try (EventQueue small = new EventQueue(10)) {
            int next = 0;
            for (int expected : new int[] {10, 10, 5, 0}) {
                assertEquals(expected, small.drain());
                for (int i = 0; i < expected; i++) {
                    assertEquals(next++, small.code(i));
                }
            }
        }
        for (int i = 0; i < 130; i++) {
            EventProbe.pushUser(SDLEvent.SDL_USEREVENT, i, 0, 0);
        }
        assertEquals(127, queue.drain(), "SDL's whole queue in one drain");
        assertEquals(126, queue.code(126));
    }

    /** Events built in Java, and what C reads of each after the face pushed it. */
    private static final List<Object[]> FACE_BUILT = List.of(
            new Object[] {(Supplier<SDLEvent>) () -> SDLKeyboardEvent.of(true, SDLKey.SDLK_z, SDLKey.KMOD_RCTRL, 52, 'z'),
                "key type=2 which=0 state=1 sym=122 mod=128 unicode=122 scancode=52"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLKeyboardEvent.of(false, SDLKey.SDLK_LAST + 1000, -1, 255, '\uffff'),
                "key type=3 which=0 state=0 sym=1323 mod=-1 unicode=65535 scancode=255"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLMouseMotionEvent.of(4, 65535, 0, -32768, 32767),
                "motion which=0 state=4 x=65535 y=0 xrel=-32768 yrel=32767"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLMouseButtonEvent.of(true, SDLMouse.SDL_BUTTON_WHEELDOWN, 10, 20),
                "button type=5 which=0 button=5 state=1 x=10 y=20"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLMouseButtonEvent.of(false, 255, 65535, 1),
                "button type=6 which=0 button=255 state=0 x=65535 y=1"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLActiveEvent.of(true, SDLActiveEvent.SDL_APPINPUTFOCUS),
                "active gain=1 state=2"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLResizeEvent.of(320, 200), "resize w=320 h=200"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLResizeEvent.of(-1, Integer.MAX_VALUE), "resize w=-1 h=2147483647"},
            new Object[] {(Supplier<SDLEvent>) SDLExposeEvent::of, "type=17"},
            new Object[] {(Supplier<SDLEvent>) SDLQuitEvent::of, "type=12"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLSysWMEvent.of(33, 0x1c00005), "syswm subsystem=0 xtype=33 window=29360133"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLSysWMEvent.of(0, -1), "syswm subsystem=0 xtype=0 window=4294967295"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLUserEvent.of(30, -7), "user type=30 code=-7 data1=(nil) data2=(nil)"},
            new Object[] {(Supplier<SDLEvent>) () -> SDLEvent.ofType(20), "type=20"});

    @Test
    void eventsBuiltInJavaReachSdlAsCWouldBuildThemAndRoundTrip() {
        for (Object[] c : FACE_BUILT) {
            @SuppressWarnings("unchecked")
            SDLEvent e = ((Supplier<SDLEvent>) c[0]).get();
            assertTrue(queue.push(e));
            assertEquals(c[1], EventProbe.pollDescribe(), fields(e));
            // Read back through a drain and pushed again: the same event reaches SDL.
            queue.push(e);
            assertEquals(1, queue.drain());
            assertEquals(fields(e), fields(queue.event(0)));
            queue.push(queue.event(0));
            assertEquals(c[1], EventProbe.pollDescribe(), "re-pushed " + fields(e));
        }
        assertEquals("none", EventProbe.pollDescribe());
    }

    @Test
    void joystickEventsPushedAsRecordsReachSdlField()  {
        int[] r = new int[4 * EventQueue.RECORD_INTS];
        int[][] recs = {
            {SDLEvent.SDL_JOYAXISMOTION, 1, 0, 2, -32768, 0, 0, 0},
            {SDLEvent.SDL_JOYBALLMOTION, 2, 0, 1, 0, -5, 6, 0},
            {SDLEvent.SDL_JOYHATMOTION, 0, 0, 3, 0x09, 0, 0, 0},
            {SDLEvent.SDL_JOYBUTTONUP, 4, 0, 7, 0, 0, 0, 0},
        };
        for (int i = 0; i < recs.length; i++) {
            System.arraycopy(recs[i], 0, r, i * EventQueue.RECORD_INTS, EventQueue.RECORD_INTS);
        }
        assertEquals(4, queue.push(r, 4));
        assertEquals("jaxis which=1 axis=2 value=-32768", EventProbe.pollDescribe());
        assertEquals("jball which=2 ball=1 xrel=-5 yrel=6", EventProbe.pollDescribe());
        assertEquals("jhat which=0 hat=3 value=9", EventProbe.pollDescribe());
        assertEquals("jbutton type=11 which=4 button=7 state=0", EventProbe.pollDescribe());
    }

    @Test
    void batchesKeepTheirOrderAcrossWindowSystemEventsAndChunks() {
        int[] mixed = new int[4 * EventQueue.RECORD_INTS];
        int[][] recs = {
            {SDLEvent.SDL_USEREVENT, 1, 0, 0, 0, 0, 0, 0},
            {SDLEvent.SDL_SYSWMEVENT, 0, 33, 77, 0, 0, 0, 0},
            {SDLEvent.SDL_SYSWMEVENT, 0, 28, 78, 0, 0, 0, 0},
            {SDLEvent.SDL_USEREVENT, 2, 0, 0, 0, 0, 0, 0},
        };
        for (int i = 0; i < recs.length; i++) {
            System.arraycopy(recs[i], 0, mixed, i * EventQueue.RECORD_INTS, EventQueue.RECORD_INTS);
        }
        assertEquals(4, queue.push(mixed, 4));
        assertEquals("user type=24 code=1 data1=(nil) data2=(nil)", EventProbe.pollDescribe());
        assertEquals("syswm subsystem=0 xtype=33 window=77", EventProbe.pollDescribe());
        assertEquals("syswm subsystem=0 xtype=28 window=78", EventProbe.pollDescribe());
        assertEquals("user type=24 code=2 data1=(nil) data2=(nil)", EventProbe.pollDescribe());

        // 300 records span three chunks of the native side: a bad type in the last refuses all.
        int[] many = new int[300 * EventQueue.RECORD_INTS];
        for (int i = 0; i < 300; i++) {
            many[i * EventQueue.RECORD_INTS] = i % 50 == 7 ? SDLEvent.SDL_SYSWMEVENT : SDLEvent.SDL_USEREVENT;
            many[i * EventQueue.RECORD_INTS + 1] = i;
        }
        many[290 * EventQueue.RECORD_INTS] = 0;
        assertThrows(IllegalArgumentException.class, () -> queue.push(many, 300));
        assertThrows(RuntimeException.class, () -> EventQueue.pushRecords(many, 300));
        assertEquals(0, queue.drain(), "nothing of the refused batch");
        many[290 * EventQueue.RECORD_INTS] = SDLEvent.SDL_USEREVENT;
        assertEquals(127, queue.push(many, 300), "SDL takes the first 127");
        assertEquals(127, queue.drain());
        for (int i = 0; i < 127; i++) {
            int expectedType = i % 50 == 7 ? SDLEvent.SDL_SYSWMEVENT : SDLEvent.SDL_USEREVENT;
            assertEquals(expectedType, queue.type(i), "event " + i);
            if (expectedType == SDLEvent.SDL_USEREVENT) {
                assertEquals(i, queue.code(i), "event " + i);
            }
        }
    }

    /** A record of a random type (1 to 31) whose values fit their SDL fields. */
    private static int[] randomRecord(java.util.Random rnd) {
        int[] r = new int[EventQueue.RECORD_INTS];
        int type = 1 + rnd.nextInt(31);
        r[0] = type;
        IntSupplier u8 = () -> rnd.nextInt(256);
        IntSupplier u16 = () -> rnd.nextInt(65536);
        IntSupplier s16 = () -> rnd.nextInt(65536) - 32768;
        switch (type) {
            case 1 -> { r[1] = u8.getAsInt(); r[2] = u8.getAsInt(); }
            case 2, 3 -> { r[1] = u8.getAsInt(); r[2] = u8.getAsInt(); r[3] = rnd.nextInt(); r[4] = rnd.nextInt();
                r[5] = u16.getAsInt(); r[6] = u8.getAsInt(); }
            case 4 -> { r[1] = u8.getAsInt(); r[2] = u8.getAsInt(); r[3] = u16.getAsInt(); r[4] = u16.getAsInt();
                r[5] = s16.getAsInt(); r[6] = s16.getAsInt(); }
            case 5, 6 -> { r[1] = u8.getAsInt(); r[2] = u8.getAsInt(); r[3] = u16.getAsInt(); r[4] = u16.getAsInt();
                r[7] = u8.getAsInt(); }
            case 7 -> { r[1] = u8.getAsInt(); r[3] = u8.getAsInt(); r[4] = s16.getAsInt(); }
            case 8 -> { r[1] = u8.getAsInt(); r[3] = u8.getAsInt(); r[5] = s16.getAsInt(); r[6] = s16.getAsInt(); }
            case 9 -> { r[1] = u8.getAsInt(); r[3] = u8.getAsInt(); r[4] = u8.getAsInt(); }
            case 10, 11 -> { r[1] = u8.getAsInt(); r[2] = u8.getAsInt(); r[3] = u8.getAsInt(); }
            case 13 -> { r[2] = rnd.nextInt(); r[3] = rnd.nextInt(); }
            case 16 -> { r[1] = rnd.nextInt(); r[2] = rnd.nextInt(); }
            default -> {
                if (type >= 24) {
                    r[1] = rnd.nextInt();
                }
            }
        }
        return r;
    }

    /** What the C probe prints for a record's event. */
    private static String cView(int[] r) {
        int t = r[0];
        return switch (t) {
            case 1 -> "active gain=" + r[1] + " state=" + r[2];
            case 2, 3 -> "key type=" + t + " which=" + r[1] + " state=" + r[2] + " sym=" + r[3] + " mod=" + r[4]
                    + " unicode=" + r[5] + " scancode=" + r[6];
            case 4 -> "motion which=" + r[1] + " state=" + r[2] + " x=" + r[3] + " y=" + r[4] + " xrel=" + r[5]
                    + " yrel=" + r[6];
            case 5, 6 -> "button type=" + t + " which=" + r[1] + " button=" + r[7] + " state=" + r[2] + " x=" + r[3]
                    + " y=" + r[4];
            case 7 -> "jaxis which=" + r[1] + " axis=" + r[3] + " value=" + r[4];
            case 8 -> "jball which=" + r[1] + " ball=" + r[3] + " xrel=" + r[5] + " yrel=" + r[6];
            case 9 -> "jhat which=" + r[1] + " hat=" + r[3] + " value=" + r[4];
            case 10, 11 -> "jbutton type=" + t + " which=" + r[1] + " button=" + r[3] + " state=" + r[2];
            case 13 -> "syswm subsystem=0 xtype=" + r[2] + " window=" + Integer.toUnsignedLong(r[3]);
            case 16 -> "resize w=" + r[1] + " h=" + r[2];
            default -> t >= 24 ? "user type=" + t + " code=" + r[1] + " data1=(nil) data2=(nil)" : "type=" + t;
        };
    }

    @Test
    void randomEventsOfEveryTypeRoundTripAndReachSdlAsRecorded() {
        java.util.Random rnd = new java.util.Random(20261225);
        int[] batch = new int[100 * EventQueue.RECORD_INTS];
        for (int round = 0; round < 30; round++) {
            for (int i = 0; i < 100; i++) {
                System.arraycopy(randomRecord(rnd), 0, batch, i * EventQueue.RECORD_INTS, EventQueue.RECORD_INTS);
            }
            assertEquals(100, queue.push(batch, 100));
            assertEquals(100, queue.drain());
            assertEquals(java.util.Arrays.toString(batch),
                    java.util.Arrays.toString(java.util.Arrays.copyOf(queue.records(), batch.length)), "round " + round);
            // The same events rebuilt from their objects, pushed one by one, as C reads them.
            for (int i = 0; i < 100; i++) {
                int[] r = java.util.Arrays.copyOfRange(batch, i * EventQueue.RECORD_INTS, (i + 1) * EventQueue.RECORD_INTS);
                SDLEvent e = queue.event(i);
                // Types without a class (joystick, reserved) travel as records: their object has the type only.
                if (e.getClass() != SDLEvent.class) {
                    assertTrue(queue.push(e));
                } else {
                    assertEquals(1, queue.push(r, 1));
                }
                assertEquals(cView(r), EventProbe.pollDescribe(), "round " + round + " event " + i + " " + fields(e));
            }
        }
    }

    @Test
    void userEventDataNamesOnlyLiveLibraryObjects() {
        EventBuffer data = EventBuffer.newUserEvent();
        try {
            assertTrue(queue.push(SDLUserEvent.of(25, 3, data, null)));
            assertEquals(1, queue.drain());
            assertEquals(data.handle(), queue.data1(0));
            assertEquals(0, queue.data2(0));
            assertEquals(data.handle(), ((SDLUserEvent) queue.event(0)).getHandleData1());
            queue.push(queue.event(0));
            String c = EventProbe.pollDescribe();
            assertTrue(c.startsWith("user type=25 code=3 data1=0x") && c.endsWith("data2=(nil)"), c);
            queue.push(SDLUserEvent.of(25, 4, data, data));
        } finally {
            data.close();
        }
        assertEquals(1, queue.drain());
        assertEquals(0, queue.data1(0), "a freed object reads as no data");
        assertThrows(IllegalStateException.class, () -> SDLUserEvent.of(25, 4, data, null));
    }

    /**
     * An event whose data names an object that is closed before the event is read, while new objects
     * of the same kind (and size) are made meanwhile: the data reads as 0, never as one of the new
     * objects, which malloc hands the closed one's memory (the event carried its address once).
     */
    @org.junit.jupiter.params.ParameterizedTest(name = "{0}")
    @org.junit.jupiter.params.provider.ValueSource(strings = {"surface", "event buffer"})
    void dataOfAnObjectClosedBeforeTheDrainNeverNamesANewObject(String kind) {
        for (int round = 0; round < 200; round++) {
            sdl.core.NativeResource gone = kind.equals("surface")
                    ? sdl.video.Video.createRGBSurface(0, 8, 8, 32, 0, 0, 0, 0) : EventBuffer.newUserEvent();
            int goneHandle = gone.handle();
            assertTrue(queue.push(SDLUserEvent.of(25, round, gone, null)));
            gone.close();
            List<sdl.core.NativeResource> made = new ArrayList<>();
            try {
                for (int i = 0; i < 8; i++) {
                    made.add(kind.equals("surface")
                            ? sdl.video.Video.createRGBSurface(0, 8, 8, 32, 0, 0, 0, 0) : EventBuffer.newUserEvent());
                }
                assertEquals(1, queue.drain());
                int data = queue.data1(0);
                for (sdl.core.NativeResource m : made) {
                    assertFalse(data == m.handle(), "round " + round + ": the closed object's data names a new one");
                }
                assertEquals(0, data, "round " + round + ": a closed object reads as 0 (it was " + goneHandle + ")");
            } finally {
                made.forEach(sdl.core.NativeResource::close);
            }
        }
    }

    @Test
    void pushRefusesEveryTypeOutsideOneTo31AndLosesNothing() {
        for (int type : new int[] {0, 32, 255, 256, -1, Integer.MIN_VALUE}) {
            int[] recs = new int[3 * EventQueue.RECORD_INTS];
            recs[0] = SDLEvent.SDL_USEREVENT;
            recs[EventQueue.RECORD_INTS] = type;
            recs[2 * EventQueue.RECORD_INTS] = SDLEvent.SDL_USEREVENT;
            assertThrows(IllegalArgumentException.class, () -> queue.push(recs, 3), "type " + type);
            RuntimeException raw = assertThrows(RuntimeException.class, () -> EventQueue.pushRecords(recs, 3));
            assertEquals("push: record 1 has type " + type + ", not an event type from 1 to 31", raw.getMessage());
            assertEquals("none", EventProbe.pollDescribe(), "nothing of a refused batch is pushed");
        }
        assertThrows(IllegalArgumentException.class, () -> queue.push(new SDLQuitEvent()), "an unloaded event has type 0");
        for (int type : new int[] {0, 32, -1, 255}) {
            RuntimeException raw = assertThrows(RuntimeException.class, () -> EventQueue.pushEvent(type, 1, 2, 3, 4, 5, 6, 7));
            assertEquals("push: type " + type + " is not an event type from 1 to 31", raw.getMessage());
        }
        assertEquals("none", EventProbe.pollDescribe());
        for (int type : new int[] {0, 32, -1}) {
            assertThrows(IllegalArgumentException.class, () -> SDLEvent.ofType(type));
        }
        assertThrows(IllegalArgumentException.class, () -> SDLUserEvent.of(23, 0));
        assertThrows(IllegalArgumentException.class, () -> SDLUserEvent.of(32, 0));
        assertThrows(IllegalArgumentException.class, () -> SDLMouseButtonEvent.of(true, 0, 1, 1));
        assertThrows(IllegalArgumentException.class, () -> SDLMouseMotionEvent.of(0, 70000, 1, 0, 0));
        assertThrows(IllegalArgumentException.class, () -> SDLKeyboardEvent.of(true, 97, 0, 256, 'a'));
    }

    @Test
    void nativesRefuseArraysThatDoNotHoldTheirRecordsAndConsumeNothing() {
        EventProbe.pushUser(SDLEvent.SDL_USEREVENT, 42, 0, 0);
        Object[][] cases = {
            {null, 1, "drain: the record array is null"},
            {new int[7], 1, "drain: 1 records do not fit an array of 7 ints (8 per record)"},
            {new int[16], 3, "drain: 3 records do not fit an array of 16 ints (8 per record)"},
            {new int[8], -1, "drain: -1 records do not fit an array of 8 ints (8 per record)"},
            {new int[8], Integer.MAX_VALUE, "drain: 2147483647 records do not fit an array of 8 ints (8 per record)"},
        };
        for (Object[] c : cases) {
            RuntimeException e = assertThrows(RuntimeException.class,
                    () -> EventQueue.drainRecords((int[]) c[0], (Integer) c[1]));
            assertEquals(c[2], e.getMessage());
            RuntimeException p = assertThrows(RuntimeException.class,
                    () -> EventQueue.pushRecords((int[]) c[0], (Integer) c[1]));
            assertEquals(((String) c[2]).replace("drain:", "push:"), p.getMessage());
        }
        int h = SDLUserEvent.createHandle();
        try {
            assertThrows(RuntimeException.class, () -> EventQueue.readBuffer(h, null));
            assertThrows(RuntimeException.class, () -> EventQueue.readBuffer(h, new int[7]));
            int[] untouched = {9, 9, 9, 9, 9, 9, 9, 9};
            SDLCustomEvent.freeEvent(h);
            assertEquals(0, EventQueue.readBuffer(h, untouched), "a freed buffer");
            assertEquals(9, untouched[0], "nothing written for a dead handle");
        } finally {
            SDLCustomEvent.freeEvent(h);
        }
        assertEquals(1, queue.drain(), "the refused drains took nothing");
        assertEquals(42, queue.code(0));
        assertThrows(IllegalArgumentException.class, () -> queue.push(new int[7], 1));
        assertThrows(IllegalArgumentException.class, () -> new EventQueue(0));
        assertThrows(IllegalArgumentException.class, () -> new EventQueue(EventQueue.MAX_CAPACITY + 1));
    }

    @Test
    void pushReportsAFullQueueAndABatchStopsWhereSdlDoes() {
        SDLEvent user = SDLUserEvent.of(SDLEvent.SDL_USEREVENT, 1);
        for (int i = 0; i < 122; i++) {
            assertTrue(queue.push(user), "push " + i);
        }
        int[] five = new int[10 * EventQueue.RECORD_INTS];
        for (int i = 0; i < 10; i++) {
            five[i * EventQueue.RECORD_INTS] = SDLEvent.SDL_USEREVENT;
            five[i * EventQueue.RECORD_INTS + 1] = 100 + i;
        }
        assertEquals(5, queue.push(five, 10), "127 - 122 places were left");
        assertFalse(queue.push(user), "full");
        assertEquals(127, queue.drain());
        assertEquals(104, queue.code(126));
    }

    @Test
    void postedEventsReachSdlInOrderAtTheNextFlushDrainOrWait() {
        for (int code = 0; code < 3; code++) {
            queue.post(SDLUserEvent.of(SDLEvent.SDL_USEREVENT, code));
        }
        assertEquals(3, queue.postedCount());
        assertEquals("none", EventProbe.pollDescribe(), "nothing pushed yet");
        assertEquals(3, queue.flush());
        assertEquals(0, queue.postedCount());
        for (int code = 0; code < 3; code++) {
            assertEquals("user type=24 code=" + code + " data1=(nil) data2=(nil)", EventProbe.pollDescribe());
        }
        queue.post(SDLResizeEvent.of(5, 6));
        queue.post(SDLQuitEvent.of());
        assertEquals(2, queue.drain(), "a drain pushes what was posted first");
        assertEquals("16 5 6 12", queue.type(0) + " " + queue.width(0) + " " + queue.height(0) + " " + queue.type(1));
        queue.post(SDLExposeEvent.of());
        assertEquals(1, queue.waitNext(0));
        assertEquals(SDLEvent.SDL_VIDEOEXPOSE, queue.type(0));

        for (int code = 0; code < 130; code++) {
            queue.post(SDLUserEvent.of(SDLEvent.SDL_USEREVENT, code));
        }
        assertEquals(2, queue.postedCount(), "the 129th post pushed the first 128");
        assertEquals(0, queue.flush(), "SDL's queue was full");
        assertEquals(127, queue.drain(), "SDL kept 127 of the first 128");
        assertEquals(126, queue.code(126));
        assertThrows(IllegalArgumentException.class, () -> queue.post(new SDLQuitEvent()));
        assertEquals(0, queue.postedCount());
    }

    @Test
    void waitNextReturnsForAPendingEventAnEventPushedByAnotherThreadOrATimeout() throws Exception {
        assertEquals(0, queue.waitNext(0), "nothing pending");
        assertEquals(0, queue.waitNext(30), "nothing came");
        queue.push(SDLUserEvent.of(26, 5));
        assertEquals(1, queue.waitNext());
        assertEquals(26, queue.type(0));

        AtomicReference<String> got = new AtomicReference<>();
        Thread waiter = new Thread(() -> {
            try (EventQueue mine = new EventQueue()) {
                int n = mine.waitNext();
                got.set(n + " " + mine.type(0) + " " + mine.code(0));
            }
        });
        waiter.start();
        waiter.join(300);
        assertTrue(waiter.isAlive(), "waitNext returned with an empty queue");
        queue.push(SDLUserEvent.of(27, 9));
        waiter.join(30_000);
        assertFalse(waiter.isAlive(), "the push did not end the wait");
        assertEquals("1 27 9", got.get());
        assertThrows(IllegalArgumentException.class, () -> queue.waitNext(-1));
    }

    @Test
    void javaFilterRunsOnTheDrainingThreadAndDropsWhatItRefuses() {
        for (int code = 0; code < 10; code++) {
            EventProbe.pushUser(SDLEvent.SDL_USEREVENT, code, 0, 0);
        }
        List<String> seen = new ArrayList<>();
        Thread me = Thread.currentThread();
        queue.setFilter((q, i) -> {
            seen.add(i + ":" + q.code(i) + (Thread.currentThread() == me ? "" : " elsewhere"));
            return q.code(i) % 3 == 0;
        });
        assertEquals(4, queue.drain());
        int[] codes = {queue.code(0), queue.code(1), queue.code(2), queue.code(3)};
        assertEquals("[0, 3, 6, 9]", java.util.Arrays.toString(codes));
        assertEquals("[0:0, 1:1, 1:2, 1:3, 2:4, 2:5, 2:6, 3:7, 3:8, 3:9]", seen.toString());
        assertThrows(IndexOutOfBoundsException.class, () -> queue.code(4));
        queue.setFilter(null);
        EventProbe.pushUser(SDLEvent.SDL_USEREVENT, 1, 0, 0);
        assertEquals(1, queue.drain());
    }

    @Test
    void typeMaskDropsSdlsOwnEventsButNeitherPushesNorInputState() {
        assertTrue(InputProbe.openDisplay(200, 150));
        queue.drain();
        int noMotion = EventQueue.ALL_TYPES & ~EventQueue.typeBit(SDLEvent.SDL_MOUSEMOTION);
        queue.push(SDLQuitEvent.of());
        assertEquals(EventQueue.ALL_TYPES, EventQueue.setEventTypeMask(noMotion));
        assertEquals(0, queue.drain(), "SDL empties its queue as its filter is installed");
        queue.push(SDLQuitEvent.of());
        assertEquals(noMotion, EventQueue.setEventTypeMask(noMotion));
        assertEquals(1, queue.drain(), "a new mask for the installed filter keeps what is queued");
        assertEquals(noMotion, EventQueue.eventTypeMask());
        InputProbe.warpMouse(10, 20);
        assertEquals(0, queue.drain(), "SDL's motion was filtered out");
        SDLMouse.State s = SDLMouse.state();
        assertEquals("10,20", s.getX() + "," + s.getY(), "SDL still tracks the pointer");
        queue.push(SDLMouseMotionEvent.of(0, 1, 2, 0, 0));
        assertEquals(1, queue.drain(), "SDL filters only its own events, never pushes");

        assertEquals(noMotion, EventQueue.setEventTypeMask(EventQueue.ALL_TYPES));
        InputProbe.warpMouse(30, 40);
        assertEquals(1, queue.drain());
        assertEquals("4 30 40", queue.type(0) + " " + queue.x(0) + " " + queue.y(0));

        EventQueue.setEventTypeMask(0);
        Main.SDLQuit();
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
        assertEquals(EventQueue.ALL_TYPES, EventQueue.eventTypeMask(), "SDL drops its filter when events restart");
        assertThrows(IllegalArgumentException.class, () -> EventQueue.typeBit(32));
        assertThrows(IllegalArgumentException.class, () -> EventQueue.typeBit(-1));
    }

    @Test
    void closedQueueRefusesUse() {
        EventQueue q = new EventQueue(4);
        q.close();
        q.close();
        assertThrows(IllegalStateException.class, q::drain);
        assertThrows(IllegalStateException.class, q::waitNext);
        assertThrows(IllegalStateException.class, () -> q.push(SDLQuitEvent.of()));
        assertThrows(IllegalStateException.class, () -> q.post(SDLQuitEvent.of()));
        assertThrows(IllegalStateException.class, q::flush);
        assertThrows(IndexOutOfBoundsException.class, () -> q.type(0));
        assertEquals("none", EventProbe.pollDescribe());
    }

    @Test
    void everyFaceCallPrintsNothing() {
        assertTrue(InputProbe.openDisplay(64, 64));
        NativeOutput.Captured<String> r = NativeOutput.call(() -> {
            StringBuilder sb = new StringBuilder();
            try (EventBuffer b = EventBuffer.pollNew(); EventBuffer u = EventBuffer.newUserEvent()) {
                u.push();
                sb.append(b.poll()).append(' ').append(b.event()).append(' ').append(b.type());
                queue.push(SDLKeyboardEvent.of(true, SDLKey.SDLK_q, 0, 24, 'q'));
                queue.push(SDLResizeEvent.of(3, 4));
                sb.append(' ').append(queue.waitNext(0)).append(' ').append(queue.event(0)).append(' ').append(queue.event(1));
                u.push();
                try (EventBuffer w = EventBuffer.waitNext()) {
                    sb.append(' ').append(w.event());
                }
                sb.append(' ').append(SDLKeyboard.keyName(SDLKey.SDLK_SPACE)).append(' ').append(SDLActiveEvent.appState());
                sb.append(' ').append(EventQueue.setEventTypeMask(EventQueue.ALL_TYPES)).append(' ').append(SDLMouse.state());
                sb.append(' ').append(SDLKeyboard.isKeyDown(SDLKey.SDLK_q));
            }
            return sb.toString();
        });
        assertEquals("", r.text(), "the face printed on standard output");
        assertEquals("true USEREVENT code 0 24 2 KEYDOWN q (key 113, scan 24, mod 0x0) VIDEORESIZE 3x4 USEREVENT code 0 space 7 -1 "
                + "mouse at 0,0 buttons 0x0 false", r.value);
    }

    @Test
    void everyKeyIsNamedAsSdlNamesIt() {
        for (int key = -2; key <= SDLKey.SDLK_LAST + 2; key++) {
            String c = EventProbe.sdlKeyName(Math.max(0, Math.min(key, SDLKey.SDLK_LAST)));
            assertEquals(c, SDLKeyboard.keyName(key), "key " + key);
            assertEquals(c, SDLKeyboard.SDLGetKeyName(key), "key " + key);
            assertEquals(c, SDLKeyboard.keyName(key), "key " + key + ", kept");
            assertEquals(c, SDLKeyboardEvent.keyName(key), "key " + key);
            if (key >= 0 && key < SDLKey.SDLK_LAST) {
                SDLKeyboardEvent fixed = new SDLKeyboardEvent();
                fixed.SDLKeyName(key);
                assertEquals(fixed.getKeyName(), c, "the fixed native, key " + key);
            }
        }
        assertEquals("unknown key", SDLKeyboard.keyName(Integer.MIN_VALUE));
        assertEquals("unknown key", SDLKeyboard.SDLGetKeyName(Integer.MAX_VALUE));
        assertEquals("left shift", SDLKeyboard.keyName(SDLKey.SDLK_LSHIFT));
        assertEquals("euro", SDLKeyboard.keyName(SDLKey.SDLK_EURO));
    }

    @Test
    void appStateIsSdlsAndPushedActivationsDoNotChangeIt() {
        assertTrue(InputProbe.openDisplay(64, 64));
        int all = SDLActiveEvent.SDL_APPMOUSEFOCUS | SDLActiveEvent.SDL_APPINPUTFOCUS | SDLActiveEvent.SDL_APPACTIVE;
        assertEquals(7, all);
        assertEquals(EventProbe.sdlAppState(), SDLActiveEvent.appState());
        assertEquals(all, SDLActiveEvent.SDLGetAppState(), "a dummy display has every state");
        queue.push(SDLActiveEvent.of(false, all));
        assertEquals(1, queue.drain());
        SDLActiveEvent a = (SDLActiveEvent) queue.event(0);
        assertFalse(a.isGain());
        assertTrue(a.concerns(SDLActiveEvent.SDL_APPACTIVE));
        assertEquals(all, SDLActiveEvent.appState(), "SDL changes its state only for its own events");
    }

    @Test
    void withoutVideoDrainsFindNothingAndPushesAndWaitsAreRefused() {
        Map<String, String> env = Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy");
        for (String when : new String[] {"never", "stopped"}) {
            ChildJvm.Result r = ChildJvm.run(NoVideo.class, env, when);
            assertEquals(0, r.exitCode, r.toString());
            assertFalse(r.hasJniWarning(), r.toString());
            String[] lines = r.stdout.split("\n");
            assertEquals(NoVideo.EXPECTED, lines[lines.length - 1], when + ": " + r);
        }
    }

    @Test
    void theFixedPollsTraceFollowsTheSwitch() {
        Map<String, String> env = Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy");
        Map<String, String> offEnv = Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy", "ZUVI_TRACE", "off");
        String banner = "SDL Version used: 1.2.15\n-JNI- JNI_OnLoad \n";
        String traced = "--JNI-- inside SDLPollEvent--JNI-- inside SDLPollEvent event is NOT null"
                + "--JNI-- inside SDLPollEvent--JNI-- inside SDLPollEvent event is null";
        Object[][] cases = {
            {List.of(), env, banner + traced},
            {List.of("-Dzuvi.trace=off"), env, banner},
            {List.of(), offEnv, banner},
            {List.of("-Dzuvi.trace=on"), env, banner + traced},
        };
        for (Object[] c : cases) {
            @SuppressWarnings("unchecked")
            ChildJvm.Result r = ChildJvm.runWith((List<String>) c[0], TracedPolls.class.getName(),
                    (Map<String, String>) c[1], 60);
            assertEquals(0, r.exitCode, r.toString());
            assertEquals(c[2], r.stdout, c[0] + " " + c[1]);
            assertTrue(r.stderr.contains("polled 1 0"), r.toString());
        }
    }

    /** Child: one fixed poll into a new buffer and one with a dead handle, then their results. */
    public static final class TracedPolls {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_VIDEO);
            int h = EventDispatcher.SDLPollEvent(0);
            SDLCustomEvent.freeEvent(h);
            int dead = EventDispatcher.SDLPollEvent(h);
            System.err.println("polled " + (h != 0 ? 1 : 0) + " " + dead);
            Main.SDLQuit();
        }
    }

    /** Child: the face with SDL's queue down; prints what came back. */
    public static final class NoVideo {
        static final String EXPECTED = "drain 0 push refused: push: SDL's event queue is not running (start video first)"
                + " wait refused flush refused: flush: SDL's event queue is not running (start video first) 0"
                + " buffer 0 mask -1";

        public static void main(String[] args) {
            if (args[0].equals("stopped")) {
                Main.SDLInit(Main.SDL_INIT_VIDEO);
                Main.SDLQuit();
            }
            StringBuilder sb = new StringBuilder();
            try (EventQueue q = new EventQueue()) {
                sb.append("drain ").append(q.drain());
                try {
                    q.push(SDLQuitEvent.of());
                    sb.append(" pushed");
                } catch (SDLException e) {
                    sb.append(" push refused: ").append(e.getMessage());
                }
                try {
                    q.waitNext();
                    sb.append(" waited");
                } catch (SDLException e) {
                    sb.append(" wait refused");
                }
                q.post(SDLQuitEvent.of());
                try {
                    q.flush();
                    sb.append(" flushed");
                } catch (SDLException e) {
                    sb.append(" flush refused: ").append(e.getMessage()).append(' ').append(q.postedCount());
                }
                try (EventBuffer b = EventBuffer.pollNew()) {
                    sb.append(" buffer ").append(b.type());
                }
                EventQueue.setEventTypeMask(0);
                Main.SDLInit(Main.SDL_INIT_VIDEO);
                sb.append(" mask ").append(EventQueue.eventTypeMask());
                Main.SDLQuit();
            }
            System.out.println(sb);
        }
    }

    @Test
    void pollOfAFaceBufferMatchesTheFixedPollWithoutItsTrace() {
        EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 38, SDLKey.SDLK_a, 0, 'a');
        EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 38, SDLKey.SDLK_a, 0, 'a');
        AtomicInteger fixed = new AtomicInteger();
        String trace = NativeOutput.call(() -> {
            fixed.set(EventDispatcher.SDLPollEvent(0));
            return 0;
        }).text();
        assertEquals("--JNI-- inside SDLPollEvent--JNI-- inside SDLPollEvent event is NOT null", trace);
        try (EventBuffer b = EventBuffer.pollNew()) {
            assertEquals(fields(SDLEvent.fromHandle(fixed.get())), fields(b.event()));
            assertFalse(b.poll());
            assertEquals(0, b.type());
            assertNull(b.event());
            assertEquals(0, EventQueue.pollBuffer(fixed.get() + (1 << 20)), "a dead handle");
        } finally {
            SDLCustomEvent.freeEvent(fixed.get());
        }
    }
}
