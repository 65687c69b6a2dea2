package zuvi.bench;

/** The keyboard event's fields, written by a native that caches its field IDs. */
final class CachedKeyboardMirror {
    static {
        try {
            Class.forName("zuvi.bench.NativeRef");
        } catch (ClassNotFoundException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    byte m_Type;
    byte m_State;
    byte m_ScanCode;
    short m_UniCode;
    int m_Key;
    int m_Mod;
    String m_KeyName;

    /** Mirrors the key event that {@link NativeRef#pushKeyEvent} made. */
    native void load();
}
