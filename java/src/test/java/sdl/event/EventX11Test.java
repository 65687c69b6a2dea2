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

/** Real X input (xdotool) and a real close request, sent to an SDL window on a private Xvfb. */
class EventX11Test {
    private static final String CAPTION = "zuvi-events-x11";
    private static final long TIMEOUT_NS = 20_000_000_000L;
    private static String window;
    private static EventBuffer buffer;
    private static SDLSurface screen;

    @BeforeAll
    static void openWindow() throws Exception {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO), () -> "SDL: " + Main.SDLGetError()
                + ", DISPLAY=" + System.getenv("DISPLAY"));
        screen = Video.setVideoMode(200, 150, 0, SDLSurface.SDL_SWSURFACE);
        SDLWindow.SDLWMSetCaption(CAPTION, CAPTION);
        window = run("xdotool", "search", "--sync", "--name", CAPTION).trim().split("\n")[0];
        // Bare Xvfb has no window manager: keys go to the window under the pointer.
        run("xdotool", "mousemove", "--window", window, "100", "75");
        buffer = EventBuffer.pollNew();
        assertNotNull(next(e -> e instanceof SDLMouseMotionEvent && ((SDLMouseMotionEvent) e).getX() == 100
                && ((SDLMouseMotionEvent) e).getY() == 75), "the pointer reached the window");
    }

    @AfterAll
    static void quit() {
        if (buffer != null) {
            buffer.close();
        }
        if (screen != null) {
            screen.close();
        }
        Main.SDLQuit();
    }

    @BeforeEach
    void drain() {
        NativeOutput.capture(() -> {
            while (buffer.poll()) {
                // events left by the previous test
            }
        });
    }

    private static String run(String... cmd) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(cmd).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes());
        assertEquals(0, p.waitFor(), String.join(" ", cmd) + ": " + out);
        return out;
    }

    /**
     * Polls until an event matches (skipping others), or gives up after a generous deadline; the
     * events seen go into seen. Returns the match or null.
     */
    private static SDLEvent next(Predicate<SDLEvent> wanted, List<String> seen) {
        return NativeOutput.call(() -> {
            long end = System.nanoTime() + TIMEOUT_NS;
            while (System.nanoTime() < end) {
                if (!buffer.poll()) {
                    Thread.sleep(10);
                    continue;
                }
                SDLEvent e = buffer.event();
                seen.add(e.toString());
                if (wanted.test(e)) {
                    return e;
                }
            }
            return null;
        }).value;
    }

    private static SDLEvent next(Predicate<SDLEvent> wanted) {
        return next(wanted, new ArrayList<>());
    }

    private static SDLKeyboardEvent nextKey(int type, List<String> seen) {
        SDLEvent e = next(x -> x.getType() == type, seen);
        assertNotNull(e, "no " + SDLEvent.typeName(type) + " among " + seen);
        return (SDLKeyboardEvent) e;
    }

    @ParameterizedTest(name = "xdotool key {0} -> key {1} \"{2}\"")
    @CsvSource({
        "a, 97, a",
        "Return, 13, return",
        "Escape, 27, escape",
        "space, 32, space",
        "5, 53, 5",
        "F1, 282, f1",
        "Up, 273, up",
    })
    void keyPressArrivesAsKeyDownThenKeyUp(String xkey, int key, String name) throws Exception {
        run("xdotool", "key", xkey);
        List<String> seen = new ArrayList<>();
        SDLKeyboardEvent down = nextKey(SDLEvent.SDL_KEYDOWN, seen);
        assertEquals(key, down.getKey(), seen.toString());
        assertEquals(name, down.getKeyName());
        assertEquals(SDLEvent.SDL_PRESSED, down.getState());
        assertTrue(down.getScanCode() > 8, "an X key code: " + down.getScanCode());
        assertEquals(0, down.getMod() & ~(SDLKey.KMOD_NUM | SDLKey.KMOD_CAPS), "no modifier held");
        SDLKeyboardEvent up = nextKey(SDLEvent.SDL_KEYUP, seen);
        assertEquals(key, up.getKey());
        assertEquals(SDLEvent.SDL_RELEASED, up.getState());
        assertEquals(down.getScanCode(), up.getScanCode());
    }

    @Test
    void shiftedKeyCarriesTheModifier() throws Exception {
        run("xdotool", "key", "shift+b");
        List<String> seen = new ArrayList<>();
        SDLKeyboardEvent shift = nextKey(SDLEvent.SDL_KEYDOWN, seen);
        assertEquals(SDLKey.SDLK_LSHIFT, shift.getKey(), seen.toString());
        assertEquals("left shift", shift.getKeyName());
        SDLKeyboardEvent b = nextKey(SDLEvent.SDL_KEYDOWN, seen);
        assertEquals(SDLKey.SDLK_b, b.getKey(), seen.toString());
        assertTrue(b.hasMod(SDLKey.KMOD_LSHIFT), "mod 0x" + Integer.toHexString(b.getMod()));
    }

    @ParameterizedTest(name = "click {0} at {1},{2}")
    @CsvSource({
        "1, 20, 30",
        "3, 180, 140",
        "2, 0, 0",
    })
    void clickArrivesAsButtonDownAndUpAtThePointer(int button, int x, int y) throws Exception {
        run("xdotool", "mousemove", "--window", window, Integer.toString(x), Integer.toString(y));
        run("xdotool", "click", Integer.toString(button));
        List<String> seen = new ArrayList<>();
        SDLEvent down = next(e -> e.getType() == SDLEvent.SDL_MOUSEBUTTONDOWN, seen);
        assertNotNull(down, "no button press among " + seen);
        SDLMouseButtonEvent d = (SDLMouseButtonEvent) down;
        assertEquals(button, d.getButton());
        assertEquals(SDLEvent.SDL_PRESSED, d.getState());
        assertEquals(x + "," + y, d.getX() + "," + d.getY());
        SDLEvent up = next(e -> e.getType() == SDLEvent.SDL_MOUSEBUTTONUP, seen);
        assertNotNull(up, "no button release among " + seen);
        assertEquals(button, ((SDLMouseButtonEvent) up).getButton());
        assertEquals(SDLEvent.SDL_RELEASED, ((SDLMouseButtonEvent) up).getState());
    }

    @Test
    void motionToTheLeftReadsANegativeMove() throws Exception {
        run("xdotool", "mousemove", "--window", window, "60", "40");
        assertNotNull(next(e -> e instanceof SDLMouseMotionEvent && ((SDLMouseMotionEvent) e).getX() == 60
                && ((SDLMouseMotionEvent) e).getY() == 40));
        run("xdotool", "mousemove", "--window", window, "57", "40");
        List<String> seen = new ArrayList<>();
        SDLEvent e = next(x -> x instanceof SDLMouseMotionEvent, seen);
        assertNotNull(e, "no motion among " + seen);
        SDLMouseMotionEvent m = (SDLMouseMotionEvent) e;
        assertEquals(57, m.getX());
        assertEquals(-3, m.m_XRel);
        assertEquals(0, m.m_YRel);
        assertEquals(0, m.getState(), "no button held");
    }

    @Test
    void closingTheWindowArrivesAsQuit() throws Exception {
        run(TestLib.build().resolve("zuvi-wm-close").toString(), CAPTION);
        List<String> seen = new ArrayList<>();
        SDLEvent e = next(x -> x.getType() == SDLEvent.SDL_QUIT, seen);
        assertNotNull(e, "no quit among " + seen);
        SDLQuitEvent q = (SDLQuitEvent) e;
        assertEquals(12, q.m_Type);
    }
}
