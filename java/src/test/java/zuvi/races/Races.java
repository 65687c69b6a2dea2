package zuvi.races;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.IntSupplier;
import sdl.audio.SDLAudio;
import sdl.audio.SDLAudioCvt;
import sdl.audio.SDLAudioSpec;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.event.EventDispatcher;
import sdl.event.EventQueue;
import sdl.event.SDLKeyboardEvent;
import sdl.event.SDLCustomEvent;
import sdl.event.SDLUserEvent;
import sdl.mpeg.SDLMpeg;
import sdl.mpeg.SDLMpegInfo;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.Registry;
import zuvi.testing.TestLib;
import zuvi.testing.Masks;

/**
 * Threads that free, replace or stop what other threads are using at that moment, each scenario
 * for a fixed time. Run in a VM of its own: a crash or a hang is the failure. Exits 0 when every
 * thread ended and the registry holds no more than at the start; prints "races: NAME ok".
 *
 * <p>usage: Races SCENARIO [MILLISECONDS]
 */
public final class Races {
    private Races() {}

    /** Calls that may meet a freed handle raise this; any other exception is a failure. */
    static void tolerate(Runnable r) {
        try {
            r.run();
        } catch (RuntimeException e) {
            String m = String.valueOf(e.getMessage());
            if (!m.contains("NULL") && !m.contains("null")) {
                throw e;
            }
        }
    }

    static int newSurface() {
        return Video.SDLCreateRGBSurface(0, 64, 64, 32, Masks.R, Masks.G, Masks.B, 0);
    }

    static final Map<String, java.util.function.Supplier<Runnable[]>> SCENARIOS = Map.ofEntries(
            Map.entry("free-while-drawing", Races::freeWhileDrawing),
            Map.entry("free-while-polling", Races::freeWhilePolling),
            Map.entry("colours-from-two-threads", Races::coloursFromTwoThreads),
            Map.entry("gamma-from-two-threads", Races::gammaFromTwoThreads),
            Map.entry("mode-change-while-drawing", Races::modeChangeWhileDrawing),
            Map.entry("quit-while-pumping", Races::quitWhilePumping),
            Map.entry("free-while-mixing", Races::freeWhileMixing),
            Map.entry("quit-while-draining", Races::quitWhileDraining),
            Map.entry("player-locks-while-players-go", Races::playerLocksWhilePlayersGo),
            Map.entry("gamma-freed-while-set", Races::gammaFreedWhileSet),
            Map.entry("push-batch-while-changed", Races::pushBatchWhileChanged),
            Map.entry("draw-while-other-subsystems-change", Races::drawWhileOtherSubsystemsChange),
            Map.entry("mix-through-a-kept-stream-while-closing", Races::mixThroughAKeptStreamWhileClosing),
            Map.entry("driver-names-while-their-subsystems-change", Races::driverNamesWhileTheirSubsystemsChange),
            Map.entry("joystick-update-while-joysticks-change", Races::joystickUpdateWhileJoysticksChange),
            Map.entry("rle-key-while-blitting", Races::rleKeyWhileBlitting),
            Map.entry("captions-while-video-changes", Races::captionsWhileVideoChanges));

    static final AtomicBoolean STOP = new AtomicBoolean();

    /** False in the stress run, where other scenarios stop video too and refusals are due. */
    static volatile boolean alone = true;

    /** Frees what a scenario still holds once its threads have ended. */
    static final List<Runnable> CLEANUP = new ArrayList<>();

    static AtomicInteger held(int handle, java.util.function.IntConsumer free) {
        AtomicInteger h = new AtomicInteger(handle);
        synchronized (CLEANUP) {
            CLEANUP.add(() -> tolerate(() -> free.accept(h.get())));
        }
        return h;
    }

    /** A loop body run until the scenario's time is up. */
    static Runnable loop(Runnable body) {
        return () -> {
            while (!STOP.get()) {
                body.run();
            }
        };
    }

