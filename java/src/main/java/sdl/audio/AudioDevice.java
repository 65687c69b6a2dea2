package sdl.audio;

import java.nio.charset.StandardCharsets;
import java.util.Optional;
import java.util.OptionalInt;
import sdl.core.NativeLoader;
import sdl.core.NativeResource;
import sdl.core.SDLException;

/**
 * SDL's audio device mixed by SDL_mixer: a number of channels, each playing a {@link Sound}
 * (with a volume and a loop count), and one music stream beside them, mixed on SDL's audio thread
 * without any Java code running per buffer.
 *
 * <pre>{@code
 * try (AudioDevice audio = AudioDevice.open(22050, SDLAudioSpec.AUDIO_S16SYS, 2, 512, 8);
 *      Sound blip = audio.load("blip.wav");
 *      Music theme = audio.loadMusic("theme.ogg")) {
 *     audio.play(blip, 100, 0);         // once, at 100 of 128, if a channel is idle
 *     audio.playMusic(theme, -1);       // for ever
 *     ...
 * }
 * }</pre>
 *
 * <p>There is one audio device per process: while an {@code AudioDevice} is open, {@link
 * SDLAudio#SDLOpenDevice} fails, and opening an {@code AudioDevice} fails while an {@link SDLAudio}
 * callback or an MPEG player with sound holds the device. {@link SDLAudio#SDLCloseAudio} and
 * {@code SDLQuit} close the device under an open {@code AudioDevice}; its methods then throw
 * {@link SDLException} ("The audio device is closed") and {@link #close()} does nothing more.
 * Closing the device closes its music.
 *
 * <p>Every method may be called from any thread, also from inside a {@link Synth}, except {@link
 * #setSynth}, {@link #loadMusic} and the music starts, which are refused there ({@link #load}
 * works but stalls the audio thread while it reads the file; {@link #close()} there closes the
 * device from another thread). A synth must not call video or event functions. Channel
 * numbers run from 0 to {@link #channels()} - 1. Volumes run from 0 to {@link
 * SDLAudio#SDL_MIX_MAXVOLUME}; each channel is added with SDL's own mixing (SDL_MixAudio, which
 * clips), after the music, channel 0 first. Fades follow the clock (SDL's milliseconds), not the
 * count of buffers.
 */
public final class AudioDevice extends NativeResource {
    static {
        NativeLoader.load();
    }

    /** Fills one device buffer with synthesised samples on SDL's audio thread. */
    @FunctionalInterface
    public interface Synth {
        /**
         * Called once per device buffer, after the channels have been mixed; what it writes is
         * mixed on top of them at full volume. Must not block.
         *
         * @param buffer the device's buffer size in bytes, in the device's format, holding silence
         *     on entry; the same array every call
         */
        void fill(byte[] buffer);
    }

    private final AudioSpec spec;
    private final int channels;
    private volatile SynthBridge synth;
    /** Music that {@link #playMusic(String, int, int)} loaded, closed when replaced. */
    private Music owned;
    /** The music last started (kept reachable while it may play). */
    private Music current;

    private AudioDevice(int id, AudioSpec spec, int channels) {
        super(id, AudioDevice::nClose);
        this.spec = spec;
        this.channels = channels;
    }

    /**
     * Opens SDL's audio device and starts it playing (silence until something is played).
     *
     * @param rate wanted samples per second, 1 to 1,000,000
     * @param format wanted sample format, an {@code SDLAudioSpec.AUDIO_*} code
     * @param channels wanted channels, 1 or 2
     * @param samples frames per device buffer (a power of two)
     * @param mixChannels how many sounds can play at once, 1 to 64
     * @return the open device; {@link #spec()} says what SDL granted
     * @throws SDLException when SDL refuses or the device is already open, with the reason
     */
    public static AudioDevice open(int rate, int format, int channels, int samples, int mixChannels) {
        int[] granted = new int[6];
        int id = nOpen(rate, format, channels, samples, mixChannels, granted);
        if (id == 0) {
            throw failure("AudioDevice.open(" + rate + " Hz, format 0x" + Integer.toHexString(format & 0xFFFF)
                    + ", " + channels + " channels, " + samples + " samples, " + mixChannels + " mix channels)");
        }
        return new AudioDevice(id, AudioSpec.of(granted), mixChannels);
    }

    /** @return the format SDL granted, which every sound of this device is converted to */
    public AudioSpec spec() {
        return spec;
    }

