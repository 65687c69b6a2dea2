// needs: sdl.core.Main sdl.event.EventDispatcher sdl.event.SDLEvent sdl.event.SDLUserEvent sdl.event.SDLKeyboardEvent
package zuvi.bench;

import sdl.core.Main;
import sdl.event.EventDispatcher;
import sdl.event.SDLEvent;
import sdl.event.SDLKeyboardEvent;
import sdl.event.SDLUserEvent;

/** Event queue round trips and the keyboard mirror, against the same work in C. */
public final class Events {
    private Events() {}

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        int user = SDLUserEvent.createHandle();
        int buffer = EventDispatcher.SDLPollEvent(0);
        Bench.time("events.push_poll_type", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                EventDispatcher.SDLPushEvent(user);
                s += SDLEvent.getEventType(EventDispatcher.SDLPollEvent(buffer));
            }
            Bench.sink = s;
        });

        NativeRef.pushKeyEvent();
        EventDispatcher.SDLPollEvent(buffer);
        if (SDLEvent.getEventType(buffer) != 2) {
            throw new IllegalStateException("no key event to mirror");
        }
        SDLKeyboardEvent key = new SDLKeyboardEvent();
        Bench.time("mirror.keyboard", n -> {
            for (int i = 0; i < n; i++) {
                key.loadKeyboardEvent(buffer);
            }
        });
        CachedKeyboardMirror cached = new CachedKeyboardMirror();
        Bench.time("mirror.keyboard.cached", n -> {
            for (int i = 0; i < n; i++) {
                cached.load();
            }
        });
        if (!cached.m_KeyName.equals(key.getKeyName()) || cached.m_Key != key.getKey()) {
            throw new IllegalStateException("the mirrors disagree: " + cached.m_KeyName + " / " + key.getKeyName());
        }
        Main.SDLQuit();
    }
}
