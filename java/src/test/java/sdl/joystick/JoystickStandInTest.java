package sdl.joystick;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import sdl.core.Main;
import sdl.event.EventBuffer;
import sdl.event.SDLEvent;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/**
 * Arguments and results between Java and SDL's joystick functions, against a stand-in for those
 * functions preloaded into a child JVM (no joystick exists here). The stand-in logs each call and
 * answers with fixed values (tests/joystub/joystub.c).
 */
class JoystickStandInTest {
    @TempDir
    Path tmp;

    private Map<String, String> runChild(Class<?> main) throws IOException {
        Path log = tmp.resolve("calls.log");
        Files.deleteIfExists(log);
        Map<String, String> env = new HashMap<>();
        String stub = TestLib.build().resolve("libzuvijoystub.so").toAbsolutePath().toString();
        String pre = System.getenv("LD_PRELOAD");
        env.put("LD_PRELOAD", pre == null || pre.isEmpty() ? stub : pre + " " + stub);
        env.put("ZUVI_JOYSTUB_LOG", log.toString());
        env.put("ZUVI_JOYSTUB_EVENTS", "1");
        ChildJvm.Result r = ChildJvm.run(main.getName(), env, 300);
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        Map<String, String> out = new LinkedHashMap<>();
        for (String line : r.stdout.split("\n")) {
            int eq = line.indexOf('=');
            if (eq > 0) {
                out.put(line.substring(0, eq), line.substring(eq + 1));
            }
        }
        out.put("log", Files.exists(log) ? String.join("|", Files.readAllLines(log)) : "");
        return out;
    }

    @Test
    void stateReadsReachSdlWithTheirIndexesAndReturnSdlsValues() throws IOException {
        Map<String, String> out = runChild(States.class);
        assertEquals("2", out.get("count"));
        assertEquals("[Stub Pad 0, Stub Pad <U+FFFD>1]", out.get("names"), "a byte that is not UTF-8 becomes U+FFFD");
        assertEquals("Stub Pad 0 name2 name-1", out.get("name"));
        assertEquals("1 4 1 2 4", out.get("shape"), "index, axes, balls, hats, buttons of pad 1");
        assertEquals("-32768 32767 1002 1003", out.get("axes"));
        assertEquals("3 2", out.get("hats"));
        assertEquals("false true false true", out.get("buttons"));
        assertEquals("6,-7", out.get("ball"));
        assertEquals("axis4 hat2 button4 ball1 ball-array", out.get("refused"));
        String log = out.get("log");
        assertTrue(log.startsWith("count|"), log);
        assertTrue(log.contains("open 0|count|name 0|count|open 1|count|name 1|update|"), log);
        assertTrue(log.contains("axis 1 0|axes 1|axis 1 1|axes 1|axis 1 2|axes 1|axis 1 3|"), log);
        assertFalse(log.contains("axis 1 4") || log.contains("axis 1 -1") || log.contains("hat 1 2")
                || log.contains("button 1 4") || log.contains("ball 1 1"), "refused indexes stay out of SDL: " + log);
        assertTrue(log.endsWith("close 1|close 0"), log);
        assertFalse(log.contains("USED AFTER CLOSE"), log);
    }

    @Test
    void closedAndQuitJoysticksNeverReachSdlAgain() throws IOException {
        Map<String, String> out = runChild(Lifecycle.class);
        assertEquals("IllegalStateException IllegalStateException", out.get("afterClose"));
        assertEquals("IllegalStateException", out.get("afterQuit"));
        assertEquals("true", out.get("distinct"), "two opens of one device are two handles");
        String log = out.get("log");
        assertFalse(log.contains("USED AFTER CLOSE"), log);
        assertEquals(2, log.split("close 0", -1).length - 1, "each handle closes once: " + log);
        assertTrue(log.endsWith("close 0|close 0|count|open 1|count|name 1|axes 1"), "nothing after SDL stopped: " + log);
    }

