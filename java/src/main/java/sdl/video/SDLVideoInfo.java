package sdl.video;

import sdl.core.NativeLoader;

/**
 * What SDL knows of the video hardware: acceleration flags, video memory and the display's pixel
 * format. Fill it with {@link #LoadData(int)} from the handle that {@code Video.SDLGetVideoInfo}
 * returns. The handle and {@link #getPixelFormatHandle()} stay valid while the video mode stays
 * open.
 *
 * <p><b>Threads:</b> any Java thread may call it; an object stays valid while a call uses it, and
 * SDL's starts, stops and mode changes run one at a time (see the package description).
 */
public class SDLVideoInfo {
    static {
        NativeLoader.load();
    }

    int m_HWAvailable;
    int m_WMAvailable;
    int m_BlitHW;
    int m_BlitHWCC;
    int m_BlitHWA;
    int m_BlitSW;
    int m_BlitSWCC;
    int m_BlitSWA;
    int m_BlitFill;
    int m_VideoMem;
    int m_HandlePixelFormat;

    /** Display size and format, read by the face only ({@code Video.videoInfo()}). */
    private int currentWidth;
    private int currentHeight;
    private SDLPixelFormat displayFormat;
    private boolean lazyFormatHandle;

    /** An empty view; call {@link #LoadData(int)} to fill it. */
    public SDLVideoInfo() {}

    /** A view filled from a record of DisplayCalls.readVideoInfo. */
    SDLVideoInfo(int[] r) {
        m_HWAvailable = r[0];
        m_WMAvailable = r[1];
        m_BlitHW = r[2];
        m_BlitHWCC = r[3];
        m_BlitHWA = r[4];
        m_BlitSW = r[5];
        m_BlitSWCC = r[6];
        m_BlitSWA = r[7];
        m_BlitFill = r[8];
        m_VideoMem = r[9];
        currentWidth = r[10];
        currentHeight = r[11];
        if (r[12] == 1) {
            displayFormat = new SDLPixelFormat();
            displayFormat.fill(r, 13);
        }
        lazyFormatHandle = true;
    }

    /** @return the display's width when read by {@code Video.videoInfo()} ({@code current_w}) */
    public int getCurrentWidth() {
        return currentWidth;
    }

    /** @return the display's height when read by {@code Video.videoInfo()} ({@code current_h}) */
    public int getCurrentHeight() {
        return currentHeight;
    }

    /**
     * @return the display's pixel format when read by {@code Video.videoInfo()}; null for a view
     *     filled by {@link #LoadData(int)} (use {@link #getPixelFormatHandle()} there), and null
     *     after a failed mode change, when SDL has freed the format its information names
     */
    public SDLPixelFormat getDisplayFormat() {
        return displayFormat;
    }

    /**
     * Copies SDL's video information into this object's fields. A handle of 0 or -1, or one that
     * names no live video information, changes nothing.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it.
     *
     * @param handle a video-information handle
     */
    public native void LoadData(int handle);

    /** @return true when hardware surfaces can be created */
    public boolean isHWAvailable() {
        return m_HWAvailable != 0;
    }

    /** @return true when a window manager is available */
    public boolean isWMAvailable() {
        return m_WMAvailable != 0;
    }

    /** @return true when hardware-to-hardware blits are accelerated */
    public boolean isBlitHW() {
        return m_BlitHW != 0;
    }

    /** @return true when colour-keyed hardware blits are accelerated */
    public boolean isBlitHWCC() {
        return m_BlitHWCC != 0;
    }

    /** @return true when alpha hardware blits are accelerated */
    public boolean isBlitHWA() {
        return m_BlitHWA != 0;
    }

    /** @return true when software-to-hardware blits are accelerated */
    public boolean isBlitSW() {
        return m_BlitSW != 0;
    }

    /** @return true when colour-keyed software-to-hardware blits are accelerated */
    public boolean isBlitSWCC() {
        return m_BlitSWCC != 0;
    }

    /** @return true when alpha software-to-hardware blits are accelerated */
    public boolean isBlitSWA() {
        return m_BlitSWA != 0;
    }

    /** @return true when colour fills are accelerated */
    public boolean isBlitFill() {
        return m_BlitFill != 0;
    }

    /** @return video memory in kilobytes (unsigned) */
    public long getVideoMem() {
        return m_VideoMem & 0xFFFFFFFFL;
    }

    /** @return the handle of the display's pixel format, for {@link SDLPixelFormat} */
    public int getPixelFormatHandle() {
        if (lazyFormatHandle && m_HandlePixelFormat == 0) {
            m_HandlePixelFormat = DisplayCalls.videoFormatHandle();
        }
        return m_HandlePixelFormat;
    }
}