    /** @return how many channels this device mixes */
    public int channels() {
        return channels;
    }

    /**
     * Loads a sound (WAV, OGG Vorbis, VOC or AIFF) converted to this device's format. FLAC is
     * read by SDL_mixer's FLAC decoder, which on Debian 12 (SDL_mixer 1.2.12 with libFLAC 1.4)
     * refuses every file ("Unable to process FLAC file.").
     *
     * @param file the file's name
     * @return the sound, to be closed by the caller
     * @throws SDLException when the file is missing, of no format SDL_mixer reads, damaged, or
     *     cannot be converted, with the decoder's reason
     */
    public Sound load(String file) {
        handle();
        return Sound.load(file, spec);
    }

    /**
     * Plays a sound on the first idle channel that is not reserved.
     *
     * @param sound a sound converted to this device's format
     * @param volume 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME}
     * @param loops how many times to play it again after the first time; -1 for ever
     * @return the channel it plays on, or empty when every channel is busy
     * @throws SDLException when the sound is closed or the device closed
     * @throws IllegalArgumentException for a sound of another format, a volume or loop count out
     *     of range
     */
    public OptionalInt play(Sound sound, int volume, int loops) {
        return play(-1, sound, volume, loops, 0, 0);
    }

    /**
     * Plays a sound on a given channel, replacing what it played.
     *
     * @param channel 0 to {@link #channels()} - 1
     * @param sound a sound converted to this device's format
     * @param volume 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME}
     * @param loops how many times to play it again after the first time; -1 for ever
     * @return the channel
     * @throws SDLException when the sound is closed or the device closed
     * @throws IllegalArgumentException for a sound of another format, a channel, volume or loop
     *     count out of range
     */
    public int play(int channel, Sound sound, int volume, int loops) {
        checkChannel(channel, false);
        return play(channel, sound, volume, loops, 0, 0).getAsInt();
    }

    /**
     * Plays a sound, optionally fading it in and stopping it after a time.
     *
     * @param channel 0 to {@link #channels()} - 1, or -1 for the first idle channel that is not
     *     reserved
     * @param sound a sound converted to this device's format
     * @param volume 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME}; a fade in rises to it
     * @param loops how many times to play it again after the first time; -1 for ever
     * @param fadeInMs 0, or the milliseconds over which the volume rises from 0
     * @param stopAfterMs 0, or the milliseconds after which the channel stops whatever is left
     * @return the channel it plays on, or empty when channel is -1 and every channel is busy
     * @throws SDLException when the sound is closed or the device closed
     * @throws IllegalArgumentException for a sound of another format, an argument out of range
     */
    public OptionalInt play(int channel, Sound sound, int volume, int loops, int fadeInMs, int stopAfterMs) {
        checkChannel(channel, true);
        checkVolume(volume);
        if (loops < -1) {
            throw new IllegalArgumentException("loops " + loops + ": 0 or more, or -1 for ever");
        }
        if (fadeInMs < 0 || stopAfterMs < 0) {
            throw new IllegalArgumentException("fade in of " + fadeInMs + " ms, stop after " + stopAfterMs
                    + " ms: 0 (none) or more");
        }
        checkSound(sound);
        int c = nPlay(handle(), channel, sound.handle(), volume, loops, fadeInMs, stopAfterMs);
        if (c == NO_CHANNEL) {
            return OptionalInt.empty();
        }
        if (c < 0) {
            throw failure("AudioDevice.play(channel " + channel + ")");
        }
        return OptionalInt.of(c);
    }

    private void checkSound(Sound sound) {
        if (sound.spec() != null && !sound.spec().sameSamples(spec)) {
            throw new IllegalArgumentException("the sound is " + sound.spec() + "; the device plays " + spec);
        }
    }

    /**
     * Loads music for this device: OGG Vorbis, MP3 (an ID3 tag first is fine), MPEG-1 audio,
     * tracker modules (MOD, XM, IT, S3M) or MIDI (played with the system's General MIDI
     * soundfont, or the ones {@code SDL_SOUNDFONTS} names). Music is decoded as it plays, at any
     * device rate, beside the channels. It dies with this device. FLAC music loads, but SDL_mixer
     * 1.2.12 with Debian 12's libFLAC plays no sound from it.
     *
     * @param file the file's name
     * @return the music, to be closed by the caller
     * @throws SDLException when the file is missing, not a regular file, or no music SDL_mixer
     *     reads, with SDL_mixer's reason
     */
    public Music loadMusic(String file) {
        if (file == null) {
            throw new NullPointerException("file");
        }
        int m = nLoadMusic(handle(), file);
        if (m == 0) {
            throw failure("AudioDevice.loadMusic(" + file + ")");
        }
        return new Music(m, file);
    }

