package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.util.Map;
import org.junit.jupiter.api.Test;
import sdl.core.Main;
import zuvi.testing.ChildJvm;
import zuvi.testing.NativeOutput;

/** SDL's queue lives with its video subsystem; every event call must be safe without it. */
class EventWithoutVideoTest {
    private static final Map<String, String> DUMMY = Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy");

    @Test
    void everyEventCallIsSafeBeforeSdlStarts() {
        ChildJvm.Result r = ChildJvm.run(EveryCall.class, DUMMY, "never");
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertEquals(EveryCall.EXPECTED, lastLine(r.stdout), r.toString());
    }

    @Test
    void everyEventCallIsSafeAfterSdlStops() {
        ChildJvm.Result r = ChildJvm.run(EveryCall.class, DUMMY, "stopped");
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertEquals(EveryCall.EXPECTED, lastLine(r.stdout), r.toString());
    }

    private static String lastLine(String out) {
        String[] lines = out.split("\n");
        return lines[lines.length - 1];
    }

    /** Child: each event call with video down; prints what came back. */
    public static final class EveryCall {
        static final String EXPECTED = "poll type 0 push 0 state 0 wait type 0 name given user 24 freed";

        public static void main(String[] args) {
            if (args[0].equals("stopped")) {
                Main.SDLInit(Main.SDL_INIT_VIDEO);
                Main.SDLQuit();
            }
            int user = SDLUserEvent.createHandle();
            int polled = NativeOutput.call(() -> EventDispatcher.SDLPollEvent(0)).value;
            StringBuilder sb = new StringBuilder();
            sb.append("poll type ").append(SDLEvent.getEventType(polled));
            // SDL refuses the push (-1); the handle comes back as usual.
            sb.append(" push ").append(EventDispatcher.SDLPushEvent(user) == user ? 0 : 1);
            EventDispatcher.SDLEventState((byte) -1, EventDispatcher.SDL_IGNORE);
            sb.append(" state ").append(EventDispatcher.SDLEventState((byte) 2, EventDispatcher.SDL_QUERY) == 0 ? 0 : 1);
            EventDispatcher.SDLEventState((byte) -1, EventDispatcher.SDL_ENABLE);
            int waited = EventDispatcher.SDLWaitEvent();
            sb.append(" wait type ").append(SDLEvent.getEventType(waited));
            // Key names come from tables that SDL fills when video starts: before
            // that SDL gives its placeholder, still a name.
            String name = SDLKeyboardEvent.keyName(SDLKey.SDLK_a);
            sb.append(" name ").append(name == null || name.isEmpty() ? "none" : "given");
            SDLUserEvent u = new SDLUserEvent();
            u.loadUserEvent(user);
            sb.append(" user ").append(u.getType());
            new SDLKeyboardEvent().loadKeyboardEvent(polled);
            new SDLMouseMotionEvent().loadMouseMotionEvent(polled);
            new SDLMouseButtonEvent().loadMouseButtonEvent(polled);
            new SDLQuitEvent().loadQuitEvent(polled);
            SDLCustomEvent.freeEvent(user);
            SDLCustomEvent.freeEvent(polled);
            SDLCustomEvent.freeEvent(waited);
            sb.append(" freed");
            System.out.println(sb);
        }
    }
}
