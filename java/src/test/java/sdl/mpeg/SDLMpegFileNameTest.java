package sdl.mpeg;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import zuvi.testing.NativeOutput;
import zuvi.testing.TestLib;

/** File names that look like printf formats reach the player as plain names. */
class SDLMpegFileNameTest {
    @ParameterizedTest
    @ValueSource(strings = {"%s%n%x.mpg", "100%.mpg", "%%d"})
    void aMissingFileWithPercentSignsIsReportedNotFormatted(String base, @TempDir Path dir) {
        String file = dir.resolve(base).toString();
        int record = new SDLMpegInfo().save(0);
        NativeOutput.Captured<Integer> c = NativeOutput.call(() -> SDLMpeg.SMPEGNew(file, record, 0));
        SDLMpegInfo.free(record);
        assertEquals(0, c.value);
        assertEquals("--JNI-- SDLMpeg:New Inside \n"
                + "--JNI-- SDLMpeg:New Avant le lancement infoHandle: " + record + " file: " + file + " \n"
                + "--JNI-- SDLMpeg:New Apres le lancement \n"
                + "--JNI-- SDLMpeg:New fileName: " + file + " Error: Couldn't open " + file + "\n", c.text());
    }

    @ParameterizedTest
    @ValueSource(strings = {"a%s%n%x.mpg"})
    void aPlayableFileWithPercentSignsPlays(String base, @TempDir Path dir) throws Exception {
        Path file = dir.resolve(base);
        Files.copy(TestLib.fixture("mpeg/video.mpg"), file);
        int record = new SDLMpegInfo().save(0);
        int player = NativeOutput.call(() -> SDLMpeg.SMPEGNew(file.toString(), record, 0)).value;
        assertNotEquals(0, player);
        NativeOutput.capture(() -> SDLMpeg.SMPEGDelete(player));
        SDLMpegInfo.free(record);
    }
}