    static Runnable[] freeWhileDrawing() {
        AtomicInteger surface = held(newSurface(), SDLSurface::freeSurface);
        AtomicInteger target = held(newSurface(), SDLSurface::freeSurface);
        byte[] pixels = new byte[64 * 64 * 4];
        return new Runnable[] {
            loop(() -> tolerate(() -> SDLSurface.SDLFillRect(surface.get(), 0, 0, 64, 64, 0x123456))),
            loop(() -> tolerate(() -> SDLSurface.blitSurface(surface.get(), 0, 0, 64, 64, target.get(), 3, 3, 64, 64))),
            loop(() -> tolerate(() -> SDLSurface.loadSurfacePixels(surface.get(), pixels))),
            loop(() -> tolerate(() -> SDLSurface.updateRawPixels(surface.get(), pixels))),
            loop(() -> {
                tolerate(() -> SDLSurface.freeSurface(surface.getAndSet(newSurface())));
                tolerate(() -> SDLSurface.freeSurface(target.getAndSet(newSurface())));
            }),
        };
    }

    /**
     * Two threads blit one RLE sprite while a third turns its RLE off and on: SDL frees the runs
     * (and the library's blits read its table) only while the others wait.
     */
    static Runnable[] rleKeyWhileBlitting() {
        int sprite = held(newSurface(), SDLSurface::freeSurface).get();
        SDLSurface.SDLFillRect(sprite, 0, 0, 64, 64, 0x00ff00ff);
        SDLSurface.SDLFillRect(sprite, 8, 8, 40, 40, 0x00336699);
        SDLSurface.SDLSetColorKey(sprite, SDLSurface.SDL_SRCCOLORKEY | SDLSurface.SDL_RLEACCEL, 0x00ff00ff);
        int a = held(newSurface(), SDLSurface::freeSurface).get();
        int b = held(newSurface(), SDLSurface::freeSurface).get();
        AtomicInteger turn = new AtomicInteger();
        return new Runnable[] {
            loop(() -> tolerate(() -> SDLSurface.blitSurface(sprite, 0, 0, 64, 64, a, 3, 3, 64, 64))),
            loop(() -> tolerate(() -> SDLSurface.blitSurface(sprite, 0, 0, 64, 64, b, -5, 2, 64, 64))),
            loop(() -> tolerate(() -> SDLSurface.SDLSetColorKey(sprite, SDLSurface.SDL_SRCCOLORKEY
                    | ((turn.getAndIncrement() & 1) != 0 ? SDLSurface.SDL_RLEACCEL : 0), 0x00ff00ff))),
        };
    }

    static Runnable[] freeWhilePolling() {
        AtomicInteger buffer = held(SDLUserEvent.createHandle(), SDLCustomEvent::freeEvent);
        return new Runnable[] {
            loop(() -> EventDispatcher.SDLPollEvent(buffer.get())),
            loop(() -> EventDispatcher.SDLPushEvent(buffer.get())),
            loop(() -> {
                int old = buffer.getAndSet(SDLUserEvent.createHandle());
                SDLCustomEvent.freeEvent(old);
            }),
        };
    }

    static Runnable[] coloursFromTwoThreads() {
        int surface = held(Video.SDLCreateRGBSurface(0, 16, 16, 8, 0, 0, 0, 0), SDLSurface::freeSurface).get();
        int[] colours = new int[256];
        Runnable set = loop(() -> tolerate(() -> SDLSurface.SDLSetColor(surface, colours, 0, 256)));
        return new Runnable[] {set, set, set};
    }

