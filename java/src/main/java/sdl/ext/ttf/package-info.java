/**
 * TrueType text through SDL_ttf.
 *
 * <p><b>Object face:</b> {@link sdl.ext.ttf.TrueTypeFont}'s objects ({@code open}, {@code draw},
 * {@code render*}, metrics), colours as {@link sdl.video.Color}.
 *
 * <p><b>Natives:</b> the statics of {@link sdl.ext.ttf.TrueTypeFont} that take int handles.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread. Fonts may be shared between threads.
 */
package sdl.ext.ttf;
