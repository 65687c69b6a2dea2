package sdl.event;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import sdl.core.Main;
import sdl.core.SDLException;
import zuvi.testing.EventProbe;
import zuvi.testing.NativeOutput;
import zuvi.testing.Registry;
import zuvi.testing.WithSdl;

@WithSdl(Main.SDL_INIT_VIDEO)
class EventBufferTest {
    private int liveBefore;

    @BeforeEach
    void start() {
        liveBefore = Registry.liveCount(Registry.EVENT);
    }

    @AfterEach
    void stop() {
        assertEquals(liveBefore, Registry.liveCount(Registry.EVENT), "every buffer is closed");
    }

    @Test
    void pollingLoopReusesOneBufferAndReadsTypedEvents() {
        EventProbe.pushKey(SDLEvent.SDL_KEYDOWN, 1, 38, SDLKey.SDLK_a, SDLKey.KMOD_LCTRL, 0);
        EventProbe.pushButton(SDLEvent.SDL_MOUSEBUTTONUP, 1, 0, 3, 4);
        EventProbe.pushUser(SDLEvent.SDL_QUIT, 0, 0, 0);
        List<String> seen = new ArrayList<>();
        NativeOutput.capture(() -> {
            try (EventBuffer buffer = EventBuffer.pollNew()) {
                int live = Registry.liveCount(Registry.EVENT);
                do {
                    SDLEvent e = buffer.event();
                    seen.add(e.getClass().getSimpleName() + " " + e.getType());
                    if (e instanceof SDLKeyboardEvent) {
                        assertTrue(((SDLKeyboardEvent) e).hasMod(SDLKey.KMOD_CTRL));
                    }
                } while (buffer.poll());
                assertEquals(0, buffer.type());
                assertNull(buffer.event());
                assertEquals(live, Registry.liveCount(Registry.EVENT), "the loop allocated nothing");
            }
        });
        assertEquals(List.of("SDLKeyboardEvent 2", "SDLMouseButtonEvent 6", "SDLQuitEvent 12"), seen);
    }

    @Test
    void userEventBufferPushesAndWaitNextReceives() {
        try (EventBuffer user = EventBuffer.newUserEvent()) {
            assertEquals(SDLEvent.SDL_USEREVENT, user.type());
            user.push();
        }
        try (EventBuffer got = EventBuffer.waitNext()) {
            SDLUserEvent u = assertInstanceOf(SDLUserEvent.class, got.event());
            assertEquals(0, u.getCode());
            assertEquals(0, u.getHandleData1());
        }
    }

    @Test
    void closedBufferRefusesUseAndClosesOnce() {
        EventBuffer b = EventBuffer.newUserEvent();
        b.close();
        b.close();
        assertTrue(b.isClosed());
        assertThrows(IllegalStateException.class, b::poll);
        assertThrows(IllegalStateException.class, b::push);
        assertThrows(IllegalStateException.class, b::type);
        assertThrows(IllegalStateException.class, b::event);
    }

    @Test
    void bufferFreedBehindItsBackFailsClearly() {
        EventBuffer b = EventBuffer.newUserEvent();
        SDLCustomEvent.freeEvent(b.handle());
        IllegalStateException e = assertThrows(IllegalStateException.class,
                () -> NativeOutput.call(() -> b.poll()));
        assertEquals("event buffer is no longer live", e.getMessage());
        b.close();
    }

    @Test
    void ownerOfNoBufferIsRefused() {
        SDLException e = assertThrows(SDLException.class, () -> EventBuffer.of(0));
        assertEquals("no event buffer", e.getMessage());
    }

    @Test
    void eventTypeSwitchesTakeTypesAndRefuseOthers() {
        EventDispatcher.setEnabled(SDLEvent.SDL_MOUSEMOTION, false);
        assertFalse(EventDispatcher.isEnabled(SDLEvent.SDL_MOUSEMOTION));
        assertTrue(EventDispatcher.isEnabled(SDLEvent.SDL_KEYDOWN));
        EventDispatcher.setEnabled(SDLEvent.SDL_ALLEVENTS, true);
        assertTrue(EventDispatcher.isEnabled(SDLEvent.SDL_MOUSEMOTION));
        for (int bad : new int[] {-1, 32, 254, 256}) {
            IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                    () -> EventDispatcher.setEnabled(bad, true));
            assertEquals("not an SDL event type: " + bad, e.getMessage());
        }
    }
}
