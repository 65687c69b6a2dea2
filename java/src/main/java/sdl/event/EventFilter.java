package sdl.event;

/**
 * Decides which drained events a program sees ({@link EventQueue#setFilter(EventFilter)}). It runs on
 * the thread that calls {@link EventQueue#drain()}, never inside SDL.
 */
@FunctionalInterface
public interface EventFilter {
    /**
     * @param events the queue being drained; event {@code index} is readable through its accessors
     * @param index the event's index
     * @return true to keep the event, false to drop it
     */
    boolean keep(EventQueue events, int index);
}
