package sdl.video;

import java.util.regex.Pattern;
import sdl.core.SDLException;

/**
 * The exception of a failed face call: {@link IllegalStateException} when the object's native
 * side is gone (closed, or revoked when SDL stopped video or replaced the display), as for a
 * closed object and in every other package of the face; else {@link SDLException} with SDL's
 * reason.
 */
final class Failures {
    /** The reasons the natives give for an object whose native side is gone. */
    private static final Pattern GONE = Pattern.compile(
            "the (surface|icon surface|overlay|cursor|pixel format|palette) is gone\\b.*");

    private Failures() {}

    static RuntimeException last(String what) {
        SDLException e = SDLException.last(what);
        String reason = e.getSdlError();
        if (reason != null && GONE.matcher(reason).matches()) {
            IllegalStateException gone = new IllegalStateException(e.getMessage());
            gone.initCause(e);
            return gone;
        }
        return e;
    }
}
