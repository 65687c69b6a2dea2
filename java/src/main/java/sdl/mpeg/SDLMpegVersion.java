package sdl.mpeg;

import sdl.core.NativeLoader;

/**
 * A version number (major, minor, patch): the mirror of a three-byte version record.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLMpegVersion {
    static {
        NativeLoader.load();
    }

    /** Major number (unsigned byte). */
    public byte m_Major;
    /** Minor number (unsigned byte). */
    public byte m_Minor;
    /** Patch level (unsigned byte). */
    public byte m_Patch;

    /**
     * Copies the fields into a record.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param version the record's handle, or 0 for a new record
     * @return the record's handle; 0 when the handle names no record
     */
    public native int save(int version);

    /**
     * Copies a record into the fields; 0 or a freed handle does nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param version the record's handle
     */
    public native void loadData(int version);

    /**
     * Frees a record; 0 or a freed handle does nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param version the record's handle
     */
    public static native void free(int version);

    /** @return the SMPEG interface version this library is built on (0.4.0) */
    public static SDLMpegVersion smpeg() {
        int h = SDLMpeg.getSMPEGVersion();
        SDLMpegVersion v = new SDLMpegVersion();
        v.loadData(h);
        free(h);
        return v;
    }

    @Override
    public String toString() {
        return Byte.toUnsignedInt(m_Major) + "." + Byte.toUnsignedInt(m_Minor) + "." + Byte.toUnsignedInt(m_Patch);
    }
}
