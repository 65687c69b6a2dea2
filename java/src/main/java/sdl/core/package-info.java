/**
 * Starting and stopping SDL, errors, time, and what every object of the face shares.
 *
 * <p><b>Object face:</b> {@link sdl.core.Main}'s Java-named methods ({@code init}, {@code quit},
 * {@code quitSubSystem}, {@code ticks}, {@code delay}), {@link sdl.core.Clock} (frame pacing),
 * {@link sdl.core.SDLException} (every failure of the face), {@link sdl.core.NativeResource} (the
 * base of every object that owns a native one: {@code AutoCloseable}, freed once), {@link
 * sdl.core.VideoDrivers} and {@link sdl.core.NativeLoader} (loading the library, done for you).
 *
 * <p><b>Fixed int-handle API:</b> the {@code native} methods of {@link sdl.core.Main} named after
 * SDL's calls ({@code SDLInit}, {@code SDLQuit}, {@code SDLGetTicks}, ...), kept unchanged for
 * programs written against them.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread.
 */
package sdl.core;
