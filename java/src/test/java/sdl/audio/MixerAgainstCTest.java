package sdl.audio;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/**
 * One scenario played through the device face and through SDL_mixer called from C
 * (tests/mixer/zuvi-mixer-reference.c) writes the same bytes on SDL's disk driver. Each scenario
 * is a list of commands that both run while the device is paused; both then play until nothing
 * plays. The music files are made here with sox and ffmpeg.
 */
class MixerAgainstCTest {
    /** 44100 Hz, signed 16-bit stereo, 512 frames: 2048-byte device buffers. */
    static final int BUFFER = 2048;

    @TempDir
    static Path media;

    @TempDir
    Path tmp;

    @BeforeAll
    static void makeMedia() throws Exception {
        // wavpcm: a plain PCM header (sox's default WAVE_FORMAT_EXTENSIBLE is refused by SDL).
        run("sox", "-n", "-r", "44100", "-c", "2", "-b", "16", "-t", "wavpcm", media.resolve("tone.wav").toString(),
                "synth", "0.4", "sine", "440");
        run("sox", "-n", "-r", "22050", "-c", "1", "-b", "16", "-t", "wavpcm", media.resolve("low.wav").toString(),
                "synth", "0.3", "square", "220");
        String tone = media.resolve("tone.wav").toString();
        run("ffmpeg", "-loglevel", "error", "-y", "-i", tone, "-c:a", "libvorbis", media.resolve("tone.ogg").toString());
        // ffmpeg's MP3 starts with an ID3v2 tag.
        run("ffmpeg", "-loglevel", "error", "-y", "-i", tone, media.resolve("tone.mp3").toString());
        run("ffmpeg", "-loglevel", "error", "-y", "-i", tone, "-c:a", "mp2", media.resolve("tone.mp2").toString());
        run("ffmpeg", "-loglevel", "error", "-y", "-i", tone, media.resolve("tone.flac").toString());
        run("ffmpeg", "-loglevel", "error", "-y", "-i", tone, "-ar", "22050", "-c:a", "libvorbis",
                media.resolve("tone22k.ogg").toString());
        // Short sounds in each format a sound loads from.
        String low = media.resolve("low.wav").toString();
        run("ffmpeg", "-loglevel", "error", "-y", "-i", low, "-c:a", "libvorbis", media.resolve("low.ogg").toString());
        run("ffmpeg", "-loglevel", "error", "-y", "-i", low, media.resolve("low.flac").toString());
        run("sox", low, "-b", "8", "-e", "unsigned", media.resolve("low.voc").toString());
        run("sox", low, media.resolve("low.aiff").toString());
        Files.write(media.resolve("beat.mod"), trackerModule());
        Files.write(media.resolve("notes.mid"), midiFile());
    }

    /**
     * A ProTracker module: one pattern at one tick a row, a looping square wave played at four
     * pitches on two channels.
     */
    static byte[] trackerModule() {
        java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
        out.writeBytes(new byte[20]); // title
        int words = 64;
        for (int i = 0; i < 31; i++) {
            byte[] sample = new byte[30];
            if (i == 0) {
                sample[22] = (byte) (words >> 8);
                sample[23] = (byte) words;
                sample[25] = 64; // volume
                sample[28] = (byte) (words >> 8); // repeat over the whole sample
                sample[29] = (byte) words;
            } else {
                sample[29] = 1; // no repeat
            }
            out.writeBytes(sample);
        }
        out.write(1); // one position
        out.write(127);
        out.writeBytes(new byte[128]); // position 0 plays pattern 0
        out.writeBytes("M.K.".getBytes(java.nio.charset.StandardCharsets.US_ASCII));
        int[] periods = {428, 381, 339, 320};
        for (int row = 0; row < 64; row++) {
            for (int ch = 0; ch < 4; ch++) {
                int period = 0;
                int effect = 0;
                if (row % 16 == 0 && ch < 2) {
                    period = periods[(row / 16 + ch) % 4];
                }
                if (row == 0 && ch == 3) {
                    effect = 0xF01; // one tick a row
                }
                int sampleNo = period != 0 ? 1 : 0;
                out.write((sampleNo & 0xF0) | (period >> 8));
                out.write(period & 0xFF);
                out.write(((sampleNo & 0x0F) << 4) | (effect >> 8));
                out.write(effect & 0xFF);
            }
        }
        for (int i = 0; i < 2 * words; i++) {
            out.write(i % 16 < 8 ? 60 : -60);
        }
        return out.toByteArray();
    }

