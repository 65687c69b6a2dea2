/**
 * Bitmap fonts and line input.
 *
 * <p><b>Object face:</b> {@link sdl.ext.sfont.Font} (a font of its own; the shipped fonts load with
 * {@code Font.loadShipped}) and {@link sdl.ext.sfont.LineEditor} (a line input that never blocks,
 * with a bitmap or a TrueType font).
 *
 * <p><b>Fixed int-handle API:</b> {@link sdl.ext.sfont.SFont}: the process-wide font ({@code
 * initFont}, {@code putString}, ...) and the blocking {@code getInputString}, which prints trace
 * text.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread.
 */
package sdl.ext.sfont;