    /**
     * Plays music from its start, replacing the music that plays.
     *
     * @param music music loaded for this device
     * @param loops how many times to play it again after the first time; -1 for ever
     */
    public void playMusic(Music music, int loops) {
        playMusic(music, loops, 0, 0);
    }

    /**
     * Plays music, fading it in from a position, replacing the music that plays.
     *
     * @param music music loaded for this device
     * @param loops how many times to play it again after the first time; -1 for ever
     * @param fadeInMs 0, or the milliseconds over which its volume rises from 0
     * @param position where to start: seconds for OGG and MP3, a pattern number for
     *     tracker modules; 0 for the start
     * @throws SDLException when the music is closed, the device closed, or SDL_mixer cannot start
     *     it there
     */
    public void playMusic(Music music, int loops, int fadeInMs, double position) {
        if (loops < -1) {
            throw new IllegalArgumentException("loops " + loops + ": 0 or more, or -1 for ever");
        }
        if (fadeInMs < 0 || !(position >= 0) || Double.isInfinite(position)) {
            throw new IllegalArgumentException("fade in of " + fadeInMs + " ms at " + position
                    + ": 0 or more for both");
        }
        check(nPlayMusic(handle(), music.handle(), loops, fadeInMs, position),
                "AudioDevice.playMusic(" + music.file() + ")");
        synchronized (this) {
            current = music;
        }
    }

    /**
     * Loads and plays a music file on its own; the device closes it when other music is started
     * this way, or when the device closes.
     *
     * @param file the file's name (any format of {@link #loadMusic})
     * @param volume 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME}: the music volume from now on
     * @param loops how many times to play it again after the first time; -1 for ever
     * @throws SDLException when the file cannot be played, with SDL_mixer's reason
     * @throws IllegalArgumentException for a volume or loop count out of range
     */
    public void playMusic(String file, int volume, int loops) {
        checkVolume(volume);
        if (loops < -1) {
            throw new IllegalArgumentException("loops " + loops + ": 0 or more, or -1 for ever");
        }
        Music m;
        try {
            m = loadMusic(file);
        } catch (SDLException e) {
            throw new SDLException("AudioDevice.playMusic(" + file + ") failed", e.getSdlError());
        }
        Music old;
        try {
            setMusicVolume(volume);
            playMusic(m, loops);
        } catch (RuntimeException e) {
            m.close();
            throw e;
        }
        synchronized (this) {
            old = owned;
            owned = m;
        }
        if (old != null) {
            old.close();
        }
    }

    /** Stops the music at once. */
    public void stopMusic() {
        check(nMusicControl(handle(), MUSIC_HALT, 0), "AudioDevice.stopMusic");
    }

    /**
     * Lowers the music's volume to 0 over a time, then stops it.
     *
     * @param ms the fade's length in milliseconds, 1 or more
     */
    public void fadeOutMusic(int ms) {
        if (ms < 1) {
            throw new IllegalArgumentException("fade of " + ms + " ms");
        }
        check(nMusicControl(handle(), MUSIC_FADE_OUT, ms), "AudioDevice.fadeOutMusic");
    }

    /** Holds the music where it is. */
    public void pauseMusic() {
        check(nMusicControl(handle(), MUSIC_PAUSE, 0), "AudioDevice.pauseMusic");
    }

    /** Goes on with paused music. */
    public void resumeMusic() {
        check(nMusicControl(handle(), MUSIC_RESUME, 0), "AudioDevice.resumeMusic");
    }

    /** Starts the music again from its beginning. */
    public void rewindMusic() {
        check(nMusicControl(handle(), MUSIC_REWIND, 0), "AudioDevice.rewindMusic");
    }

    /**
     * Moves the playing music to a position.
     *
     * @param position seconds for OGG and MP3 (from the start), a pattern number for tracker
     *     modules
     * @throws SDLException when no music plays or its format cannot move
     */
    public void setMusicPosition(double position) {
        if (!(position >= 0) || Double.isInfinite(position)) {
            throw new IllegalArgumentException("position " + position + ": 0 or more");
        }
        check(nSetMusicPosition(handle(), position), "AudioDevice.setMusicPosition(" + position + ")");
    }

