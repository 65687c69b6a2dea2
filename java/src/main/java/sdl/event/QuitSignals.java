package sdl.event;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * Ctrl+C (SIGINT) and SIGTERM as SDL's quit event, as SDL gives them to a C program: the first
 * such signal pushes an {@link SDLEvent#SDL_QUIT} into SDL's queue, where the program's poll or
 * wait finds it, and the VM goes on. It still ends if the program does not: at a second signal at
 * once, else {@code zuvi.signalTimeout} seconds after the first (default 10; 0 waits for ever),
 * with the status the VM gives such a signal (130 for SIGINT, 143 for SIGTERM). Without SDL's
 * queue (video not running) the signal ends the VM at once, as it does without the library.
 *
 * <p>Installed by the first use of a class that reads SDL's queue ({@link EventQueue}, {@link
 * EventBuffer}, {@link EventDispatcher}); {@code -Dzuvi.signals=off} leaves the VM's own handling
 * alone, and a signal the VM was started to ignore stays ignored. Signals are handled on the VM's
 * signal thread, which pushes through the library like any other thread.
 *
 * <p>The JDK's signal API is {@code sun.misc.Signal} of the module {@code jdk.unsupported}, which
 * every JDK has; it is reached by reflection so that the build stays free of the compiler's
 * warnings about it.
 */
final class QuitSignals {
    private static boolean installed;

    private QuitSignals() {}

    static synchronized void install() {
        if (installed || "off".equals(System.getProperty("zuvi.signals"))) {
            return;
        }
        installed = true;
        long timeout = Long.getLong("zuvi.signalTimeout", 10);
        try {
            Class<?> signalClass = Class.forName("sun.misc.Signal");
            Class<?> handlerClass = Class.forName("sun.misc.SignalHandler");
            Method handle = signalClass.getMethod("handle", signalClass, handlerClass);
            Object ignore = handlerClass.getField("SIG_IGN").get(null);
            Object byDefault = handlerClass.getField("SIG_DFL").get(null);
            Method number = signalClass.getMethod("getNumber");
            Method call = handlerClass.getMethod("handle", signalClass);
            for (String name : new String[] {"INT", "TERM"}) {
                Object signal = signalClass.getConstructor(String.class).newInstance(name);
                Handler h = new Handler(timeout, call, number, byDefault);
                Object proxy = Proxy.newProxyInstance(QuitSignals.class.getClassLoader(),
                        new Class<?>[] {handlerClass}, (self, method, args) -> {
                            if (method.getName().equals("handle")) {
                                h.handle(args[0]);
                                return null;
                            }
                            return switch (method.getName()) {
                                case "hashCode" -> System.identityHashCode(self);
                                case "equals" -> self == args[0];
                                default -> "zuvi quit signal handler";
                            };
                        });
                try {
                    Object previous = handle.invoke(null, signal, proxy);
                    if (previous == ignore) {
                        handle.invoke(null, signal, previous);  // ignored, as the VM was started
                    } else {
                        h.previous = previous;
                    }
                } catch (InvocationTargetException e) {
                    // The VM keeps this signal to itself (-Xrs and the like): its own handling stays.
                }
            }
        } catch (ReflectiveOperationException | RuntimeException e) {
            // No signal API in this VM: the VM's own handling stays.
        }
    }

    private static final class Handler {
        private final long timeoutSeconds;
        private final Method call;
        private final Method number;
        private final Object byDefault;
        volatile Object previous;
        private int received;

        Handler(long timeoutSeconds, Method call, Method number, Object byDefault) {
            this.timeoutSeconds = timeoutSeconds;
            this.call = call;
            this.number = number;
            this.byDefault = byDefault;
        }

        void handle(Object signal) {
            int n;
            synchronized (this) {
                n = ++received;
            }
            if (n == 1 && EventQueue.pushEvent(SDLEvent.SDL_QUIT, 0, 0, 0, 0, 0, 0, 0) == 1) {
                if (timeoutSeconds > 0) {
                    Thread t = new Thread(() -> {
                        try {
                            Thread.sleep(timeoutSeconds * 1000);
                        } catch (InterruptedException e) {
                            return;
                        }
                        end(signal);
                    }, "zuvi-signal-timeout");
                    t.setDaemon(true);
                    t.start();
                }
                return;
            }
            end(signal);
        }

        /** What the VM does for this signal without the library: its own handler ends it. */
        private void end(Object signal) {
            Object p = previous;
            try {
                if (p != null && p != byDefault) {
                    call.invoke(p, signal);
                    return;
                }
                Runtime.getRuntime().exit(128 + (int) number.invoke(signal));
            } catch (ReflectiveOperationException e) {
                Runtime.getRuntime().halt(128 + 15);
            }
        }
    }
}
