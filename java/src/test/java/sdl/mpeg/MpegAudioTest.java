package sdl.mpeg;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.ShortBuffer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import sdl.core.Main;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/** Players with the audio flag, each in a child VM since they open SDL's one audio device. */
class MpegAudioTest {
    /** Generous: a loaded machine starts VMs slowly. */
    static final int CHILD_SECONDS = 300;

    @TempDir
    Path tmp;

    private static Map<String, String> parse(ChildJvm.Result r) {
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), r.toString());
        Map<String, String> out = new HashMap<>();
        for (String line : r.stdout.split("\n")) {
            int eq = line.indexOf('=');
            if (eq > 0 && !line.startsWith("--JNI--")) {
                // key=value, then details for failure messages
                String[] v = line.substring(eq + 1).split(" ", 2);
                out.put(line.substring(0, eq), v[0]);
                if (v.length > 1) {
                    out.put(line.substring(0, eq) + ".detail", v[1]);
                }
            }
        }
        return out;
    }

    @Test
    void statusFollowsPlaybackToTheEndAndInfoShowsProgress() {
        Map<String, String> out = parse(ChildJvm.run(PlayToEnd.class.getName(), Map.of("SDL_AUDIODRIVER", "dummy"), CHILD_SECONDS));
        assertEquals("0", out.get("before"), "stopped before play");
        assertEquals("1", out.get("playing"));
        assertEquals("true", out.get("progress"), out.toString());
        assertEquals("0", out.get("after"), "stopped at the end");
        assertEquals("true", out.get("endReached"), out.toString());
        assertEquals("true", out.get("threadsGone"), out.toString());
    }

    @Test
    void stopHoldsThePositionAndRewindPlaysFromTheStartAgain() {
        Map<String, String> out = parse(ChildJvm.run(StopRewind.class.getName(), Map.of("SDL_AUDIODRIVER", "dummy"), CHILD_SECONDS));
        assertEquals("0", out.get("stopped"));
        assertEquals("true", out.get("positionHeld"), out.toString());
        assertEquals("true", out.get("rewound"), out.toString());
        assertEquals("0", out.get("afterSecondRun"));
    }

    @Test
    void theSoundReachesSdlsAudioDevice() throws IOException {
        Path wav = tmp.resolve("out.raw");
        Map<String, String> env = new HashMap<>();
        env.put("SDL_AUDIODRIVER", "disk");
        env.put("SDL_DISKAUDIOFILE", wav.toString());
        Map<String, String> out = parse(ChildJvm.run(PlayToEnd.class.getName(), env, CHILD_SECONDS));
        assertEquals("0", out.get("after"));
        // The player opens the device in the stream's format (these drivers give exactly what is
        // asked): signed 16-bit samples; a 440 Hz sine crosses zero 880 times a second.
        assertEquals("MPEG-1 Layer 2 64kbit/s 44100Hz mono", out.get("audio") + " " + out.get("audio.detail"));
        int rate = 44100;
        int channels = 1;
        ShortBuffer s = ByteBuffer.wrap(Files.readAllBytes(wav)).order(ByteOrder.nativeOrder()).asShortBuffer();
        int first = -1;
        int last = -1;
        for (int i = 0; i < s.limit(); i += channels) {
            if (Math.abs(s.get(i)) > 1000) {
                if (first < 0) {
                    first = i;
                }
                last = i;
            }
        }
        assertTrue(first >= 0, "no sound was written");
        int crossings = 0;
        for (int i = first + channels; i <= last; i += channels) {
            if ((s.get(i - channels) < 0) != (s.get(i) < 0)) {
                crossings++;
            }
        }
        double seconds = (double) (last - first) / channels / rate;
        assertEquals(1.0, seconds, 0.15, "the whole second of sound");
        assertEquals(440.0, crossings / 2.0 / seconds, 10.0, "the sine's frequency");
    }

    @Test
    void skipJumpsAheadBySeconds() {
        Map<String, String> full = parse(ChildJvm.run(SkipAhead.class.getName(), Map.of("SDL_AUDIODRIVER", "dummy"), CHILD_SECONDS, "0"));
        Map<String, String> skipped = parse(ChildJvm.run(SkipAhead.class.getName(), Map.of("SDL_AUDIODRIVER", "dummy"), CHILD_SECONDS, "1"));
        int all = Integer.parseInt(full.get("audioFrames"));
        int after = Integer.parseInt(skipped.get("audioFrames"));
        // 2 s of MPEG audio at 44100 Hz is about 76 frames of 1152 samples.
        assertTrue(all > 70, "the whole file plays without a skip: " + all);
        assertTrue(after < all - 10, "a skip of 1 s leaves out part of the sound: " + after + " of " + all);
    }

    static String fixture(String name) {
        return TestLib.fixture("mpeg/" + name).toAbsolutePath().toString();
    }

    static SDLMpegInfo info(int player) {
        SDLMpegInfo info = new SDLMpegInfo();
        int record = info.save(0);
        SDLMpeg.SMPEGGetInfo(player, record);
        info.loadData(record);
        SDLMpegInfo.free(record);
        return info;
    }

    static boolean waitFor(java.util.function.BooleanSupplier done) throws InterruptedException {
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (!done.getAsBoolean()) {
            if (System.nanoTime() > deadline) {
                return false;
            }
            Thread.sleep(10);
        }
        return true;
    }

    /** Child: plays audio.mpg with sound to its end. */
    public static final class PlayToEnd {
        public static void main(String[] args) throws Exception {
            Main.SDLInit(Main.SDL_INIT_AUDIO);
            java.util.Set<String> before = SDLMpegTest.threads();
            SDLMpegInfo info = new SDLMpegInfo();
            int record = info.save(0);
            int player = SDLMpeg.SMPEGNew(fixture("audio.mpg"), record, 1);
            info.loadData(record);
            SDLMpegInfo.free(record);
            System.out.println("audio=" + info.m_AudioString);
            System.out.println("before=" + SDLMpeg.SMPEGStatus(player));
            SDLMpeg.SMPEGPlay(player);
            System.out.println("playing=" + SDLMpeg.SMPEGStatus(player));
            waitFor(() -> info(player).m_AudioCurrentFrame > 5);
            int a = info(player).m_AudioCurrentFrame;
            waitFor(() -> info(player).m_AudioCurrentFrame > a + 5 || SDLMpeg.SMPEGStatus(player) != 1);
            System.out.println("progress=" + (info(player).m_AudioCurrentFrame > a));
            boolean ended = waitFor(() -> SDLMpeg.SMPEGStatus(player) != SDLMpeg.SMPEG_PLAYING);
            System.out.println("after=" + SDLMpeg.SMPEGStatus(player));
            SDLMpegInfo end = info(player);
            System.out.println("endReached=" + (ended && end.currentOffset() == end.totalSize()) + " " + end);
            SDLMpeg.SMPEGDelete(player);
            boolean gone = waitFor(() -> {
                try {
                    java.util.Set<String> now = SDLMpegTest.threads();
                    now.removeAll(before);
                    return now.isEmpty();
                } catch (IOException e) {
                    return false;
                }
            });
            System.out.println("threadsGone=" + gone);
            Main.SDLQuit();
        }
    }

    /** Child: skips the given seconds of av.mpg, then plays it with sound to the end. */
    public static final class SkipAhead {
        public static void main(String[] args) throws Exception {
            Main.SDLInit(Main.SDL_INIT_AUDIO);
            try (MpegPlayer movie = MpegPlayer.open(fixture("av.mpg"), true)) {
                movie.skip(Integer.parseInt(args[0]));
                movie.play();
                waitFor(() -> !movie.isPlaying());
                System.out.println("audioFrames=" + movie.currentInfo().m_AudioCurrentFrame);
            }
            Main.SDLQuit();
        }
    }

    /** Child: stops av.mpg midway, checks the position holds, rewinds and plays it again. */
    public static final class StopRewind {
        public static void main(String[] args) throws Exception {
            Main.SDLInit(Main.SDL_INIT_AUDIO);
            try (MpegPlayer movie = MpegPlayer.open(fixture("av.mpg"), true)) {
                movie.play();
                waitFor(() -> movie.currentInfo().m_AudioCurrentFrame > 10);
                movie.stop();
                System.out.println("stopped=" + movie.status());
                int at = movie.currentInfo().m_AudioCurrentFrame;
                Thread.sleep(300);
                int later = movie.currentInfo().m_AudioCurrentFrame;
                System.out.println("positionHeld=" + (at == later && at > 10) + " " + at + " " + later);
                movie.rewind();
                movie.play();
                waitFor(() -> movie.currentInfo().m_AudioCurrentFrame > 0);
                int restart = movie.currentInfo().m_AudioCurrentFrame;
                System.out.println("rewound=" + (restart < at) + " " + restart + " " + at);
                waitFor(() -> !movie.isPlaying());
                System.out.println("afterSecondRun=" + movie.status());
            }
            Main.SDLQuit();
        }
    }
}