    /**
     * SDL frees and replaces its caption strings at every change, and frees them when video stops:
     * two threads set captions while two read them and another stops and starts video.
     */
    static Runnable[] captionsWhileVideoChanges() {
        AtomicInteger display = held(0, SDLSurface::freeSurface);
        return new Runnable[] {
            loop(() -> sdl.window.SDLWindow.SDLWMSetCaption("first caption of two", "first icon")),
            loop(() -> sdl.window.SDLWindow.SDLWMSetCaption("the second one, a little longer", null)),
            loop(sdl.window.SDLWindow::SDLWMGetCaption),
            loop(() -> sdl.window.SDLWindow.getCaption()),
            loop(() -> {
                Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO);
                Main.SDLInitSubSystem(Main.SDL_INIT_VIDEO);
                tolerate(() -> SDLSurface.freeSurface(display.getAndSet(Video.SDLSetVideoMode(64, 48, 32, 0))));
            }),
        };
    }

    static Runnable[] gammaFromTwoThreads() {
        short[] ramp = new short[256];
        Runnable set = loop(() -> Video.SDLSetGammaRamp(ramp, ramp, ramp));
        return new Runnable[] {set, set};
    }

    /** The fixed natives' ramp record, freed by one thread while another replaces it. */
    static Runnable[] gammaFreedWhileSet() {
        short[] ramp = new short[256];
        return new Runnable[] {
            loop(() -> Video.SDLSetGammaRamp(ramp, ramp, ramp)),
            loop(Video::SDLFreeVideo),
        };
    }

    /**
     * A batch longer than one native chunk (128 records) pushed while another thread turns two of its
     * types from a user event to 262 and 269 and back (not types, though their low bytes are a mouse
     * button's 6 and the window-system event's 13): the push reads each record once, so it either
     * refuses the batch or pushes user events. Read twice, a changed record went in as a mouse
     * button, or as a window-system event without its message, which crashed the VM.
     */
    static Runnable[] pushBatchWhileChanged() {
        int n = 300;
        int[] records = new int[n * EventQueue.RECORD_INTS];
        Runnable push = () -> {
            try (EventQueue q = new EventQueue()) {
                while (!STOP.get()) {
                    try {
                        q.push(records, n);
                    } catch (SDLException e) {
                        // SDL's queue is full
                    } catch (RuntimeException e) {
                        // a record read while it held 262 or 269: refused, nothing pushed
                        String m = String.valueOf(e.getMessage());
                        if (!m.contains("type 262") && !m.contains("type 269")) {
                            throw e;
                        }
                    }
                    int got = q.drain();
                    for (int i = 0; i < got; i++) {
                        // No other scenario pushes a mouse button.
                        if (q.type(i) == sdl.event.SDLEvent.SDL_MOUSEBUTTONUP) {
                            throw new AssertionError("a batch of user events gave a mouse button event");
                        }
                    }
                }
            }
        };
        for (int i = 0; i < n; i++) {
            records[i * EventQueue.RECORD_INTS] = sdl.event.SDLEvent.SDL_USEREVENT;
        }
        // Volatile writes: the compiler may not drop the first of two stores in a row.
        java.lang.invoke.VarHandle slot = java.lang.invoke.MethodHandles.arrayElementVarHandle(int[].class);
        // In the first chunk: SDL's queue (127 events) is full before a later one is read.
        int last = 100 * EventQueue.RECORD_INTS;
        return new Runnable[] {
            push,
            loop(() -> {
                slot.setVolatile(records, last, 262);
                slot.setVolatile(records, last + EventQueue.RECORD_INTS, 269);
                slot.setVolatile(records, last, sdl.event.SDLEvent.SDL_USEREVENT);
                slot.setVolatile(records, last + EventQueue.RECORD_INTS, sdl.event.SDLEvent.SDL_USEREVENT);
            }),
        };
    }

    static Runnable[] modeChangeWhileDrawing() {
        AtomicInteger display = held(Video.SDLSetVideoMode(64, 48, 32, 0), SDLSurface::freeSurface);
        return new Runnable[] {
            loop(() -> tolerate(() -> SDLSurface.SDLFillRect(display.get(), 0, 0, 64, 48, 0xFF00FF))),
            loop(() -> tolerate(() -> SDLSurface.SDLFlip(display.get()))),
            loop(() -> {
                int w = 32 + (int) (System.nanoTime() & 63);
                tolerate(() -> SDLSurface.freeSurface(display.getAndSet(Video.SDLSetVideoMode(w, 48, 32, 0))));
            }),
        };
    }

    static Runnable[] quitWhilePumping() {
        AtomicInteger display = held(0, SDLSurface::freeSurface);
        int event = held(SDLUserEvent.createHandle(), SDLCustomEvent::freeEvent).get();
        return new Runnable[] {
            loop(() -> {
                Main.SDLInit(Main.SDL_INIT_VIDEO);
                tolerate(() -> SDLSurface.freeSurface(display.getAndSet(Video.SDLSetVideoMode(64, 48, 32, 0))));
                Main.SDLQuit();
            }),
            loop(() -> EventDispatcher.SDLPollEvent(event)),
            loop(() -> EventDispatcher.SDLPushEvent(event)),
            loop(() -> tolerate(() -> SDLSurface.SDLFillRect(display.get(), 0, 0, 64, 48, 0x00FF00))),
        };
    }

    /** Batch reads, pushes, waits and the type mask while another thread starts and stops video. */
    static Runnable[] quitWhileDraining() {
        Runnable drain = () -> {
            try (EventQueue q = new EventQueue()) {
                int[] records = new int[16 * EventQueue.RECORD_INTS];
                for (int i = 0; i < 16; i++) {
                    records[i * EventQueue.RECORD_INTS] = i % 2 == 0 ? 24 : 13;
                }
                while (!STOP.get()) {
                    try {
                        q.drain();
                        q.push(SDLKeyboardEvent.of(true, 97, 0, 38, 'a'));
                        q.push(records, 16);
                        q.waitNext(1);
                    } catch (SDLException e) {
                        // SDL's queue stopped between two calls: refused, as documented.
                    }
                }
            }
        };
        return new Runnable[] {
            loop(() -> {
                Main.SDLInit(Main.SDL_INIT_VIDEO);
                int display = Video.SDLSetVideoMode(64, 48, 32, 0);
                Main.SDLQuit();
                tolerate(() -> SDLSurface.freeSurface(display));
            }),
            drain,
            drain,
            loop(() -> EventQueue.setEventTypeMask((int) System.nanoTime())),
        };
    }

    /**
     * Blits, fills and text on software surfaces while another thread starts and stops every
     * subsystem but video: none of them touches what a software surface uses, so not one call may
     * be refused (no exception is tolerated here).
     */
    static Runnable[] drawWhileOtherSubsystemsChange() {
        int source = held(newSurface(), SDLSurface::freeSurface).get();
        int target = held(newSurface(), SDLSurface::freeSurface).get();
        // SDL locks a surface while it fills it, and refuses to blit a locked one: fill another.
        int filled = held(newSurface(), SDLSurface::freeSurface).get();
        SDLSurface text = SDLSurface.fromBitmap(TestLib.source().resolve("assets/fonts/mono14.bmp").toString());
        SDLSurface onto = Video.createRGBSurface(0, 128, 32, 32, Masks.R, Masks.G, Masks.B, 0);
        sdl.ext.sfont.Font font = sdl.ext.sfont.Font.fromSurface(text);
        synchronized (CLEANUP) {
            CLEANUP.add(() -> {
                font.close();
                onto.close();
                text.close();
            });
        }
        int[] others = {Main.SDL_INIT_TIMER, Main.SDL_INIT_AUDIO, Main.SDL_INIT_CDROM, Main.SDL_INIT_JOYSTICK};
        AtomicInteger next = new AtomicInteger();
        java.util.function.Consumer<Runnable> strictly = r -> {
            try {
                r.run();
            } catch (RuntimeException e) {
                if (alone) {
                    throw e;
                }
            }
        };
        return new Runnable[] {
            loop(() -> strictly.accept(() -> {
                if (SDLSurface.blitSurface(source, 0, 0, 64, 64, target, 3, 3, 64, 64) != 0) {
                    throw new IllegalStateException("a blit was refused: " + Main.SDLGetError());
                }
            })),
            loop(() -> strictly.accept(() -> {
                if (SDLSurface.SDLFillRect(filled, 0, 0, 64, 64, 0x123456) != 0) {
                    throw new IllegalStateException("a fill was refused: " + Main.SDLGetError());
                }
            })),
            loop(() -> {
                try {
                    font.draw(onto, "while others start", 0, 0);
                } catch (SDLException e) {
                    if (alone) {
                        throw e;
                    }
                }
            }),
            loop(() -> {
                int flag = others[next.getAndIncrement() % others.length];
                Main.SDLInitSubSystem(flag);
                Main.SDLQuitSubSystem(flag);
            }),
        };
    }

    /** A device callback that keeps its stream handle where other threads find it. */
    static final class KeepsStream extends SDLAudio {
        static final AtomicInteger KEPT = new AtomicInteger();

        @Override
        public void audioCallBack(int stream, int len) {
            KEPT.set(stream);
        }
    }

    /**
     * Threads mix through the stream handle a callback handed out, outside the callback, while
     * another thread opens and closes the device: closing frees SDL's mixing buffer and stops
     * SDL's audio, so a mix may never reach either once the close has begun.
     */
    static Runnable[] mixThroughAKeptStreamWhileClosing() {
        int spec = held(new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 1, 512).saveSDLAudioSpec(0),
                SDLAudioSpec::freeSDLAudioSpec).get();
        String wav = TestLib.fixture("audio/mono8.wav").toString();
        int cvt = SDLAudio.loadAndConvertSDLAudio(wav, spec);
        int source = held(SDLAudioCvt.getBufferHandle(cvt), SDLAudioCvt::freeByteBuffer).get();
        SDLAudioCvt.freeSDLAudioCvt(cvt);
        Runnable mix = loop(() -> SDLAudio.SDLMixAudio(KeepsStream.KEPT.get(), source, 0, 1 << 20, 64));
        return new Runnable[] {
            mix,
            mix,
            loop(() -> {
                int obtained = new KeepsStream().SDLOpenDevice(spec);
                if (obtained != 0) {
                    SDLAudio.SDLPauseAudio(0);
                    try {
                        Thread.sleep(3);
                    } catch (InterruptedException e) {
                        throw new RuntimeException(e);
                    }
                    SDLAudio.SDLCloseAudio();
                    SDLAudioSpec.freeSDLAudioSpec(obtained);
                }
            }),
        };
    }

    /**
     * The driver names while another thread stops and starts audio and video: SDL copies each
     * name out of the device record that stopping its subsystem frees.
     */
    static Runnable[] driverNamesWhileTheirSubsystemsChange() {
        return new Runnable[] {
            loop(SDLAudio::SDLAudioDriverName),
            loop(SDLAudio::SDLAudioDriverName),
            loop(Video::SDLGetVideoDriverName),
            loop(Video::SDLGetVideoDriverName),
            loop(() -> {
                Main.SDLQuitSubSystem(Main.SDL_INIT_AUDIO);
                Main.SDLInitSubSystem(Main.SDL_INIT_AUDIO);
                Main.SDLQuitSubSystem(Main.SDL_INIT_VIDEO);
                Main.SDLInitSubSystem(Main.SDL_INIT_VIDEO);
            }),
            // An open with SDL's audio down starts it inside SDL_OpenAudio.
            loop(() -> {
                Main.SDLQuitSubSystem(Main.SDL_INIT_AUDIO);
                try (sdl.audio.AudioDevice d = sdl.audio.AudioDevice.open(22050, SDLAudioSpec.AUDIO_S16SYS, 1, 512, 1)) {
                    d.buffersMixed();
                } catch (SDLException e) {
                    // refused while another thread starts or stops SDL
                }
            }),
        };
    }

    /** SDLJoystickUpdate and the device list while another thread stops and starts joysticks. */
    static Runnable[] joystickUpdateWhileJoysticksChange() {
        Runnable update = loop(() -> {
            sdl.joystick.Joystick.SDLJoystickUpdate();
            sdl.joystick.Joystick.SDLNumJoysticks();
        });
        return new Runnable[] {
            update,
            update,
            loop(() -> {
                Main.SDLInitSubSystem(Main.SDL_INIT_JOYSTICK);
                Main.SDLQuitSubSystem(Main.SDL_INIT_JOYSTICK);
            }),
        };
    }

    /** A looping player (0 when it cannot be made). */
    static int newPlayer(String file) {
        SDLMpegInfo info = new SDLMpegInfo();
        int record = info.save(0);
        int player = SDLMpeg.SMPEGNew(file, record, 0);
        SDLMpegInfo.free(record);
        SDLMpeg.SMPEGLoop(player, 1);
        return player;
    }

    /**
     * Display locks taken and given back, displays given, locks kept by threads that end, players
     * deleted and made under them, and the players playing all the while: other threads start,
     * stop, pause, rewind, seek, skip, scale, move and read them at the same time (SMPEG keeps no
     * lock of its own per player: a display given while another thread started the player crashed
     * inside SMPEG).
     */
    static Runnable[] playerLocksWhilePlayersGo() {
        String file = TestLib.fixture("mpeg/video.mpg").toString();
        int surface = held(newSurface(), SDLSurface::freeSurface).get();
        AtomicInteger player = held(newPlayer(file), SDLMpeg::SMPEGDelete);
        SDLMpeg.SMPEGSetDisplay(player.get(), surface);
        SDLMpeg.SMPEGPlay(player.get());
        int info = held(new SDLMpegInfo().save(0), SDLMpegInfo::free).get();
        java.util.Random random = new java.util.Random(7);
        return new Runnable[] {
            loop(() -> {
                int p = player.get();
                if (SDLMpeg.SMPEGLockDisplay(p) == 0) {
                    tolerate(() -> SDLSurface.SDLFillRect(surface, 0, 0, 8, 8, 0x00FF00));
                    // Controls by the holder itself: its hold goes while they run.
                    SDLMpeg.SMPEGStatus(p);
                    SDLMpeg.SMPEGPlay(p);
                    SDLMpeg.SMPEGUnlockDisplay(p);
                }
            }),
            loop(() -> SDLMpeg.SMPEGSetDisplay(player.get(), surface)),
            loop(() -> SDLMpeg.SMPEGPlay(player.get())),
            loop(() -> {
                int p = player.get();
                int n;
                synchronized (random) {
                    n = random.nextInt(12);
                }
                switch (n) {
                    case 0: SDLMpeg.SMPEGStop(p); break;
                    case 1: SDLMpeg.SMPEGPause(p); break;
                    case 2: SDLMpeg.SMPEGRewind(p); break;
                    case 3: SDLMpeg.SMPEGSeek(p, 2048); break;
                    case 4: SDLMpeg.SMPEGSkip(p, 0); break;
                    case 5: SDLMpeg.SMPEGScaleXY(p, 32 + n, 24 + n); break;
                    case 6: SDLMpeg.SMPEGMove(p, 1, 2); break;
                    case 7: SDLMpeg.SMPEGEnableVideo(p, 0); SDLMpeg.SMPEGEnableVideo(p, 1); break;
                    case 8: SDLMpeg.SMPEGSetVolume(p, 50); SDLMpeg.SMPEGLoop(p, 1); break;
                    case 9: SDLMpeg.SMPEGGetInfo(p, info); break;
                    case 10: SDLMpeg.SMPEGEnableAudio(p, 0); break;
                    default: SDLMpeg.SMPEGPlay(p); break;
                }
            }),
            loop(() -> {
                SDLMpeg.SMPEGStatus(player.get());
                SDLMpeg.SMPEGGetInfo(player.get(), info);
            }),
            loop(() -> {
                Thread ender = new Thread(() -> SDLMpeg.SMPEGLockDisplay(player.get()));
                ender.start();
                try {
                    ender.join();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e);
                }
            }),
            loop(() -> {
                int fresh = newPlayer(file);
                SDLMpeg.SMPEGSetDisplay(fresh, surface);
                SDLMpeg.SMPEGPlay(fresh);
                int old = player.getAndSet(fresh);
                SDLMpeg.SMPEGDelete(old);
                try {
                    Thread.sleep(20);
                } catch (InterruptedException e) {
                    throw new RuntimeException(e);
                }
            }),
        };
    }

    static Runnable[] freeWhileMixing() {
        int spec = held(new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 1, 512).saveSDLAudioSpec(0),
                SDLAudioSpec::freeSDLAudioSpec).get();
        String wav = TestLib.fixture("audio/mono8.wav").toString();
        IntSupplier load = () -> {
            int cvt = SDLAudio.loadAndConvertSDLAudio(wav, spec);
            int buffer = SDLAudioCvt.getBufferHandle(cvt);
            SDLAudioCvt.freeSDLAudioCvt(cvt);
            return buffer;
        };
        AtomicInteger source = held(load.getAsInt(), SDLAudioCvt::freeByteBuffer);
        AtomicInteger destination = held(load.getAsInt(), SDLAudioCvt::freeByteBuffer);
        return new Runnable[] {
            loop(() -> SDLAudio.SDLMixAudio(destination.get(), source.get(), 0, 1 << 20, 64)),
            loop(() -> SDLAudio.SDLMixAudio(source.get(), destination.get(), 0, 1 << 20, 64)),
            loop(() -> {
                SDLAudioCvt.freeByteBuffer(source.getAndSet(load.getAsInt()));
                SDLAudioCvt.freeByteBuffer(destination.getAndSet(load.getAsInt()));
            }),
        };
    }

    public static void main(String[] args) throws Exception {
        TestLib.load();
        String name = args[0];
        long millis = args.length > 1 ? Long.parseLong(args[1]) : 1500;
        if (Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO) != 0) {
            System.err.println("races: SDL did not start");
            System.exit(2);
        }
        int firstDisplay = Video.SDLSetVideoMode(64, 48, 32, 0);
        List<Runnable> bodies = new ArrayList<>();
        alone = !name.equals("all");
        // "all": every scenario at once, the stress run.
        for (String s : name.equals("all") ? new java.util.TreeSet<>(SCENARIOS.keySet()) : List.of(name)) {
            if (!SCENARIOS.containsKey(s)) {
                System.err.println("races: no scenario " + s);
                System.exit(2);
            }
            bodies.addAll(List.of(SCENARIOS.get(s).get()));
        }
        List<Throwable> failures = new ArrayList<>();
        List<Thread> threads = new ArrayList<>();
        for (Runnable b : bodies) {
            Thread t = new Thread(() -> {
                try {
                    b.run();
                } catch (Throwable e) {
                    synchronized (failures) {
                        failures.add(e);
                    }
                    STOP.set(true);
                }
            });
            threads.add(t);
            t.start();
        }
        Thread.sleep(millis);
        STOP.set(true);
        for (Thread t : threads) {
            t.join(20_000);
            if (t.isAlive()) {
                System.err.println("races: " + name + " a thread did not end");
                System.exit(3);
            }
        }
        if (!failures.isEmpty()) {
            failures.get(0).printStackTrace();
            System.exit(1);
        }
        // Every object any thread made is freed exactly once: after the
        // scenario's own frees and SDL's stop, the registry is empty.
        Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO);
        for (Runnable r : CLEANUP) {
            r.run();
        }
        tolerate(() -> SDLSurface.freeSurface(firstDisplay));
        Main.SDLQuit();
        int live = Registry.liveCount(Registry.ALL);
        System.err.println("races: " + name + " ok, live handles at the end " + live);
        System.exit(live == 0 ? 0 : 4);
    }
}
