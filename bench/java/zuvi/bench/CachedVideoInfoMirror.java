package zuvi.bench;

/** SDL's video information as twelve int fields, written by a native that caches its field IDs. */
final class CachedVideoInfoMirror {
    static {
        try {
            Class.forName("zuvi.bench.VideoRef");
        } catch (ClassNotFoundException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    int hw;
    int wm;
    int blitHw;
    int blitHwCC;
    int blitHwA;
    int blitSw;
    int blitSwCC;
    int blitSwA;
    int blitFill;
    int videoMem;
    int currentW;
    int currentH;

    /** Mirrors SDL_GetVideoInfo(). */
    native void load();
}
