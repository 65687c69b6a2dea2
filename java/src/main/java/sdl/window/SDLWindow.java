package sdl.window;

import sdl.core.NativeLoader;

/**
 * The window manager: captions, the icon, iconifying, full screen and input grab. These calls need
 * the video subsystem; without it they do nothing and give their failure value.
 */
public final class SDLWindow {
    static {
        NativeLoader.load();
    }

    /** Ask for the current grab mode. */
    public static final int SDL_GRAB_QUERY = -1;
    /** Release the mouse and keyboard. */
    public static final int SDL_GRAB_OFF = 0;
    /** Confine the mouse to the window and take all keyboard input. */
    public static final int SDL_GRAB_ON = 1;

    /** The window title read by the last {@link #SDLWMGetCaption()}; null when SDL had none. */
    static String m_Caption;
    /** The icon title read by the last {@link #SDLWMGetCaption()}; null when SDL had none. */
    static String m_Icon;

    private SDLWindow() {}

    /**
     * Sets the window title and the icon title. A null string leaves that title as it was.
     *
     * @param title the window title
     * @param icon the icon (iconified window) title
     */
    public static native void SDLWMSetCaption(String title, String icon);

    /** Reads both titles into {@code m_Caption} and {@code m_Icon}; see {@link #getCaption()}. */
    public static native void SDLWMGetCaption();

    /**
     * Sets the window icon from a surface; its colour key gives the transparent pixels. The mask
     * arguments are accepted and not used: the icon is always set without a separate mask.
     *
     * @param surface a surface handle; a dead one does nothing
     * @param useMask ignored
     * @param mask ignored
     */
    public static native void SDLWMSetIcon(int surface, boolean useMask, byte mask);

    /** @return non-zero when the window was iconified, 0 when not (or without video) */
    public static native int SDLWMIconifyWindow();

    /**
     * @param surface the display surface's handle
     * @return 1 when full-screen mode was toggled, 0 when not (another surface, a dead handle, no
     *     video, or a driver that cannot)
     */
    public static native int SDLWMToggleFullScreen(int surface);

    /**
     * @param mode {@link #SDL_GRAB_QUERY}, {@link #SDL_GRAB_OFF} or {@link #SDL_GRAB_ON}
     * @return the grab mode in force afterwards
     */
    public static native int SDLWMGrabInput(int mode);

    /** @return the window title, or null when none is set */
    public static String getCaption() {
        return WindowCalls.captions()[0];
    }

    /** @return the icon title, or null when none is set */
    public static String getIconCaption() {
        return WindowCalls.captions()[1];
    }

    /**
     * Sets the window title and the icon title.
     *
     * @param title the window title, or null to keep it
     * @param icon the icon title, or null to keep it
     */
    public static void setCaption(String title, String icon) {
        SDLWMSetCaption(title, icon);
    }
}
