package sdl.window;

import java.lang.ref.Reference;
import java.util.Objects;
import sdl.core.NativeLoader;
import sdl.core.SDLException;
import sdl.video.SDLSurface;

/**
 * The window manager: captions, the icon, iconifying, full screen and input grab. These calls need
 * the video subsystem; without it they do nothing and give their failure value.
 *
 * <p>The face is the static methods with Java names ({@link #setCaption}, {@link #setIcon}, {@link
 * #toggleFullScreen}, {@link #iconify}, {@link #setInputGrabbed}); the {@code SDLWM*} natives are
 * the fixed int-handle API. Threads: call them from the thread that runs the event loop (SDL's
 * window manager calls are not meant to race one another); any thread is safe for the library.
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

    /** What {@code WindowCalls.setIcon} returns for an icon whose native surface is gone. */
    private static final int GONE = -2;

    private SDLWindow() {}

    /**
     * Sets the window title and the icon title. A null string leaves that title as it was.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #setCaption(String,
     * String)}.
     *
     * @param title the window title
     * @param icon the icon (iconified window) title
     */
    public static native void SDLWMSetCaption(String title, String icon);

    /**
     * Reads both titles into {@code m_Caption} and {@code m_Icon}; see {@link #getCaption()}.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #getCaption()}.
     */
    public static native void SDLWMGetCaption();

    /**
     * Sets the window icon from a surface; its colour key gives the transparent pixels. The mask
     * arguments are accepted and not used: the icon is always set without a separate mask.
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * #setIcon(sdl.video.SDLSurface)}.
     *
     * @param surface a surface handle; a dead one does nothing
     * @param useMask ignored
     * @param mask ignored
     */
    public static native void SDLWMSetIcon(int surface, boolean useMask, byte mask);

    /**
     * @return non-zero when the window was iconified, 0 when not (or without video)
     *
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link #iconify()}.
     */
    public static native int SDLWMIconifyWindow();

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * #toggleFullScreen(sdl.video.SDLSurface)}.
     *
     * @param surface the display surface's handle
     * @return 1 when full-screen mode was toggled, 0 when not (another surface, a dead handle, no
     *     video, or a driver that cannot)
     */
    public static native int SDLWMToggleFullScreen(int surface);

    /**
     * <p><b>Native of the int-handle API</b>: SDL's call with its handles and results, kept
     * unchanged for programs written against it. On the object face: {@link
     * #setInputGrabbed(boolean)}.
     *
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
     * Sets the window title, keeping the icon title.
     *
     * @param title the window title
     */
    public static void setCaption(String title) {
        SDLWMSetCaption(Objects.requireNonNull(title, "title"), null);
    }

    /**
     * Sets the window's icon, with the transparent pixels SDL's mask says: the colour key's pixels
     * when the surface has one, else those of alpha below 128 when it has an alpha channel, else
     * none. On X11 the icon can change at any time; SDL's Windows driver takes it only before the
     * first video mode.
     *
     * @param icon the icon (32 &times; 32 is what window managers expect)
     * @throws SDLException without video
     * @throws IllegalStateException when the icon is closed, or its native surface is gone (its
     *     display was replaced or video stopped)
     */
    public static void setIcon(SDLSurface icon) {
        setIcon(icon, maskOf(icon));
    }

    /**
     * Sets the window's icon with a mask of SDL's layout: one bit a pixel (1 shows the pixel), the
     * leftmost pixel in the most significant bit, each row {@code (width + 7) / 8} bytes.
     *
     * @param icon the icon
     * @param mask the mask, or null for the one SDL makes from the colour key
     * @throws SDLException without video, or for a mask of another length than the icon needs
     * @throws IllegalStateException when the icon is closed, or its native surface is gone (its
     *     display was replaced or video stopped)
     */
    public static void setIcon(SDLSurface icon, byte[] mask) {
        Objects.requireNonNull(icon, "icon");
        try {
            int result = WindowCalls.setIcon(icon.handle(), mask);
            if (result == GONE) {
                // A surface revoked under an open Java object (its display replaced or video
                // stopped) fails as a closed one does, as everywhere on the face.
                SDLException reason = SDLException.last("SDL_WM_SetIcon");
                IllegalStateException gone = new IllegalStateException(reason.getMessage());
                gone.initCause(reason);
                throw gone;
            }
            if (result != 0) {
                throw SDLException.last("SDL_WM_SetIcon");
            }
        } finally {
            Reference.reachabilityFence(icon);
        }
    }

    /** The mask of the pixels of alpha 128 or more, for a surface with alpha and no colour key; else null. */
    static byte[] maskOf(SDLSurface icon) {
        if ((icon.flags() & SDLSurface.SDL_SRCCOLORKEY) != 0 || icon.pixelFormat().getAMask() == 0) {
            return null;
        }
        int w = icon.width(), h = icon.height(), row = (w + 7) / 8;
        byte[] mask = new byte[row * h];
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                if (icon.getRGBA(icon.getPixel(x, y))[3] >= 128) {
                    mask[y * row + x / 8] |= (byte) (0x80 >>> (x % 8));
                }
            }
        }
        return mask;
    }

    /**
     * Iconifies (minimises) the window.
     *
     * @return true when the window manager took the request; false without video or a window
     */
    public static boolean iconify() {
        return SDLWMIconifyWindow() != 0;
    }

    /**
     * Switches the display between a window and full screen, where the driver can (X11 can; the
     * dummy driver cannot).
     *
     * @param screen the display surface
     * @return true when the mode was switched
     */
    public static boolean toggleFullScreen(SDLSurface screen) {
        Objects.requireNonNull(screen, "screen");
        try {
            return SDLWMToggleFullScreen(screen.handle()) == 1;
        } finally {
            Reference.reachabilityFence(screen);
        }
    }

    /**
     * Confines the mouse to the window and takes all keyboard input, or lets them go.
     *
     * @param grabbed true to grab
     * @return whether input is grabbed afterwards (false without video)
     */
    public static boolean setInputGrabbed(boolean grabbed) {
        return SDLWMGrabInput(grabbed ? SDL_GRAB_ON : SDL_GRAB_OFF) == SDL_GRAB_ON;
    }

    /** @return whether input is grabbed */
    public static boolean isInputGrabbed() {
        return SDLWMGrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON;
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
