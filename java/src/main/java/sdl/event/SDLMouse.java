package sdl.event;

import sdl.core.NativeLoader;

/**
 * The mouse's state: where the pointer is and which buttons are down.
 *
 * <p>SDL updates the state while it reads events, so poll or wait for events in the program's
 * loop and read the state after.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLMouse {
    static {
        NativeLoader.load();
    }

    /** Left button number. */
    public static final int SDL_BUTTON_LEFT = 1;
    /** Middle button number. */
    public static final int SDL_BUTTON_MIDDLE = 2;
    /** Right button number. */
    public static final int SDL_BUTTON_RIGHT = 3;
    /** Wheel up, reported as a button. */
    public static final int SDL_BUTTON_WHEELUP = 4;
    /** Wheel down, reported as a button. */
    public static final int SDL_BUTTON_WHEELDOWN = 5;
    /** Mask bit of the left button in {@link #SDLGetMouseState(int[])}'s result. */
    public static final int SDL_BUTTON_LMASK = 1 << (SDL_BUTTON_LEFT - 1);
    /** Mask bit of the middle button. */
    public static final int SDL_BUTTON_MMASK = 1 << (SDL_BUTTON_MIDDLE - 1);
    /** Mask bit of the right button. */
    public static final int SDL_BUTTON_RMASK = 1 << (SDL_BUTTON_RIGHT - 1);

    private SDLMouse() {}

    /**
     * Reads the pointer position and the buttons down ({@code SDL_GetMouseState}).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #state()}.
     *
     * @param position an int[2] that receives x and y, or null when they are not wanted
     * @return the buttons down, bit (b - 1) set for button b
     * @throws RuntimeException when position is not null and not of length 2
     */
    public static native int SDLGetMouseState(int[] position);

    /**
     * The mouse's state now.
     *
     * @return position and buttons
     */
    public static State state() {
        int[] xy = new int[2];
        int buttons = SDLGetMouseState(xy);
        return new State(xy[0], xy[1], buttons);
    }

    /**
     * Mask bit of a button number.
     *
     * @param button a button number, 1 to 8
     * @return the bit that marks that button as down
     * @throws IllegalArgumentException for a number outside 1 to 8
     */
    public static int buttonMask(int button) {
        if (button < 1 || button > 8) {
            throw new IllegalArgumentException("no mouse button " + button);
        }
        return 1 << (button - 1);
    }

    /** A snapshot of the mouse: position and buttons. */
    public static final class State {
        private final int x;
        private final int y;
        private final int buttons;

        State(int x, int y, int buttons) {
            this.x = x;
            this.y = y;
            this.buttons = buttons;
        }

        /** @return the pointer's x in window pixels */
        public int getX() {
            return x;
        }

        /** @return the pointer's y in window pixels */
        public int getY() {
            return y;
        }

        /** @return the buttons down, bit (b - 1) for button b */
        public int getButtons() {
            return buttons;
        }

        /**
         * @param button a button number, 1 to 8
         * @return true when that button is down
         */
        public boolean isPressed(int button) {
            return (buttons & buttonMask(button)) != 0;
        }

        @Override
        public String toString() {
            return "mouse at " + x + "," + y + " buttons 0x" + Integer.toHexString(buttons);
        }
    }
}
