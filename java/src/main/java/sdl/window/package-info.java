/**
 * The window manager: captions, the icon, full screen, iconifying and input grab.
 *
 * <p><b>Object face:</b> {@link sdl.window.SDLWindow}'s Java-named statics ({@code setCaption},
 * {@code setIcon}, {@code toggleFullScreen}, {@code iconify}, {@code setInputGrabbed}, ...).
 *
 * <p><b>Fixed int-handle API:</b> the {@code SDLWM*} natives of {@link sdl.window.SDLWindow}.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread.
 */
package sdl.window;