    /**
     * Sets the music's volume.
     *
     * @param volume 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME}
     */
    public void setMusicVolume(int volume) {
        checkVolume(volume);
        check(nMusicControl(handle(), MUSIC_VOLUME, volume), "AudioDevice.setMusicVolume");
    }

    /** @return the music's volume, 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME} */
    public int musicVolume() {
        int v = nMusicQuery(handle(), MUSIC_VOLUME);
        if (v < 0) {
            throw failure("AudioDevice.musicVolume");
        }
        return v;
    }

    /** @return true while music plays (also while it is paused) */
    public boolean isMusicPlaying() {
        int v = nMusicQuery(handle(), MUSIC_PLAYING);
        if (v < 0) {
            throw failure("AudioDevice.isMusicPlaying");
        }
        return v == 1;
    }

    /**
     * Plays a sound on an idle channel of a group, or, when none is idle and {@code takeOldest}
     * is true, on the group's channel that has played longest (what it played stops).
     *
     * @param group the group's tag (see {@link #group}); -1 for every channel
     * @param takeOldest whether a busy group gives up its oldest channel
     * @param sound a sound converted to this device's format
     * @param volume 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME}
     * @param loops how many times to play it again after the first time; -1 for ever
     * @return the channel it plays on, or empty when the group has no channel to give
     * @throws SDLException when the sound is closed or the device closed
     */
    public OptionalInt playInGroup(int group, boolean takeOldest, Sound sound, int volume, int loops) {
        checkVolume(volume);
        if (loops < -1) {
            throw new IllegalArgumentException("loops " + loops + ": 0 or more, or -1 for ever");
        }
        checkSound(sound);
        int c = nPlayInGroup(handle(), group, takeOldest, sound.handle(), volume, loops, 0, 0);
        if (c == NO_CHANNEL) {
            return OptionalInt.empty();
        }
        if (c < 0) {
            throw failure("AudioDevice.playInGroup(" + group + ")");
        }
        return OptionalInt.of(c);
    }

    /**
     * Tags channels as a group (a channel belongs to one group at a time).
     *
     * @param from the first channel
     * @param to the last channel, from or more
     * @param group the tag, 0 or more; -1 takes the channels out of any group
     */
    public void group(int from, int to, int group) {
        checkChannel(from, false);
        checkChannel(to, false);
        if (to < from) {
            throw new IllegalArgumentException("channels " + from + " to " + to);
        }
        check(nGroup(handle(), from, to, group), "AudioDevice.group(" + from + ".." + to + ")");
    }

    /**
     * @param group a group's tag; -1 for every channel
     * @return how many channels it has
     */
    public int groupSize(int group) {
        return groupQuery(group, GROUP_COUNT, "groupSize").orElse(0);
    }

    /**
     * @param group a group's tag; -1 for every channel
     * @return an idle channel of the group, or empty
     */
    public OptionalInt idleChannel(int group) {
        return groupQuery(group, GROUP_AVAILABLE, "idleChannel");
    }

    /**
     * @param group a group's tag; -1 for every channel
     * @return the group's channel that has played longest, or empty when none plays
     */
    public OptionalInt oldestChannel(int group) {
        return groupQuery(group, GROUP_OLDEST, "oldestChannel");
    }

    /**
     * @param group a group's tag; -1 for every channel
     * @return the group's channel that started last, or empty when none plays
     */
    public OptionalInt newestChannel(int group) {
        return groupQuery(group, GROUP_NEWEST, "newestChannel");
    }

    private OptionalInt groupQuery(int group, int what, String name) {
        int r = nGroupQuery(handle(), group, what);
        if (r == -2) {
            throw failure("AudioDevice." + name + "(" + group + ")");
        }
        return r < 0 ? OptionalInt.empty() : OptionalInt.of(r);
    }

    /**
     * Stops every channel of a group at once.
     *
     * @param group a group's tag; -1 for every channel
     */
    public void stopGroup(int group) {
        check(nGroupStop(handle(), group, 0), "AudioDevice.stopGroup(" + group + ")");
    }

