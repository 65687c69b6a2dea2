package sdl.core;

/** A failure reported by SDL or by Zuvi, with SDL's error text where there is one. */
public class SDLException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /** SDL's error text, empty when the failure did not come from SDL. */
    private final String sdlError;

    /** @param message what failed */
    public SDLException(String message) {
        super(message);
        this.sdlError = "";
    }

    /**
     * @param message what failed
     * @param sdlError SDL's error text at the time of the failure
     */
    public SDLException(String message, String sdlError) {
        super(sdlError == null || sdlError.isEmpty() ? message : message + ": " + sdlError);
        this.sdlError = sdlError == null ? "" : sdlError;
    }

    /**
     * The failure of an SDL call, with SDL's error text of the calling thread (call it on the
     * thread whose call failed, before another SDL call there).
     *
     * @param what the call or operation that failed
     * @return the exception to throw, its message "what: SDL's text"
     */
    public static SDLException last(String what) {
        return new SDLException(what + " failed", Main.SDLGetError());
    }

    /**
     * SDL's error text when this failure came from SDL.
     *
     * @return the text, empty when there was none
     */
    public String getSdlError() {
        return sdlError;
    }
}
