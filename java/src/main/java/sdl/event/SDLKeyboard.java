package sdl.event;

import sdl.core.NativeLoader;
import sdl.core.SDLException;

/**
 * The keyboard's state: which keys are down, the modifiers, Unicode translation and key repeat.
 *
 * <p>SDL updates the state while it reads events, so poll or wait for events in the program's
 * loop and read the state after. Key numbers are SDL's SDLK_ values; modifier bits are the
 * {@code KMOD_} constants of {@link SDLKey}.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLKeyboard {
    static {
        NativeLoader.load();
    }

    /** SDL's usual delay before a held key repeats, in milliseconds. */
    public static final int SDL_DEFAULT_REPEAT_DELAY = 500;
    /** SDL's usual interval between repeats, in milliseconds. */
    public static final int SDL_DEFAULT_REPEAT_INTERVAL = 30;

    private SDLKeyboard() {}

    /**
     * Switches the Unicode translation of key events on or off ({@code SDL_EnableUNICODE}).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setUnicode(boolean)}.
     *
     * @param enable 1 to switch on, 0 to switch off, -1 to only ask
     * @return the setting before the call: 1 on, 0 off
     */
    public static native int SDLEnableUNICODE(int enable);

    /**
     * Sets key repeat ({@code SDL_EnableKeyRepeat}); a delay of 0 switches repeat off.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setKeyRepeat(int,
     * int)}.
     *
     * @param delay milliseconds before a held key repeats
     * @param interval milliseconds between repeats
     * @return 0 on success, -1 when a value is negative (SDL's error text says so)
     */
    public static native int SDLEnableKeyRepeat(int delay, int interval);

    /**
     * Copies SDL's key state array ({@code SDL_GetKeyState}): entry k is 1 while the key with
     * SDLK_ value k is down, 0 otherwise.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #keyState}.
     *
     * @param state an array of exactly as many entries as SDL has keys, or null to only ask that
     *     number
     * @return the number of keys SDL knows (SDLK_LAST)
     * @throws RuntimeException when state has another length than that number
     */
    public static native int SDLGetKeyState(byte[] state);

    /**
     * The modifier keys held and the lock keys on ({@code SDL_GetModState}).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #modifiers()}.
     *
     * @return KMOD_ bits
     */
    public static native int SDLGetModState();

    /**
     * SDL's name of a key ({@code SDL_GetKeyName}), an extension native: "a", "return", "left shift",
     * ...; SDL's placeholder "unknown key" for a code without a name, and for every code until video
     * has started once (SDL fills its table then).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #keyName}.
     *
     * @param key an SDLK_ value
     * @return SDL's name of the key
     */
    public static native String SDLGetKeyName(int key);

    // ---- Java face ---------------------------------------------------------

    private static final String UNKNOWN_KEY = "unknown key";
    /** Names SDL gave, by key code; a placeholder is asked again, as SDL's table may fill later. */
    private static final String[] NAMES = new String[SDLKey.SDLK_LAST];

    /**
     * SDL's name of a key, kept after the first call for each key.
     *
     * @param key an SDLK_ value (any int: codes SDL does not know are named "unknown key")
     * @return SDL's name of the key
     */
    public static String keyName(int key) {
        if (key < 0 || key >= NAMES.length) {
            return UNKNOWN_KEY;
        }
        String name = NAMES[key];
        if (name == null) {
            name = SDLGetKeyName(key);
            if (!name.equals(UNKNOWN_KEY)) {
                NAMES[key] = name;
            }
        }
        return name;
    }

    /**
     * The keys down now.
     *
     * @return an array indexed by SDLK_ value, true where the key is down
     */
    public static boolean[] keyState() {
        byte[] raw = new byte[SDLGetKeyState(null)];
        SDLGetKeyState(raw);
        boolean[] down = new boolean[raw.length];
        for (int i = 0; i < raw.length; i++) {
            down[i] = raw[i] != 0;
        }
        return down;
    }

    /**
     * Tells whether one key is down.
     *
     * @param key an SDLK_ value
     * @return true while the key is down; false for a value SDL does not know
     */
    public static boolean isKeyDown(int key) {
        byte[] raw = new byte[SDLGetKeyState(null)];
        SDLGetKeyState(raw);
        return key >= 0 && key < raw.length && raw[key] != 0;
    }

    /**
     * Tells whether all the given modifiers are held (or locks on).
     *
     * @param mods KMOD_ bits
     * @return true when every bit of mods is set in the modifier state; for the two-sided
     *     {@link SDLKey#KMOD_SHIFT}, {@link SDLKey#KMOD_CTRL}, {@link SDLKey#KMOD_ALT} and
     *     {@link SDLKey#KMOD_META}, either side counts
     */
    public static boolean isModifierDown(int mods) {
        int state = SDLGetModState();
        int[] pairs = {SDLKey.KMOD_SHIFT, SDLKey.KMOD_CTRL, SDLKey.KMOD_ALT, SDLKey.KMOD_META};
        for (int pair : pairs) {
            if ((mods & pair) == pair) {
                if ((state & pair) == 0) {
                    return false;
                }
                mods &= ~pair;
            }
        }
        return (state & mods) == mods;
    }

    /**
     * Switches Unicode translation of key events.
     *
     * @param on true to fill the unicode member of key events
     * @return whether it was on before
     */
    public static boolean setUnicode(boolean on) {
        return SDLEnableUNICODE(on ? 1 : 0) == 1;
    }

    /** @return whether key events carry the typed character ({@link #setUnicode}) */
    public static boolean isUnicode() {
        return SDLEnableUNICODE(-1) == 1;
    }

    /**
     * The modifier keys held now, as SDL keeps them ({@code SDL_GetModState}).
     *
     * @return {@code KMOD_*} bits
     */
    public static int modifiers() {
        return SDLGetModState();
    }

    /**
     * Sets key repeat; {@code setKeyRepeat(0, 0)} switches it off.
     *
     * @param delay milliseconds before a held key repeats
     * @param interval milliseconds between repeats
     * @throws SDLException with SDL's error text when a value is negative
     */
    public static void setKeyRepeat(int delay, int interval) {
        if (SDLEnableKeyRepeat(delay, interval) != 0) {
            throw SDLException.last("SDL_EnableKeyRepeat(" + delay + ", " + interval + ")");
        }
    }
}
