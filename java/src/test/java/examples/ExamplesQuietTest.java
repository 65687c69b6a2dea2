package examples;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import zuvi.testing.TestLib;

/**
 * Every example that runs unattended, run on SDL's dummy video and disk audio drivers: built on the
 * object face alone, each leaves standard output to the library's load banner and nothing else (its
 * own messages go to standard error).
 */
class ExamplesQuietTest {
    /** What the library prints when it loads; nothing of the face follows it. */
    static final String BANNER = "SDL Version used: 1.2.15\n-JNI- JNI_OnLoad \n";

    @TempDir
    Path tmp;

    /** Replaces {fixtures}, {assets} and {tmp} in an argument. */
    String arg(String a) {
        return a.replace("{fixtures}", TestLib.source().resolve("tests/fixtures").toString())
                .replace("{assets}", TestLib.source().resolve("assets").toString())
                .replace("{tmp}", tmp.toString());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "Hello|",
        "HelloWindow|1",
        "Draw|{tmp}/draw.bmp",
        "Text|{assets}/fonts --save {tmp}/text.bmp",
        "Sound|{fixtures}/audio/mono8.wav",
        "Movie|{fixtures}/mpeg/av.mpg --seconds 1",
        "Shapes|--font {fixtures}/fonts/DejaVuSans.ttf --frames 5 --shot {tmp}/shapes.png",
    })
    void exampleLeavesStandardOutputToTheBanner(String example, String args) throws Exception {
        List<String> argv = new ArrayList<>();
        if (args != null) {
            for (String a : args.split(" ")) {
                argv.add(arg(a));
            }
        }
        String[] r = ShowcaseTest.run("examples." + example, Map.of("SDL_VIDEODRIVER", "dummy",
                "SDL_AUDIODRIVER", "disk", "SDL_DISKAUDIOFILE", tmp.resolve("audio.raw").toString(),
                "SDL_DISKAUDIODELAY", "5"), argv);
        assertEquals("0", r[0], r[2]);
        assertEquals(BANNER, r[1], "standard output of " + example + "; its standard error:\n" + r[2]);
    }
}
