package sdl.core;

/** A failure reported by SDL or by Zuvi, with SDL's error text where there is one. */
public class SDLException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /** @param message what failed */
    public SDLException(String message) {
        super(message);
    }
}
