/**
 * Events, the keyboard and the mouse.
 *
 * <p><b>Object face:</b> {@link sdl.event.EventQueue} (events in batches, waits, pushes, filters),
 * the event classes ({@link sdl.event.SDLKeyboardEvent}, {@link sdl.event.SDLMouseMotionEvent},
 * {@link sdl.event.SDLQuitEvent}, ...), {@link sdl.event.EventBuffer}, and the Java-named static
 * methods of {@link sdl.event.SDLKeyboard} and {@link sdl.event.SDLMouse} ({@code modifiers},
 * {@code setUnicode}, {@code state}, ...). Ctrl+C and SIGTERM arrive as {@code SDL_QUIT} events
 * while a program reads events through these classes.
 *
 * <p><b>Fixed int-handle API:</b> {@link sdl.event.EventDispatcher} ({@code SDLPollEvent}, which
 * prints trace text), {@link sdl.event.SDLCustomEvent}, and the {@code native} methods named after
 * SDL's calls ({@code SDLKeyboard.SDLGetModState}, ...).
 *
 * <p><b>Threads:</b> SDL's queue is filled by the thread that runs video; drain and wait on that
 * thread. An {@code EventQueue} is for one thread at a time; pushes may come from any thread.
 */
package sdl.event;
