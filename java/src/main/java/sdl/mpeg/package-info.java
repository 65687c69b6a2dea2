/**
 * MPEG-1 movies through SMPEG.
 *
 * <p><b>Object face:</b> {@link sdl.mpeg.MpegPlayer} (play, pause, seek, its display and its lock);
 * quiet, with exceptions naming the file and the reason.
 *
 * <p><b>Fixed int-handle API:</b> {@link sdl.mpeg.SDLMpeg} ({@code SMPEG*} calls, which print trace
 * text), {@link sdl.mpeg.SDLMpegInfo} and {@link sdl.mpeg.SDLMpegVersion}.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread. SMPEG draws on threads of its own; {@code MpegPlayer.lockDisplay} keeps
 * them off the surface while you read or draw on it.
 */
package sdl.mpeg;
