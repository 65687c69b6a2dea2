package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Predicate;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import sdl.window.SDLWindow;
import zuvi.testing.EventProbe;
import zuvi.testing.NativeOutput;
import zuvi.testing.TestLib;

/** Batches of real X input (xdotool), window changes and window-system messages on a private Xvfb. */
class EventBatchX11Test {
    private static final String CAPTION = "zuvi-batch-x11";
    private static final long TIMEOUT_NS = 20_000_000_000L;
    private static String window;
    private static SDLSurface screen;
    private static EventQueue queue;

    @BeforeAll
    static void openWindow() throws Exception {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO), () -> "SDL: " + Main.SDLGetError());
        screen = Video.setVideoMode(200, 150, 0, SDLSurface.SDL_SWSURFACE | SDLSurface.SDL_RESIZABLE);
        SDLWindow.SDLWMSetCaption(CAPTION, CAPTION);
        SDLKeyboard.setUnicode(true);
        window = run("xdotool", "search", "--sync", "--name", CAPTION).trim().split("\n")[0];
        queue = new EventQueue();
        run("xdotool", "mousemove", "--window", window, "100", "75");
        assertNotNull(until(r -> r[0] == SDLEvent.SDL_MOUSEMOTION && r[3] == 100 && r[4] == 75, new ArrayList<>()),
                "the pointer reached the window");
    }

    @AfterAll
    static void quit() {
        if (queue != null) {
            queue.close();
        }
        if (screen != null) {
            screen.close();
        }
        Main.SDLQuit();
    }

    @BeforeEach
    void drain() {
        while (queue.drain() > 0) {
            // events left by the previous test
        }
    }

    private static String run(String... cmd) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(cmd).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes());
        assertEquals(0, p.waitFor(), String.join(" ", cmd) + ": " + out);
        return out;
    }

    /** Drains until a record matches or a generous deadline passes; every record seen goes into seen. */
    private static int[] until(Predicate<int[]> wanted, List<int[]> seen) {
        long end = System.nanoTime() + TIMEOUT_NS;
        while (System.nanoTime() < end) {
            int n = queue.waitNext(50);
            for (int i = 0; i < n; i++) {
                int[] r = java.util.Arrays.copyOfRange(queue.records(), i * EventQueue.RECORD_INTS,
                        (i + 1) * EventQueue.RECORD_INTS);
                seen.add(r);
                if (wanted.test(r)) {
                    // Put back what came after the match for the next call.
                    int[] rest = java.util.Arrays.copyOfRange(queue.records(), (i + 1) * EventQueue.RECORD_INTS,
                            n * EventQueue.RECORD_INTS);
                    queue.push(rest, n - i - 1);
                    return r;
                }
            }
        }
        return null;
    }

    private static String types(List<int[]> seen) {
        StringBuilder sb = new StringBuilder();
        for (int[] r : seen) {
            sb.append(SDLEvent.typeName(r[0])).append(' ');
        }
        return sb.toString().trim();
    }

    /** The fixed single-call path: SDLPollEvent and the class loaders, until an event of the type. */
    private static SDLEvent fixedNext(int type, int buffer) {
        return NativeOutput.call(() -> {
            long end = System.nanoTime() + TIMEOUT_NS;
            while (System.nanoTime() < end) {
                EventDispatcher.SDLPollEvent(buffer);
                int t = SDLEvent.getEventType(buffer);
                if (t == 0) {
                    Thread.sleep(10);
                } else if (t == type) {
                    SDLEvent e;
                    if (t == SDLEvent.SDL_KEYDOWN || t == SDLEvent.SDL_KEYUP) {
                        SDLKeyboardEvent k = new SDLKeyboardEvent();
                        k.loadKeyboardEvent(buffer);
                        e = k;
                    } else {
                        SDLMouseButtonEvent b = new SDLMouseButtonEvent();
                        b.loadMouseButtonEvent(buffer);
                        e = b;
                    }
                    return e;
                }
            }
            return null;
        }).value;
    }

    private static String keyFields(SDLKeyboardEvent k) {
        return k.getType() + " state=" + k.getState() + " scan=" + k.getScanCode() + " key=" + k.getKey() + " mod="
                + k.getMod() + " uni=" + (int) k.getUnicode() + " name=" + k.getKeyName();
    }

    @ParameterizedTest(name = "xdotool key {0}: batch reads what the single calls read")
    @CsvSource({
        "a, 97",
        "shift+b, 98",
        "Return, 13",
        "F1, 282",
        "KP_Add, 270",
    })
    void realKeysReadTheSameInABatchAndThroughTheSingleCalls(String xkey, int key) throws Exception {
        List<int[]> seen = new ArrayList<>();
        run("xdotool", "key", xkey);
        int[] down = until(r -> r[0] == SDLEvent.SDL_KEYDOWN && r[3] == key, seen);
        int[] up = until(r -> r[0] == SDLEvent.SDL_KEYUP && r[3] == key, seen);
        assertNotNull(up, "no key " + key + " among " + types(seen));
        String batchDown = keyFields((SDLKeyboardEvent) SDLEvent.fromRecord(down, 0));
        String batchUp = keyFields((SDLKeyboardEvent) SDLEvent.fromRecord(up, 0));
        assertTrue(down[6] > 8, "an X key code: " + down[6]);

        int buffer = EventDispatcher.SDLPollEvent(0);
        try {
            drain();
            run("xdotool", "key", xkey);
            SDLEvent fixedDown;
            do {
                fixedDown = fixedNext(SDLEvent.SDL_KEYDOWN, buffer);
                assertNotNull(fixedDown, "no second press of " + xkey);
            } while (((SDLKeyboardEvent) fixedDown).getKey() != key);
            assertEquals(keyFields((SDLKeyboardEvent) fixedDown), batchDown);
            SDLEvent fixedUp;
            do {
                fixedUp = fixedNext(SDLEvent.SDL_KEYUP, buffer);
                assertNotNull(fixedUp, "no second release of " + xkey);
            } while (((SDLKeyboardEvent) fixedUp).getKey() != key);
            assertEquals(keyFields((SDLKeyboardEvent) fixedUp), batchUp);
        } finally {
            SDLCustomEvent.freeEvent(buffer);
        }
    }

    @Test
    void realClicksReadTheSameInABatchAndThroughTheSingleCalls() throws Exception {
        run("xdotool", "mousemove", "--window", window, "33", "44");
        run("xdotool", "click", "3");
        List<int[]> seen = new ArrayList<>();
        int[] down = until(r -> r[0] == SDLEvent.SDL_MOUSEBUTTONDOWN, seen);
        assertNotNull(down, types(seen));
        assertEquals("3 1 33 44", queueFields(down));
        int buffer = EventDispatcher.SDLPollEvent(0);
        try {
            drain();
            run("xdotool", "click", "3");
            SDLMouseButtonEvent b = (SDLMouseButtonEvent) fixedNext(SDLEvent.SDL_MOUSEBUTTONDOWN, buffer);
            assertNotNull(b);
            assertEquals(b.getButton() + " " + b.getState() + " " + b.getX() + " " + b.getY(), queueFields(down));
        } finally {
            SDLCustomEvent.freeEvent(buffer);
        }
    }

    private static String queueFields(int[] button) {
        return button[7] + " " + button[2] + " " + button[3] + " " + button[4];
    }

    @Test
    void resizingTheWindowArrivesWithItsNewSize() throws Exception {
        run("xdotool", "windowsize", window, "300", "220");
        List<int[]> seen = new ArrayList<>();
        int[] r = until(x -> x[0] == SDLEvent.SDL_VIDEORESIZE, seen);
        assertNotNull(r, "no resize among " + types(seen));
        SDLResizeEvent e = (SDLResizeEvent) SDLEvent.fromRecord(r, 0);
        assertEquals("300x220", e.getWidth() + "x" + e.getHeight());
    }

    @Test
    void pointerLeavingAndEnteringTheWindowChangesTheMouseFocus() throws Exception {
        int[] pos = zuvi.testing.X11Tool.position(window);
        run("xdotool", "mousemove", Integer.toString(pos[0] + 600), Integer.toString(pos[1] + 500));
        List<int[]> seen = new ArrayList<>();
        int[] left = until(r -> r[0] == SDLEvent.SDL_ACTIVEEVENT, seen);
        assertNotNull(left, "no activation event among " + types(seen));
        SDLActiveEvent a = (SDLActiveEvent) SDLEvent.fromRecord(left, 0);
        assertEquals(false, a.isGain());
        assertEquals(SDLActiveEvent.SDL_APPMOUSEFOCUS, a.getState());
        assertEquals(EventProbe.sdlAppState(), SDLActiveEvent.appState());
        assertEquals(0, SDLActiveEvent.appState() & SDLActiveEvent.SDL_APPMOUSEFOCUS, "SDL's state followed");

        run("xdotool", "mousemove", "--window", window, "10", "10");
        int[] back = until(r -> r[0] == SDLEvent.SDL_ACTIVEEVENT, seen);
        assertNotNull(back, "no activation event among " + types(seen));
        assertEquals("1 1", back[1] + " " + back[2]);
        assertEquals(SDLActiveEvent.SDL_APPMOUSEFOCUS, SDLActiveEvent.appState() & SDLActiveEvent.SDL_APPMOUSEFOCUS);
    }

    @Test
    void windowSystemMessagesArriveOnceSwitchedOnWithTheXEventTypeAndWindow() throws Exception {
        assertEquals(false, EventDispatcher.isEnabled(SDLEvent.SDL_SYSWMEVENT), "SDL's default");
        EventDispatcher.setEnabled(SDLEvent.SDL_SYSWMEVENT, true);
        try {
            run(TestLib.build().resolve("zuvi-wm-close").toString(), CAPTION, "--other");
            List<int[]> seen = new ArrayList<>();
            int[] r = until(x -> x[0] == SDLEvent.SDL_SYSWMEVENT, seen);
            assertNotNull(r, "no window-system event among " + types(seen));
            SDLSysWMEvent e = (SDLSysWMEvent) SDLEvent.fromRecord(r, 0);
            assertEquals(SDLSysWMEvent.SDL_SYSWM_X11, e.getSubsystem());
            assertEquals(33, e.getNativeType(), "an X ClientMessage");
            assertEquals(Long.parseLong(window), Integer.toUnsignedLong(e.getWindow()), "sent to the SDL window");
        } finally {
            EventDispatcher.setEnabled(SDLEvent.SDL_SYSWMEVENT, false);
        }
    }

    @Test
    void typeMaskKeepsRealKeysOutWhileLaterClicksComeThrough() throws Exception {
        int noKeys = ~(EventQueue.typeBit(SDLEvent.SDL_KEYDOWN) | EventQueue.typeBit(SDLEvent.SDL_KEYUP));
        EventQueue.setEventTypeMask(noKeys);
        try {
            run("xdotool", "key", "x");
            run("xdotool", "click", "1");
            List<int[]> seen = new ArrayList<>();
            assertNotNull(until(r -> r[0] == SDLEvent.SDL_MOUSEBUTTONUP, seen), types(seen));
            for (int[] r : seen) {
                assertTrue(r[0] != SDLEvent.SDL_KEYDOWN && r[0] != SDLEvent.SDL_KEYUP, "a key came through: " + types(seen));
            }
        } finally {
            EventQueue.setEventTypeMask(EventQueue.ALL_TYPES);
        }
        run("xdotool", "key", "x");
        List<int[]> seen = new ArrayList<>();
        assertNotNull(until(r -> r[0] == SDLEvent.SDL_KEYDOWN && r[3] == SDLKey.SDLK_x, seen), types(seen));
    }
}
