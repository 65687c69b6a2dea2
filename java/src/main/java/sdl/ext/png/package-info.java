/**
 * PNG files written through libpng ({@code SDLSurface.savePNG} is the same writer).
 *
 * <p><b>Object face:</b> {@link sdl.ext.png.PNG#save(sdl.video.SDLSurface, String)}.
 *
 * <p><b>Natives:</b> {@link sdl.ext.png.PNG#savePNG(int, String, int)}, on an int handle.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread.
 */
package sdl.ext.png;
