/**
 * Joysticks and their events.
 *
 * <p><b>Object face:</b> {@link sdl.joystick.Joystick}'s objects and Java-named statics ({@code
 * open}, {@code count}, {@code name}, {@code names}, {@code update}), and the event classes {@link
 * sdl.joystick.JoyAxisEvent}, {@link sdl.joystick.JoyBallEvent}, {@link sdl.joystick.JoyHatEvent} and
 * {@link sdl.joystick.JoyButtonEvent}, which {@code sdl.event} builds through {@link
 * sdl.joystick.JoystickEventDecoder}.
 *
 * <p><b>Fixed int-handle API:</b> the {@code native} methods named after SDL's calls ({@code
 * Joystick.SDLJoystickOpen}, ...) and the events' {@code load*} natives.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread.
 */
package sdl.joystick;