    /**
     * Fades out every playing channel of a group, then stops them.
     *
     * @param group a group's tag; -1 for every channel
     * @param ms the fade's length in milliseconds, 1 or more
     */
    public void fadeOutGroup(int group, int ms) {
        if (ms < 1) {
            throw new IllegalArgumentException("fade of " + ms + " ms");
        }
        check(nGroupStop(handle(), group, ms), "AudioDevice.fadeOutGroup(" + group + ")");
    }

    /**
     * Keeps the first channels for plays that name them: plays on "the first idle channel" use
     * the others.
     *
     * @param count 0 to {@link #channels()}
     * @return how many channels are now reserved
     */
    public int reserveChannels(int count) {
        if (count < 0 || count > channels) {
            throw new IllegalArgumentException("reserve " + count + " of " + channels + " channels");
        }
        int r = nReserve(handle(), count);
        if (r < 0) {
            throw failure("AudioDevice.reserveChannels(" + count + ")");
        }
        return r;
    }

    /** The whole mix, for the placement methods: what they set applies after every channel. */
    public static final int POST_MIX = -2;

    /**
     * Sets a channel's (or the whole mix's) left and right volumes, on top of its volume.
     *
     * @param channel a channel, or {@link #POST_MIX}
     * @param left 0 to 255
     * @param right 0 to 255; 255 and 255 remove the panning
     */
    public void setPanning(int channel, int left, int right) {
        checkByte(left, "left");
        checkByte(right, "right");
        place(channel, PLACE_PANNING, left, right, "setPanning");
    }

    /**
     * Places a channel's (or the whole mix's) sound around the listener.
     *
     * @param channel a channel, or {@link #POST_MIX}
     * @param angle degrees clockwise from straight ahead (0 ahead, 90 right, 180 behind, 270
     *     left); any value, taken modulo 360
     * @param distance 0 (near) to 255 (far)
     */
    public void setPosition(int channel, int angle, int distance) {
        if (angle < Short.MIN_VALUE || angle > Short.MAX_VALUE) {
            throw new IllegalArgumentException("angle " + angle);
        }
        checkByte(distance, "distance");
        place(channel, PLACE_POSITION, angle, distance, "setPosition");
    }

    /**
     * Makes a channel's (or the whole mix's) sound quieter with distance.
     *
     * @param channel a channel, or {@link #POST_MIX}
     * @param distance 0 (near: no change) to 255 (far)
     */
    public void setDistance(int channel, int distance) {
        checkByte(distance, "distance");
        place(channel, PLACE_DISTANCE, distance, 0, "setDistance");
    }

    /**
     * Swaps the left and right of a channel (or the whole mix).
     *
     * @param channel a channel, or {@link #POST_MIX}
     * @param reversed true to swap, false to stop swapping
     */
    public void setReverseStereo(int channel, boolean reversed) {
        place(channel, PLACE_REVERSE, reversed ? 1 : 0, 0, "setReverseStereo");
    }

    /**
     * Removes every placement of a channel (or the whole mix).
     *
     * @param channel a channel, or {@link #POST_MIX}
     */
    public void clearPlacement(int channel) {
        place(channel, PLACE_NONE, 0, 0, "clearPlacement");
    }

    private void place(int channel, int what, int a, int b, String name) {
        if (channel != POST_MIX) {
            checkChannel(channel, false);
        }
        check(nPlace(handle(), channel, what, a, b), "AudioDevice." + name + "(" + channel + ")");
    }

    private static void checkByte(int v, String what) {
        if (v < 0 || v > 255) {
            throw new IllegalArgumentException(what + " " + v + ": 0 to 255");
        }
    }

    /** Something that finished playing: a channel, or the music. */
    public record Finished(int channel) {
        /** @return true when the music finished (not a channel) */
        public boolean isMusic() {
            return channel < 0;
        }
    }

    /**
     * Runs the listener, on the calling thread, for each channel or music that finished (ended,
     * was stopped, replaced or faded out) since the last call, oldest first. SDL_mixer tells
     * these on its audio thread; they wait here for the program's own thread (call it from the
     * program's loop, for example after draining its events). At most 1024 wait; more are
     * dropped.
     *
     * @param listener what to run
     * @return how many it was run for
     */
    public int drainFinished(java.util.function.Consumer<Finished> listener) {
        int total = 0;
        int[] batch = new int[65];
        while (true) {
            int n = nDrainFinished(handle(), batch);
            if (n < 0) {
                throw failure("AudioDevice.drainFinished");
            }
            for (int i = 0; i < n; i++) {
                listener.accept(new Finished(batch[i]));
            }
            total += n;
            if (n < batch.length - 1) {
                return total;
            }
        }
    }

