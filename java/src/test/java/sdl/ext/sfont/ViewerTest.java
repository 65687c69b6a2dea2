package sdl.ext.sfont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import zuvi.testing.TestLib;

/** The font viewer program on SDL's dummy video driver: the paths that end without user input. */
class ViewerTest {
    @TempDir
    Path dir;

    record Run(int status, String out, String err) {}

    static Run viewer(Path cwd, String... args) throws IOException, InterruptedException {
        List<String> cmd = new java.util.ArrayList<>();
        cmd.add(TestLib.build().resolve("ZEdovOvevaz").toString());
        cmd.addAll(List.of(args));
        ProcessBuilder pb = new ProcessBuilder(cmd).directory(cwd.toFile());
        pb.environment().put("SDL_VIDEODRIVER", "dummy");
        Process p = pb.start();
        p.getOutputStream().close();
        // A run that waits for an event would wait for ever on the dummy driver.
        if (!p.waitFor(60, TimeUnit.SECONDS)) {
            p.destroyForcibly();
            throw new AssertionError("viewer did not end: " + cmd);
        }
        return new Run(p.exitValue(), new String(p.getInputStream().readAllBytes(), StandardCharsets.ISO_8859_1),
                new String(p.getErrorStream().readAllBytes(), StandardCharsets.ISO_8859_1));
    }

    @Test
    void withoutArgumentsPrintsUsageAndSucceeds() throws Exception {
        Run r = viewer(dir);
        assertEquals(0, r.status(), r.err());
        assertEquals("SFont Font Viewer\nUsage:\n\nZEdovOvevaz FONTFILE [TEXTTOPRINT] [namepic]\n\n", r.out());
    }

    @ParameterizedTest(name = "font {0}")
    @ValueSource(strings = {"missing.png", "notimage.bmp", "empty.png", "truncated.bmp"})
    void unloadableFontEndsWithStatusOne(String name) throws Exception {
        Files.writeString(dir.resolve("notimage.bmp"), "this is not an image\n");
        Files.write(dir.resolve("empty.png"), new byte[0]);
        byte[] real = Files.readAllBytes(TestLib.source().resolve("assets/fonts/mono14.bmp"));
        Files.write(dir.resolve("truncated.bmp"), java.util.Arrays.copyOf(real, 40));
        for (String second : new String[] {null, "namepic", "some text"}) {
            Run r = second == null ? viewer(dir, name) : viewer(dir, name, second);
            assertEquals(1, r.status(), name + " " + second + ": " + r.err());
            assertEquals("The font has not been loaded!\n", r.out());
        }
        try (var files = Files.list(dir)) {
            assertTrue(files.noneMatch(p -> p.getFileName().toString().endsWith(".bmp")
                    && !p.getFileName().toString().equals("notimage.bmp")
                    && !p.getFileName().toString().equals("truncated.bmp")), "no name picture written");
        }
    }
}
