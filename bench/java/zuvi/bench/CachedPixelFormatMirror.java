package zuvi.bench;

/** The pixel format's fields, written by a native that caches its field IDs. */
final class CachedPixelFormatMirror {
    static {
        try {
            Class.forName("zuvi.bench.NativeRef");
        } catch (ClassNotFoundException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    byte m_BitsPerPixel;
    byte m_BytesPerPixel;
    int m_RMask;
    int m_GMask;
    int m_BMask;
    int m_AMask;
    byte m_RShift;
    byte m_GShift;
    byte m_BShift;
    byte m_AShift;
    byte m_RLoss;
    byte m_GLoss;
    byte m_BLoss;
    byte m_ALoss;
    int m_ColorKey;
    byte m_Alpha;

    /** Mirrors the display surface's pixel format. */
    native void load();
}