    /**
     * Stops a channel at once.
     *
     * @param channel the channel
     */
    public void stop(int channel) {
        checkChannel(channel, false);
        check(nStop(handle(), channel), "AudioDevice.stop(" + channel + ")");
    }

    /** Stops every channel. */
    public void stopAll() {
        check(nStop(handle(), -1), "AudioDevice.stopAll");
    }

    /**
     * Holds a playing channel where it is; {@link #resume(int)} goes on from there.
     *
     * @param channel the channel
     */
    public void pause(int channel) {
        checkChannel(channel, false);
        check(nPause(handle(), channel, true), "AudioDevice.pause(" + channel + ")");
    }

    /**
     * Goes on playing a paused channel.
     *
     * @param channel the channel
     */
    public void resume(int channel) {
        checkChannel(channel, false);
        check(nPause(handle(), channel, false), "AudioDevice.resume(" + channel + ")");
    }

    /** Pauses the whole device: it plays silence, and no channel moves on. */
    public void pause() {
        check(nPauseDevice(handle(), true), "AudioDevice.pause");
    }

    /** Resumes the whole device. */
    public void resume() {
        check(nPauseDevice(handle(), false), "AudioDevice.resume");
    }

    /**
     * Sets a channel's volume; it applies from the next device buffer on.
     *
     * @param channel the channel
     * @param volume 0 to {@link SDLAudio#SDL_MIX_MAXVOLUME}
     */
    public void setVolume(int channel, int volume) {
        checkChannel(channel, false);
        checkVolume(volume);
        check(nSetVolume(handle(), channel, volume), "AudioDevice.setVolume(" + channel + ")");
    }

    /**
     * @param channel the channel
     * @return its volume
     */
    public int volume(int channel) {
        checkChannel(channel, false);
        int v = nVolume(handle(), channel);
        if (v < 0) {
            throw failure("AudioDevice.volume(" + channel + ")");
        }
        return v;
    }

    /**
     * Lowers a playing channel's volume to 0 over a time, one device buffer at a time, then stops
     * it. A channel already fading keeps its fade.
     *
     * @param channel the channel
     * @param ms the fade's length in milliseconds, 1 or more
     */
    public void fadeOut(int channel, int ms) {
        checkChannel(channel, false);
        if (ms < 1) {
            throw new IllegalArgumentException("fade of " + ms + " ms");
        }
        check(nFadeOut(handle(), channel, ms), "AudioDevice.fadeOut(" + channel + ")");
    }

    /**
     * @param channel the channel
     * @return true while the channel has something to play (also while it is paused)
     */
    public boolean isPlaying(int channel) {
        checkChannel(channel, false);
        int p = nIsPlaying(handle(), channel);
        if (p < 0) {
            throw failure("AudioDevice.isPlaying(" + channel + ")");
        }
        return p == 1;
    }

    /** @return device buffers mixed since the device opened */
    public long buffersMixed() {
        long n = nBuffersMixed(handle());
        if (n < 0) {
            throw failure("AudioDevice.buffersMixed");
        }
        return n;
    }

    /**
     * Sets or removes the synthesiser that adds samples to every buffer. Without one, SDL's audio
     * thread never enters the VM.
     *
     * @param synth the synthesiser, or null for none
     */
    public void setSynth(Synth synth) {
        SynthBridge bridge = synth == null ? null : new SynthBridge(synth, spec.silence());
        byte[] buffer = synth == null ? null : new byte[spec.bufferSize()];
        check(nSetSynth(handle(), bridge, buffer), "AudioDevice.setSynth");
        this.synth = bridge;
    }

    /**
     * The first exception the current synthesiser threw, if any. A synthesiser that throws
     * contributes silence for that buffer and goes on being called.
     *
     * @return the exception, or empty
     */
    public Optional<Throwable> synthFailure() {
        SynthBridge b = synth;
        return b == null ? Optional.empty() : Optional.ofNullable(b.failure);
    }

    /**
     * What SDL's device is doing, whoever opened it.
     *
     * @return the device's status
     */
    public static AudioStatus status() {
        return AudioStatus.of(SDLAudio.SDLGetAudioStatus());
    }

