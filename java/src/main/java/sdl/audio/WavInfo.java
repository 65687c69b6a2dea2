package sdl.audio;

/**
 * What {@code SDL_LoadWAV} reads from a WAV file before any conversion.
 *
 * @param spec the file's format, as SDL reports it ({@code samples} is SDL's suggested buffer of
 *     4096 frames; {@code bufferSize} is 0)
 * @param length bytes of decoded samples
 */
public record WavInfo(AudioSpec spec, int length) {}
