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

    /** SDL_PushEvent of an SDL_ActiveEvent. */
    public static native int pushActive(int gain, int state);

    /** SDL_PushEvent of an SDL_ResizeEvent. */
    public static native int pushResize(int w, int h);

    /**
     * SDL_PushEvent of a joystick event of the given type (7 to 11): index is the axis, ball, hat or
     * button; value the axis or hat value; xrel, yrel the ball's move; state the button's.
     */
    public static native int pushJoystick(int type, int which, int index, int value, int xrel, int yrel, int state);

    /**
     * SDL_PollEvent in C: the next event's fields as SDL's structures name them ("resize w=3 h=4",
     * "user type=24 code=1 data1=0x... data2=(nil)", ...), or "none".
     */
    public static native String pollDescribe();

    /** SDL_GetAppState(), straight from SDL. */
    public static native int sdlAppState();
}
