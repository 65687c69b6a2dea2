/**
 * Audio CD drives.
 *
 * <p><b>Object face:</b> {@link sdl.cdrom.SDLCD#open} and its {@link sdl.cdrom.SDLCD.Drive} (play,
 * pause, eject, {@code state()} with the track table and the position), {@code driveCount}, {@code
 * driveName(s)}.
 *
 * <p><b>Fixed int-handle API:</b> the {@code native} methods of {@link sdl.cdrom.SDLCD} named after
 * SDL's calls ({@code SDLCDOpen}, {@code SDLCDStatus}, ...).
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread.
 */
package sdl.cdrom;
