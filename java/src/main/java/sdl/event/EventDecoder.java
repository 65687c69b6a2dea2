package sdl.event;

/**
 * Builds the event objects of types whose classes live outside this package (the joystick events
 * of {@code sdl.joystick}): a service ({@link java.util.ServiceLoader}) that those packages provide,
 * so that this package needs none of them. {@link SDLEvent#fromRecord} asks the providers for the
 * joystick types.
 */
public interface EventDecoder {
    /**
     * @param record records in {@link EventQueue}'s layout
     * @param offset the index of the record's first int
     * @return the event of the record's type, or null for a type this decoder does not know
     */
    SDLEvent fromRecord(int[] record, int offset);
}