    /** A MIDI file: a few notes on a piano and a flute, a quarter of a second each. */
    static byte[] midiFile() {
        java.io.ByteArrayOutputStream track = new java.io.ByteArrayOutputStream();
        int[][] events = {
            {0, 0xC0, 0}, {0, 0xC1, 73}, {0, 0x90, 60, 100}, {0, 0x91, 67, 90}, {48, 0x80, 60, 0},
            {0, 0x90, 64, 100}, {48, 0x80, 64, 0}, {0, 0x81, 67, 0}, {0, 0x90, 72, 110}, {96, 0x80, 72, 0},
        };
        for (int[] e : events) {
            track.write(e[0]); // deltas below 128 take one byte
            for (int i = 1; i < e.length; i++) {
                track.write(e[i]);
            }
        }
        track.writeBytes(new byte[] {0, (byte) 0xFF, 0x2F, 0});
        byte[] t = track.toByteArray();
        java.nio.ByteBuffer b = java.nio.ByteBuffer.allocate(14 + 8 + t.length);
        b.put("MThd".getBytes(java.nio.charset.StandardCharsets.US_ASCII)).putInt(6).putShort((short) 0)
                .putShort((short) 1).putShort((short) 96);
        b.put("MTrk".getBytes(java.nio.charset.StandardCharsets.US_ASCII)).putInt(t.length).put(t);
        return b.array();
    }

