/**
 * The display, surfaces, colours, blits, pixels, overlays and cursors.
 *
 * <p><b>Object face:</b> {@link sdl.video.Video}'s Java-named methods ({@code setVideoMode}, {@code
 * createRGBSurface}, {@code showCursor}, {@code warpMouse}, ...), {@link sdl.video.SDLSurface}'s
 * instance methods ({@code fill}, {@code blit}, {@code flip}, {@code pixels}, ...), {@link
 * sdl.video.Color} (the one colour type of the face), {@link sdl.video.Rect}, {@link
 * sdl.video.SpriteBatch}, and the objects {@link sdl.video.SDLOverlay} and {@link
 * sdl.video.SDLCursor}. The face prints nothing and throws {@link sdl.core.SDLException} naming the
 * operation and SDL's reason.
 *
 * <p><b>Fixed int-handle API:</b> the static {@code native} methods named after SDL's calls ({@code
 * Video.SDLSetVideoMode}, {@code SDLSurface.SDLFillRect}, {@code SDLSurface.blitSurface}, ...) and the
 * mirrors filled from handles ({@link sdl.video.SDLPixelFormat}, {@link sdl.video.SDLPalette},
 * {@link sdl.video.SDLVideoInfo}, {@link sdl.video.SDLColor}, {@link sdl.video.SDLRect}); some of
 * them print trace text.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread.
 */
package sdl.video;
