/**
 * Sound: SDL's audio device, WAV files and conversion.
 *
 * <p><b>Object face:</b> {@link sdl.audio.AudioDevice} (a mixer of channels, music and a synth on
 * SDL's audio thread), {@link sdl.audio.Sound}, {@link sdl.audio.AudioSpec}, {@link
 * sdl.audio.AudioStatus} and {@link sdl.audio.WavInfo}.
 *
 * <p><b>Fixed int-handle API:</b> {@link sdl.audio.SDLAudio} (a Java callback given SDL's buffer as
 * a handle, {@code SDLMixAudio}), {@link sdl.audio.SDLAudioSpec} and {@link sdl.audio.SDLAudioCvt};
 * some of them print trace text.
 *
 * <p><b>Threads:</b> Any Java thread may call the library; an object stays valid until the last call using it returns, and SDL's starts, stops and mode changes run one at a time. SDL itself expects one thread to run video and events: keep drawing and the event loop on one thread. Callbacks and synths run on SDL's audio thread.
 */
package sdl.audio;