    static void run(String... command) throws Exception {
        Process p = new ProcessBuilder(command).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes());
        assertTrue(p.waitFor(60, TimeUnit.SECONDS), String.join(" ", command));
        assertEquals(0, p.exitValue(), String.join(" ", command) + ": " + out);
    }

    /** The commands with $NAME replaced by the made media file and @NAME by a fixture. */
    static List<String> commands(String scenario) {
        List<String> list = new ArrayList<>();
        for (String c : scenario.split(";")) {
            String t = c.trim();
            StringBuilder b = new StringBuilder();
            for (String w : t.split(" ")) {
                if (b.length() > 0) {
                    b.append(' ');
                }
                if (w.startsWith("$")) {
                    b.append(media.resolve(w.substring(1)));
                } else if (w.startsWith("@")) {
                    b.append(TestLib.fixture("audio/" + w.substring(1)));
                } else {
                    b.append(w);
                }
            }
            list.add(b.toString());
        }
        return list;
    }

    Map<String, String> disk(Path out) {
        Map<String, String> env = new HashMap<>();
        env.put("SDL_AUDIODRIVER", "disk");
        env.put("SDL_DISKAUDIOFILE", out.toString());
        env.put("SDL_DISKAUDIODELAY", "0");
        return env;
    }

    byte[] throughC(List<String> commands) throws Exception {
        Path out = tmp.resolve("c.raw");
        List<String> cmd = new ArrayList<>(List.of(TestLib.build().resolve("zuvi-mixer-reference").toString(),
                "44100", "2", "512", "8"));
        cmd.addAll(commands);
        ProcessBuilder pb = new ProcessBuilder(cmd).redirectErrorStream(true);
        pb.environment().putAll(disk(out));
        Process p = pb.start();
        String text = new String(p.getInputStream().readAllBytes());
        assertTrue(p.waitFor(120, TimeUnit.SECONDS), "the C reference never ended");
        assertEquals(0, p.exitValue(), text);
        return Wav.stripSilentBuffers(Files.readAllBytes(out), BUFFER);
    }

    byte[] throughTheFace(List<String> commands) throws IOException {
        Path out = tmp.resolve("face.raw");
        ChildJvm.Result r = ChildJvm.run(Script.class.getName(), disk(out), 120, commands.toArray(new String[0]));
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        assertTrue(r.stdout.endsWith("done\n"), r.toString());
        return Wav.stripSilentBuffers(Files.readAllBytes(out), BUFFER);
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "one sound | load a @stereo16.wav; play a -1 100 0",
        "channels, volumes and loops | load a $tone.wav; load b $low.wav; load c @mono8.wav;"
                + " play a -1 100 1; play b -1 60 2; play c 5 128 3",
        "a channel's volume changed before it starts | load a $low.wav; play a 2 128 0; volume 2 33",
        "eight loud channels clip | load a $tone.wav; play a 0 128 0; play a 1 128 0; play a 2 128 0;"
                + " play a 3 128 0; play a 4 128 0; play a 5 128 0; play a 6 128 0; play a 7 128 0",
        "OGG music twice | music m $tone.ogg; playmusic m 1 128 0",
        "OGG music at 22050 Hz on a 44100 Hz device, three loops | music m $tone22k.ogg; playmusic m 3 100 0",
        "MP3 music with an ID3 tag, at half volume | music m $tone.mp3; playmusic m 0 64 0",
        "MPEG-1 Layer II music twice | music m $tone.mp2; playmusic m 1 128 0",
        "OGG music from 0.25 s | music m $tone.ogg; playmusic m 0 128 0.25",
        "music under channels | music m $tone.ogg; load b $low.wav; playmusic m 0 90 0; play b -1 100 1",
        "a tracker module twice | music m $beat.mod; playmusic m 1 128 0",
        "MIDI through the soundfont | music m $notes.mid; playmusic m 0 128 0",
        "sounds from OGG, VOC and AIFF | load a $low.ogg; load c $low.voc; load d $low.aiff;"
                + " play a 0 100 0; play c 2 100 0; play d 3 100 2",
        "panning per channel | load a $tone.wav; load b $low.wav; play a 0 128 0; pan 0 255 40; play b 1 128 1; pan 1 0 200",
        "positions and distance | load a $tone.wav; load b $low.wav; play a 0 128 0; position 0 90 0;"
                + " play b 1 128 0; position 1 225 120; play a 2 90 0; distance 2 200",
        "reversed stereo and post-mix placement | load a $tone.wav; load b $low.wav; play a 0 128 0; pan 0 255 0;"
                + " reverse 0 1; play b 1 100 1; pan -2 200 255; distance -2 60",
        "groups and reserved channels | load a $low.wav; reserve 2; group 4 7 1; play a -1 100 0; play a -1 80 0;"
                + " groupplay 1 a 60 0; groupplay 1 a 50 1",
    })
    void theFaceWritesWhatSdlMixerWritesFromC(String what, String scenario) throws Exception {
        List<String> commands = commands(scenario);
        byte[] c = throughC(commands);
        assertTrue(c.length > 10 * BUFFER, what + ": the reference wrote " + c.length + " bytes");
        byte[] face = throughTheFace(commands);
        assertEquals(c.length, face.length, what + ": lengths");
        for (int i = 0; i < c.length; i++) {
            if (c[i] != face[i]) {
                throw new AssertionError(what + ": byte " + i + " (buffer " + i / BUFFER + ") differs");
            }
        }
    }

    @ParameterizedTest(name = "{0} loops")
    @org.junit.jupiter.params.provider.ValueSource(ints = {1, 2})
    void musicLoopsWithoutSilenceAtTheSeams(int loops) throws Exception {
        // 0.4 s of a sine, played loops + 1 times, with no run of silent frames longer than the
        // few samples around a zero crossing (a gap of one device buffer would be 512 frames).
        // One loop is the library's own restart (see the mixer), two SDL_mixer's.
        byte[] b = throughTheFace(commands("music m $tone.ogg; playmusic m " + loops + " 128 0"));
        java.nio.ShortBuffer s = java.nio.ByteBuffer.wrap(b).order(java.nio.ByteOrder.nativeOrder()).asShortBuffer();
        int frames = s.limit() / 2;
        assertTrue(Math.abs(frames - (loops + 1) * 0.4 * 44100) < 2 * BUFFER, frames + " frames");
        // The last device buffer ends in silence after the music: left out.
        int end = frames - BUFFER / 4;
        int run = 0;
        int longest = 0;
        int at = 0;
        for (int f = 0; f < end; f++) {
            run = s.get(2 * f) == 0 && s.get(2 * f + 1) == 0 ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                at = f;
            }
        }
        assertTrue(longest < 8, "a run of " + longest + " silent frames ending at frame " + at);
    }

    @org.junit.jupiter.api.Test
    void musicStartsInTheBufferAfterPlayMusicReturns() throws IOException {
        // The device runs at about its real rate; a synth stamps each buffer's number into its
        // first sample. The first buffer with music in its other samples was mixed no later
        // than the one after the last buffer mixed when playMusic returned.
        Path out = tmp.resolve("start.raw");
        Map<String, String> env = disk(out);
        env.put("SDL_DISKAUDIODELAY", "10");
        ChildJvm.Result r = ChildJvm.run(MusicStart.class.getName(), env, 120, media.resolve("tone.ogg").toString());
        assertEquals(0, r.exitCode, r.toString());
        String line = r.stdout.lines().filter(l -> l.startsWith("returned ")).findFirst().orElseThrow();
        long before = Long.parseLong(line.split(" ")[1]);
        long after = Long.parseLong(line.split(" ")[2]);
        java.nio.ShortBuffer s = java.nio.ByteBuffer.wrap(Files.readAllBytes(out)).order(java.nio.ByteOrder.nativeOrder())
                .asShortBuffer();
        int perBuffer = BUFFER / 2;
        long first = -1;
        for (int b = 0; b + perBuffer <= s.limit() && first < 0; b += perBuffer) {
            for (int i = 2; i < perBuffer; i++) {
                if (s.get(b + i) != 0) {
                    first = Math.round(s.get(b) / 256.0) * 128 + Math.round(s.get(b + 1) / 256.0); // the stamp
                    break;
                }
            }
        }
        assertTrue(first >= 0, "no music in " + s.limit() + " samples");
        assertTrue(first >= before && first <= after, "music first in buffer " + first + "; playMusic ran from "
                + before + " to " + after + " buffers");
    }

    @org.junit.jupiter.api.Test
    void musicFadesInFromAPosition() throws IOException {
        // SDL_mixer fades by the clock, so no byte comparison: a 0.4 s sine started at 0.1 s
        // with a 150 ms fade (at about the device's real rate) is about 0.3 s long and rises from
        // quiet to loud.
        Path out = tmp.resolve("fade.raw");
        Map<String, String> env = disk(out);
        env.put("SDL_DISKAUDIODELAY", "10");
        ChildJvm.Result r = ChildJvm.run(Script.class.getName(), env, 120,
                commands("music m $tone.ogg; fadeinmusic m 0 150 0.1").toArray(new String[0]));
        assertEquals(0, r.exitCode, r.toString());
        java.nio.ShortBuffer s = java.nio.ByteBuffer.wrap(Wav.stripSilentBuffers(Files.readAllBytes(out), BUFFER))
                .order(java.nio.ByteOrder.nativeOrder()).asShortBuffer();
        int frames = s.limit() / 2;
        assertTrue(Math.abs(frames - 0.3 * 44100) < 2 * BUFFER, frames + " frames");
        int perBuffer = BUFFER / 4;
        int firstPeak = 0;
        int lastPeak = 0;
        for (int f = 0; f < frames; f++) {
            int v = Math.abs(s.get(2 * f));
            if (f < perBuffer) {
                firstPeak = Math.max(firstPeak, v);
            }
            if (f >= frames - 3 * perBuffer && f < frames - perBuffer) {
                lastPeak = Math.max(lastPeak, v);
            }
        }
        assertTrue(firstPeak < lastPeak / 3, "first buffer's peak " + firstPeak + ", late peak " + lastPeak);
        assertTrue(lastPeak > 10000, "late peak " + lastPeak);
    }

    /** Child: plays music on a running device, printing the buffer counts around playMusic. */
    public static final class MusicStart {
        public static void main(String[] a) throws Exception {
            try (AudioDevice d = AudioDevice.open(44100, SDLAudioSpec.AUDIO_S16SYS, 2, 512, 2);
                    Music m = d.loadMusic(a[0])) {
                // The stamp: the buffers mixed before this one, in two samples of 7 bits each
                // times 256 (music's first frame, a sine starting at 0, moves each by less
                // than 128).
                d.setSynth(buf -> {
                    long b = Math.min(d.buffersMixed() - 1, 16383);
                    short hi = (short) ((b >> 7) * 256);
                    short lo = (short) ((b & 127) * 256);
                    buf[0] = (byte) hi;
                    buf[1] = (byte) (hi >> 8);
                    buf[2] = (byte) lo;
                    buf[3] = (byte) (lo >> 8);
                });
                while (d.buffersMixed() < 20) {
                    Thread.sleep(1);
                }
                long before = d.buffersMixed();
                d.playMusic(m, 0);
                long after = d.buffersMixed();
                System.out.println("returned " + before + " " + after);
                while (d.isMusicPlaying()) {
                    Thread.sleep(5);
                }
            }
            System.out.println("done");
        }
    }

    /** Child: the same commands through the face, then plays until nothing plays. */
    public static final class Script {
        public static void main(String[] a) throws Exception {
            AudioDevice d = AudioDevice.open(44100, SDLAudioSpec.AUDIO_S16SYS, 2, 512, 8);
            d.pause();
            Map<String, Sound> sounds = new HashMap<>();
            Map<String, Music> musics = new HashMap<>();
            for (String line : a) {
                String[] w = line.split(" ");
                switch (w[0]) {
                    case "load":
                        sounds.put(w[1], d.load(w[2]));
                        break;
                    case "music":
                        musics.put(w[1], d.loadMusic(w[2]));
                        break;
                    case "play": {
                        int ch = Integer.parseInt(w[2]);
                        Sound s = sounds.get(w[1]);
                        if (ch < 0) {
                            d.play(s, Integer.parseInt(w[3]), Integer.parseInt(w[4])).getAsInt();
                        } else {
                            d.play(ch, s, Integer.parseInt(w[3]), Integer.parseInt(w[4]));
                        }
                        break;
                    }
                    case "volume":
                        d.setVolume(Integer.parseInt(w[1]), Integer.parseInt(w[2]));
                        break;
                    case "pan":
                        d.setPanning(Integer.parseInt(w[1]), Integer.parseInt(w[2]), Integer.parseInt(w[3]));
                        break;
                    case "position":
                        d.setPosition(Integer.parseInt(w[1]), Integer.parseInt(w[2]), Integer.parseInt(w[3]));
                        break;
                    case "distance":
                        d.setDistance(Integer.parseInt(w[1]), Integer.parseInt(w[2]));
                        break;
                    case "reverse":
                        d.setReverseStereo(Integer.parseInt(w[1]), w[2].equals("1"));
                        break;
                    case "reserve":
                        d.reserveChannels(Integer.parseInt(w[1]));
                        break;
                    case "group":
                        d.group(Integer.parseInt(w[1]), Integer.parseInt(w[2]), Integer.parseInt(w[3]));
                        break;
                    case "groupplay":
                        d.playInGroup(Integer.parseInt(w[1]), false, sounds.get(w[2]), Integer.parseInt(w[3]),
                                Integer.parseInt(w[4])).getAsInt();
                        break;
                    case "playmusic":
                        d.setMusicVolume(Integer.parseInt(w[3]));
                        d.playMusic(musics.get(w[1]), Integer.parseInt(w[2]), 0, Double.parseDouble(w[4]));
                        break;
                    case "fadeinmusic":
                        d.playMusic(musics.get(w[1]), Integer.parseInt(w[2]), Integer.parseInt(w[3]),
                                Double.parseDouble(w[4]));
                        break;
                    default:
                        throw new IllegalArgumentException(w[0]);
                }
            }
            d.resume();
            long deadline = System.nanoTime() + 60_000_000_000L;
            while (MixerDiskTest.Player.busy(d)) {
                if (System.nanoTime() > deadline) {
                    throw new IllegalStateException("still playing");
                }
                Thread.sleep(2);
            }
            for (Music m : musics.values()) {
                m.close();
            }
            d.close();
            for (Sound s : sounds.values()) {
                s.close();
            }
            System.out.println("done");
        }
    }
}