    @Test
    void anUpdateDeliversEachJoystickEventAsItsClass() throws IOException {
        Map<String, String> out = runChild(Events.class);
        assertEquals("JOYAXISMOTION joystick 1 axis 2 value -12345", out.get("7"));
        assertEquals("JOYBALLMOTION joystick 0 ball 0 by -3,300", out.get("8"));
        assertEquals("JOYHATMOTION joystick 1 hat 1 value 12", out.get("9"));
        assertEquals("JOYBUTTONDOWN joystick 0 button 3 pressed true", out.get("10"));
        assertEquals("JOYBUTTONUP joystick 1 button 200 pressed false", out.get("11"));
        assertTrue(out.get("log").contains("eventstate 1|eventstate -1|update"), out.get("log"));
    }

    /** Child: every state read on pad 1, then refused indexes. */
    public static final class States {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_JOYSTICK);
            System.out.println("count=" + Joystick.count());
            System.out.println("names=" + Joystick.names().toString().replace("\ufffd", "<U+FFFD>"));
            System.out.println("name=" + Joystick.name(0) + refused(() -> Joystick.name(2), " name2")
                    + refused(() -> Joystick.name(-1), " name-1"));
            try (Joystick a = Joystick.open(0); Joystick b = Joystick.open(1)) {
                Joystick.update();
                System.out.println("first=" + a.name());
                System.out.println("shape=" + b.index() + " " + b.axes() + " " + b.balls() + " " + b.hats() + " "
                        + b.buttons());
                System.out.println("axes=" + b.axis(0) + " " + b.axis(1) + " " + b.axis(2) + " " + b.axis(3));
                System.out.println("hats=" + b.hat(0) + " " + b.hat(1));
                System.out.println("buttons=" + b.button(0) + " " + b.button(1) + " " + b.button(2) + " " + b.button(3));
                int[] d = b.ball(0);
                System.out.println("ball=" + d[0] + "," + d[1]);
                StringBuilder refused = new StringBuilder();
                refused.append(refused(() -> b.axis(4), "axis4")).append(refused(() -> b.axis(-1), ""))
                        .append(refused(() -> b.hat(2), " hat2")).append(refused(() -> b.button(4), " button4"))
                        .append(refused(() -> b.ball(1), " ball1"))
                        .append(refused(() -> Joystick.SDLJoystickGetBall(b.handle(), 0, new int[3]), " ball-array"));
                System.out.println("refused=" + refused);
            }
            Main.SDLQuit();
        }

        static String refused(Runnable r, String name) {
            try {
                r.run();
                return " ACCEPTED" + name;
            } catch (IllegalArgumentException e) {
                return name;
            }
        }
    }

    /** Child: close twice, use after close, two handles on one device, and SDL stopping under an open one. */
    public static final class Lifecycle {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_JOYSTICK);
            Joystick a = Joystick.open(0);
            Joystick b = Joystick.open(0);
            System.out.println("distinct=" + (a.handle() != b.handle()));
            int ha = a.handle();
            a.close();
            a.close();
            Joystick.freeJoystick(ha);
            b.close();
            System.out.println("afterClose=" + name(() -> Joystick.SDLJoystickNumAxes(ha)) + " "
                    + name(() -> Joystick.SDLJoystickGetAxis(ha, 0)));
            Joystick c = Joystick.open(1);
            c.axes();
            Main.SDLQuitSubSystem(Main.SDL_INIT_JOYSTICK);
            System.out.println("afterQuit=" + name(c::axes));
            c.close();
            Main.SDLQuit();
        }

        static String name(Runnable r) {
            try {
                r.run();
                return "none";
            } catch (RuntimeException e) {
                return e.getClass().getSimpleName();
            }
        }
    }

    /** Child: events enabled, one update, every event polled and printed by type. */
    public static final class Events {
        public static void main(String[] args) {
            Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_JOYSTICK);
            Joystick.setEventsEnabled(true);
            Joystick.eventsEnabled();
            Joystick.update();
            try (EventBuffer b = EventBuffer.newUserEvent()) {
                while (b.poll()) {
                    SDLEvent e = b.event();
                    String s = e.toString();
                    if (e instanceof JoyButtonEvent) {
                        s += " pressed " + ((JoyButtonEvent) e).isPressed();
                    }
                    System.out.println(e.getType() + "=" + s);
                }
            }
            Main.SDLQuit();
        }
    }
}
