/**
 * Images of any format SDL_image reads.
 *
 * <p><b>Object face:</b> {@link sdl.ext.sdlimage.SDLImage#load(String)} and the version queries.
 *
 * <p><b>Fixed int-handle API:</b> {@link sdl.ext.sdlimage.SDLImage#CreateFromFile(String)}, which
 * prints trace text.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread.
 */
package sdl.ext.sdlimage;
