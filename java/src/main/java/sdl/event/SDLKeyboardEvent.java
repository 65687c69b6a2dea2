package sdl.event;

/**
 * A key press or release ({@code SDL_KEYDOWN} 2, {@code SDL_KEYUP} 3). Key codes and modifier bits
 * are the constants of {@link SDLKey}.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public final class SDLKeyboardEvent extends SDLEvent {
    /** The device index (SDL 1.2 has one keyboard: 0); not part of the mirror. */
    private int which;

    byte m_State;
    byte m_ScanCode;
    short m_UniCode;
    int m_Key;
    int m_Mod;
    String m_KeyName;

    /** An empty event; {@link #loadKeyboardEvent(int)} fills it. */
    public SDLKeyboardEvent() {}

    SDLKeyboardEvent(int[] r, int o) {
        super(r[o]);
        which = r[o + 1];
        m_State = (byte) r[o + 2];
        m_Key = r[o + 3];
        m_Mod = r[o + 4];
        m_UniCode = (short) r[o + 5];
        m_ScanCode = (byte) r[o + 6];
        m_KeyName = SDLKeyboard.keyName(m_Key);
    }

    /**
     * A key event to push.
     *
     * @param pressed true for {@code SDL_KEYDOWN}, false for {@code SDL_KEYUP}
     * @param key the SDLK_ key code
     * @param mod the KMOD_ bits
     * @param scanCode the hardware scan code, 0 to 255
     * @param unicode the character, or 0
     * @return the event
     * @throws IllegalArgumentException for a scan code outside 0 to 255
     */
    public static SDLKeyboardEvent of(boolean pressed, int key, int mod, int scanCode, char unicode) {
        if (scanCode < 0 || scanCode > 255) {
            throw new IllegalArgumentException("scan code " + scanCode + " is not 0 to 255");
        }
        int[] r = typeRecord(pressed ? SDL_KEYDOWN : SDL_KEYUP);
        r[2] = pressed ? SDL_PRESSED : SDL_RELEASED;
        r[3] = key;
        r[4] = mod;
        r[5] = unicode;
        r[6] = scanCode;
        return new SDLKeyboardEvent(r, 0);
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = which;
        r[o + 2] = getState();
        r[o + 3] = m_Key;
        r[o + 4] = m_Mod;
        r[o + 5] = getUnicode();
        r[o + 6] = getScanCode();
    }

    /**
     * Reads the buffer as a keyboard event, the key's name last. A handle that names no live buffer
     * changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle an event buffer handle
     */
    public native void loadKeyboardEvent(int handle);

    /**
     * Sets {@code m_KeyName} to SDL's name of a key code (SDL's placeholder "unknown key" for a code
     * it has no name for).
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #keyName}.
     *
     * @param key an SDL key code
     */
    public native void SDLKeyName(int key);

    /**
     * @param key an SDL key code ({@link SDLKey#SDLK_a}, ...)
     * @return SDL's name of the key
     */
    public static String keyName(int key) {
        return SDLKeyboard.keyName(key);
    }

    /** @return {@link SDLEvent#SDL_PRESSED} or {@link SDLEvent#SDL_RELEASED} */
    public int getState() {
        return Byte.toUnsignedInt(m_State);
    }

    /** @return true for a press */
    public boolean isPressed() {
        return getState() == SDL_PRESSED;
    }

    /** @return the hardware scan code, 0 to 255 */
    public int getScanCode() {
        return Byte.toUnsignedInt(m_ScanCode);
    }

    /**
     * @return the character typed, while SDL's unicode translation is on; otherwise 0
     */
    public char getUnicode() {
        return (char) m_UniCode;
    }

    /** @return SDL's key code ({@link SDLKey#SDLK_a}, ...) */
    public int getKey() {
        return m_Key;
    }

    /** @return SDL's modifier bits ({@link SDLKey#KMOD_LSHIFT}, ...) */
    public int getMod() {
        return m_Mod;
    }

    /**
     * @param mask one or more modifier bits
     * @return true when any of them was held
     */
    public boolean hasMod(int mask) {
        return (m_Mod & mask) != 0;
    }

    /** @return SDL's name of the key, or null before a load */
    public String getKeyName() {
        return m_KeyName;
    }

    /** @return the device index of the keyboard (0 in SDL 1.2) */
    public int getWhich() {
        return which;
    }

    @Override
    public String toString() {
        return super.toString() + " " + m_KeyName + " (key " + m_Key + ", scan " + getScanCode()
                + ", mod 0x" + Integer.toHexString(m_Mod) + ")";
    }
}
