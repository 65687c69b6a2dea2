// needs: sdl.core.Main sdl.event.EventQueue sdl.event.SDLEvent sdl.event.SDLUserEvent sdl.event.SDLKeyboardEvent
package zuvi.bench;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import sdl.core.Main;
import sdl.event.EventDispatcher;
import sdl.event.EventQueue;
import sdl.event.SDLEvent;
import sdl.event.SDLKeyboardEvent;
import sdl.event.SDLUserEvent;

/**
 * The event face: pushes and batch drains per event (against C's push + poll without trace text),
 * typed reads (against the mirror with cached field IDs), and the record transport (int[] against a
 * direct ByteBuffer).
 */
public final class Eventqueue {
    private Eventqueue() {}

    private static final int BATCH = 64;

    public static void run() throws Exception {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO) != 0) {
            throw new IllegalStateException("SDL_Init failed");
        }
        EventQueue queue = new EventQueue();
        SDLEvent user = SDLUserEvent.of(SDLEvent.SDL_USEREVENT, 1);

        // One push call per event, one drain per 64 events: ns per event.
        Bench.time("eventq.push_drain", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                queue.push(user);
                if ((i & (BATCH - 1)) == BATCH - 1 || i == n - 1) {
                    int got = queue.drain();
                    for (int k = 0; k < got; k++) {
                        s += queue.type(k);
                    }
                }
            }
            Bench.sink = s;
        });

        // Posted events go in with the next drain, all in one native call: ns per event.
        Bench.time("eventq.post_drain", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                queue.post(user);
                if ((i & (BATCH - 1)) == BATCH - 1 || i == n - 1) {
                    int got = queue.drain();
                    for (int k = 0; k < got; k++) {
                        s += queue.type(k);
                    }
                }
            }
            Bench.sink = s;
        });

        int[] records = new int[BATCH * EventQueue.RECORD_INTS];
        for (int k = 0; k < BATCH; k++) {
            records[k * EventQueue.RECORD_INTS] = SDLEvent.SDL_USEREVENT;
        }
        // Pushes in batches too: ns per event.
        Bench.time("eventq.push_drain_batched", n -> {
            long s = 0;
            for (int i = 0; i < n; i += BATCH) {
                int m = Math.min(BATCH, n - i);
                queue.push(records, m);
                int got = queue.drain();
                for (int k = 0; k < got; k++) {
                    s += queue.type(k);
                }
            }
            Bench.sink = s;
        });

        // The record transport, with the same reference drain on both sides.
        int[] array = new int[BATCH * 8];
        ByteBuffer directBytes = ByteBuffer.allocateDirect(BATCH * 8 * 4).order(ByteOrder.nativeOrder());
        IntBuffer view = directBytes.asIntBuffer();
        Bench.time("eventq.transport_array", n -> {
            long s = 0;
            for (int i = 0; i < n; i += BATCH) {
                int m = Math.min(BATCH, n - i);
                queue.push(records, m);
                int got = NativeRef.drainArray(array, BATCH);
                for (int k = 0; k < got; k++) {
                    s += array[k * 8] + array[k * 8 + 1];
                }
            }
            Bench.sink = s;
        });
        Bench.time("eventq.transport_direct", n -> {
            long s = 0;
            for (int i = 0; i < n; i += BATCH) {
                int m = Math.min(BATCH, n - i);
                queue.push(records, m);
                int got = NativeRef.drainDirect(directBytes, BATCH);
                for (int k = 0; k < got; k++) {
                    s += view.get(k * 8) + view.get(k * 8 + 1);
                }
            }
            Bench.sink = s;
        });

        // Typed reads of one key event: the buffer read of the face (one native for the whole event)
        // and the object made from a drained record (no native), against cached field IDs.
        NativeRef.pushKeyEvent();
        int buffer = EventDispatcher.SDLPollEvent(0);
        if (SDLEvent.getEventType(buffer) != SDLEvent.SDL_KEYDOWN) {
            throw new IllegalStateException("no key event to read");
        }
        // Each object is kept, so that it is really made (escape analysis would drop it otherwise).
        SDLEvent[] keep = new SDLEvent[BATCH];
        Bench.time("eventq.typed_buffer", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                SDLKeyboardEvent k = (SDLKeyboardEvent) SDLEvent.fromHandle(buffer);
                keep[i & (BATCH - 1)] = k;
                s += k.getKey() + k.getKeyName().length();
            }
            Bench.sink = s;
        });
        for (int k = 0; k < BATCH; k++) {
            NativeRef.pushKeyEvent();
        }
        if (queue.drain() != BATCH || queue.type(BATCH - 1) != SDLEvent.SDL_KEYDOWN) {
            throw new IllegalStateException("no key events drained");
        }
        Bench.time("eventq.typed_record", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                SDLKeyboardEvent k = (SDLKeyboardEvent) queue.event(i & (BATCH - 1));
                keep[i & (BATCH - 1)] = k;
                s += k.getKey() + k.getKeyName().length();
            }
            Bench.sink = s;
        });
        CachedKeyboardMirror cached = new CachedKeyboardMirror();
        Bench.time("eventq.typed_cached_ref", n -> {
            long s = 0;
            for (int i = 0; i < n; i++) {
                cached.load();
                s += cached.m_Key + cached.m_KeyName.length();
            }
            Bench.sink = s;
        });
        Bench.sink += keep[0].getType();
        SDLKeyboardEvent face = (SDLKeyboardEvent) SDLEvent.fromHandle(buffer);
        if (!cached.m_KeyName.equals(face.getKeyName()) || cached.m_Key != face.getKey()) {
            throw new IllegalStateException("the reads disagree: " + cached.m_KeyName + " / " + face.getKeyName());
        }
        queue.close();
        Main.SDLQuit();
    }
}
