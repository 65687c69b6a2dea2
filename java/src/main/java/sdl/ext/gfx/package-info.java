/**
 * SDL_gfx: shapes, rotation and zoom, and a frame-rate keeper.
 *
 * <p><b>Object face:</b> {@link sdl.ext.gfx.Gfx}'s methods taking a surface and a {@link
 * sdl.video.Color}, {@link sdl.ext.gfx.Rotozoom}'s methods taking surfaces, and {@link
 * sdl.ext.gfx.FrameRate}'s objects.
 *
 * <p><b>Natives:</b> the {@code gfx*}, {@code rotozoom*} and {@code frameRate*} statics take int
 * handles and {@code 0xRRGGBBAA} ints; they are the layer under the face.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread.
 */
package sdl.ext.gfx;
