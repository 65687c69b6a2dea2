package zuvi.fuzz;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import zuvi.testing.ChildJvm;
import zuvi.testing.TestLib;

/**
 * Truncated, padded and mutated files of every format, fed to each loader and opener that reads it
 * (the fixed natives and the face: images, fonts of both kinds, WAV, music, movies), in a VM of
 * their own. Images whose header claims a huge picture are ImagePaddingTest's.
 */
class MalformedFilesTest {
    /** Mutations per source file; ZUVI_MALFORMED_FLIPS sets more for a long run. */
    private static final int FLIPS = Integer.parseInt(System.getenv().getOrDefault("ZUVI_MALFORMED_FLIPS", "60"));

    private static void run(Path dir, String... cmd) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(cmd).directory(dir.toFile()).redirectErrorStream(true)
                .redirectOutput(ProcessBuilder.Redirect.DISCARD).start();
        assertTrue(p.waitFor(120, TimeUnit.SECONDS), String.join(" ", cmd));
        assertEquals(0, p.exitValue(), String.join(" ", cmd));
    }

    /** Well-formed source files of the format, made by outside tools or taken from the project. */
    private static List<Path> sources(String loader, Path work) throws IOException, InterruptedException {
        List<Path> out = new ArrayList<>();
        switch (loader) {
            case "bmp":
                run(work, "convert", "-size", "37x21", "gradient:red-blue", "BMP3:rgb24.bmp");
                run(work, "convert", "-size", "16x9", "xc:green", "-colors", "16", "-type", "Palette", "BMP3:pal.bmp");
                out.add(work.resolve("rgb24.bmp"));
                out.add(work.resolve("pal.bmp"));
                Path sail = TestLib.fixture("video/sail.bmp");
                if (Files.exists(sail)) {
                    out.add(sail);
                }
                break;
            case "image":
                run(work, "convert", "-size", "33x17", "gradient:yellow-black", "rgb.png");
                run(work, "convert", "-size", "20x20", "xc:none", "-fill", "red", "-draw", "circle 10,10 5,5", "rgba.png");
                run(work, "convert", "-size", "24x24", "gradient:white-blue", "-quality", "80", "pic.jpg");
                out.add(work.resolve("rgb.png"));
                out.add(work.resolve("rgba.png"));
                out.add(work.resolve("pic.jpg"));
                break;
            case "wav":
                run(work, "sox", "-n", "-r", "11025", "-b", "8", "-c", "1", "u8.wav", "synth", "0.1", "sine", "440");
                run(work, "sox", "-n", "-r", "44100", "-b", "16", "-c", "2", "s16.wav", "synth", "0.1", "sine", "300");
                out.add(work.resolve("u8.wav"));
                out.add(work.resolve("s16.wav"));
                Path adpcm = TestLib.fixture("audio/adpcm.wav");
                if (Files.exists(adpcm)) {
                    out.add(adpcm);
                }
                break;
            case "mpeg":
                run(work, "ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25",
                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "1",
                        "-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg", "-packetsize", "2048",
                        "-muxrate", "2000000", "av.mpg");
                out.add(work.resolve("av.mpg"));
                break;
            case "fontload":
            case "font": {
                Path fonts = TestLib.source().resolve("assets").resolve("fonts");
                if (Files.isDirectory(fonts)) {
                    try (Stream<Path> s = Files.list(fonts)) {
                        s.filter(p -> p.toString().matches(".*\\.(bmp|png)$")).sorted().limit(2).forEach(out::add);
                    }
                }
                break;
            }
            case "ttf":
                out.add(TestLib.fixture("fonts/DejaVuSans.ttf"));
                break;
            case "music":
                run(work, "ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                        "-t", "0.3", "-c:a", "libvorbis", "tone.ogg");
                out.add(work.resolve("tone.ogg"));
                out.add(TestLib.fixture("audio/tone44k.mp2"));
                out.add(TestLib.fixture("mpeg/audio.mpg"));
                break;
            case "movie":
                out.add(TestLib.fixture("mpeg/av.mpg"));
                out.add(TestLib.fixture("mpeg/green.m1v"));
                out.add(TestLib.fixture("mpeg/tone.mp2"));
                break;
            default:
                break;
        }
        return out;
    }

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"bmp", "image", "wav", "mpeg", "font", "fontload", "ttf", "music", "movie"})
    void everyMalformedFileGivesAFailureAndNoCrash(String loader, @TempDir Path tmp) throws Exception {
        assumeTrue(MalformedFiles.available(loader), "no " + loader + " loader in this build");
        Path work = Files.createDirectories(tmp.resolve("src"));
        Path cases = Files.createDirectories(tmp.resolve("cases"));
        int written = 0;
        long seed = 17;
        for (Path src : sources(loader, work)) {
            written += MalformedFiles.mutate(src, cases, seed++, FLIPS);
        }
        assumeTrue(written > 0, "no source files for " + loader);
        ChildJvm.Result r = ChildJvm.run(MalformedFiles.class.getName(),
                Map.of("SDL_VIDEODRIVER", "dummy", "SDL_AUDIODRIVER", "dummy"), 3000, loader, cases.toString());
        String last = r.stderr.lines().filter(l -> l.startsWith("file ")).reduce("", (a, b) -> b);
        assertTrue(r.stderr.contains("tried " + written), "crashed at " + last + ": exit " + r.exitCode + "\n"
                + r.stderr.substring(Math.max(0, r.stderr.length() - 3000)));
        assertEquals(0, r.exitCode, r.toString());
        assertFalse(r.hasJniWarning(), "JNI warning");
        System.out.println(loader + ": " + written + " malformed files tried");
    }
}
