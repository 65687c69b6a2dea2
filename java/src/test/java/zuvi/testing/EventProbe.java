package zuvi.testing;

/** Puts events that Java cannot build (any key, position, code or data) on SDL's queue, through SDL itself. */
public final class EventProbe {
    static {
        TestLib.load();
    }

    private EventProbe() {}

    /** SDL_PushEvent of an SDL_KeyboardEvent; returns SDL's result. */
    public static native int pushKey(int type, int state, int scanCode, int sym, int mod, int unicode);

    /** SDL_PushEvent of an SDL_MouseMotionEvent. */
    public static native int pushMotion(int state, int x, int y, int xrel, int yrel);

    /** SDL_PushEvent of an SDL_MouseButtonEvent. */
    public static native int pushButton(int type, int button, int state, int x, int y);

    /** SDL_PushEvent of an SDL_UserEvent whose data pointers are the given raw values. */
    public static native int pushUser(int type, int code, long data1, long data2);

    /** SDL_GetKeyName(key), straight from SDL. */
    public static native String sdlKeyName(int key);
}