    /**
     * The name of SDL's audio driver ("disk", "dummy", "pulse", ...).
     *
     * @return the name, or empty when SDL's audio is not running
     */
    public static Optional<String> driverName() {
        return Optional.ofNullable(SDLAudio.SDLAudioDriverName());
    }

    @Override
    protected void release(int handle) {
        synchronized (this) {
            owned = null; // the device frees its music as it closes
            current = null;
        }
        if (nClose(handle) == CLOSE_INSIDE_CALLBACK) {
            // Closing waits for the audio thread, which is the caller: another thread does it.
            Thread t = new Thread(() -> nClose(handle), "AudioDevice close");
            t.setDaemon(true);
            t.start();
        }
    }

    private void checkChannel(int channel, boolean allowAny) {
        if ((channel < 0 || channel >= channels) && !(allowAny && channel == -1)) {
            throw new IllegalArgumentException("channel " + channel + ": the device mixes channels 0 to "
                    + (channels - 1));
        }
    }

    private static void checkVolume(int volume) {
        if (volume < 0 || volume > SDLAudio.SDL_MIX_MAXVOLUME) {
            throw new IllegalArgumentException("volume " + volume + ": 0 to " + SDLAudio.SDL_MIX_MAXVOLUME);
        }
    }

    private static void check(boolean ok, String what) {
        if (!ok) {
            throw failure(what);
        }
    }

    static SDLException failure(String what) {
        byte[] reason = nLastError();
        return new SDLException(what + " failed",
                reason == null ? "" : new String(reason, StandardCharsets.UTF_8));
    }

    static final int CLOSE_INSIDE_CALLBACK = -2;
    /** What nPlay returns when every channel asked for is busy. */
    static final int NO_CHANNEL = -2;
    static final int MUSIC_HALT = 0;
    static final int MUSIC_FADE_OUT = 1;
    static final int MUSIC_PAUSE = 2;
    static final int MUSIC_RESUME = 3;
    static final int MUSIC_REWIND = 4;
    static final int MUSIC_VOLUME = 5;
    static final int MUSIC_PLAYING = 6;
    static final int GROUP_COUNT = 0;
    static final int GROUP_AVAILABLE = 1;
    static final int GROUP_OLDEST = 2;
    static final int GROUP_NEWEST = 3;
    static final int PLACE_NONE = 0;
    static final int PLACE_PANNING = 1;
    static final int PLACE_POSITION = 2;
    static final int PLACE_DISTANCE = 3;
    static final int PLACE_REVERSE = 4;

    private static native int nOpen(int rate, int format, int channels, int samples, int mixChannels, int[] granted);

    private static native int nClose(int id);

    private static native int nPlay(int id, int channel, int sound, int volume, int loops, int fadeInMs,
            int stopAfterMs);

    private static native int nLoadMusic(int id, String file);

    private static native int nPlayInGroup(int id, int group, boolean takeOldest, int sound, int volume, int loops,
            int fadeInMs, int stopAfterMs);

    private static native int nReserve(int id, int count);

    private static native boolean nGroup(int id, int from, int to, int group);

    private static native int nGroupQuery(int id, int group, int what);

    private static native boolean nGroupStop(int id, int group, int fadeMs);

    private static native boolean nPlace(int id, int channel, int what, int a, int b);

    /** Fills batch with finished channels (-1: music) and its last slot with how many were lost. */
    private static native int nDrainFinished(int id, int[] batch);

    private static native boolean nPlayMusic(int id, int music, int loops, int fadeInMs, double position);

    private static native boolean nMusicControl(int id, int what, int value);

    private static native int nMusicQuery(int id, int what);

    private static native boolean nSetMusicPosition(int id, double position);

    private static native boolean nStop(int id, int channel);

    private static native boolean nPause(int id, int channel, boolean pause);

    private static native boolean nPauseDevice(int id, boolean pause);

    private static native boolean nSetVolume(int id, int channel, int volume);

    private static native int nVolume(int id, int channel);

    private static native boolean nFadeOut(int id, int channel, int ms);

    private static native int nIsPlaying(int id, int channel);

    private static native long nBuffersMixed(int id);

    private static native boolean nSetSynth(int id, Object bridge, byte[] buffer);

    /** The calling thread's last reason, as UTF-8 bytes (SDL's text quotes file names as given). */
    static native byte[] nLastError();
}
