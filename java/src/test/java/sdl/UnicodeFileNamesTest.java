package sdl;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.audio.AudioSpec;
import sdl.audio.Sound;
import sdl.core.Main;
import sdl.ext.sdlimage.SDLImage;
import sdl.ext.sfont.Font;
import sdl.ext.ttf.TrueTypeFont;
import sdl.mpeg.MpegPlayer;
import sdl.video.SDLSurface;
import sdl.video.Video;
import zuvi.testing.Masks;
import zuvi.testing.TestLib;
import zuvi.testing.WithSdl;

/**
 * File names reach C as the UTF-8 bytes Java's own file calls use, characters outside the Basic
 * Multilingual Plane included (the VM's modified UTF-8 writes those as two 3-byte surrogates, a name
 * of another file): files Java made open, and files the library writes are where Java looks.
 */
@WithSdl(Main.SDL_INIT_VIDEO)
class UnicodeFileNamesTest {
    @TempDir
    Path tmp;

    /** Names with a character of the BMP, one outside it (an emoji), and both with a space. */
    static final List<String> NAMES = List.of("caf\u00e9", "shot\uD83D\uDE00", "\uD83C\uDFB5 \u00e9 \uD83D\uDE00");

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"SDLSurface.fromBitmap", "SDLImage.load", "TrueTypeFont.open", "Font.load",
        "Sound.load", "MpegPlayer.open", "SDLSurface.savePNG", "SDLSurface.saveBMP"})
    void everyOpenerAndSaveUsesTheNameJavaUses(String operation) throws Exception {
        for (String stem : NAMES) {
            Path file = tmp.resolve(stem + switch (operation) {
                case "SDLSurface.fromBitmap", "SDLSurface.saveBMP" -> ".bmp";
                case "TrueTypeFont.open" -> ".ttf";
                case "Font.load" -> ".font.bmp";
                case "Sound.load" -> ".wav";
                case "MpegPlayer.open" -> ".mpg";
                default -> ".png";
            });
            String name = file.toString();
            switch (operation) {
                case "SDLSurface.fromBitmap" -> {
                    Files.copy(TestLib.fixture("video/sample.bmp"), file);
                    try (SDLSurface s = SDLSurface.fromBitmap(name)) {
                        assertTrue(s.width() > 0);
                    }
                }
                case "SDLImage.load" -> {
                    Files.copy(TestLib.fixture("video/rgb4x3.png"), file);
                    try (SDLSurface s = SDLImage.load(name)) {
                        assertEquals(4, s.width());
                    }
                }
                case "TrueTypeFont.open" -> {
                    Files.copy(TestLib.fixture("fonts/DejaVuSans.ttf"), file);
                    try (TrueTypeFont f = TrueTypeFont.open(name, 12)) {
                        assertTrue(f.height() > 0);
                    }
                }
                case "Font.load" -> {
                    Files.copy(TestLib.source().resolve("assets/fonts/mono14.bmp"), file);
                    try (Font f = Font.load(name)) {
                        assertTrue(f.height() > 0);
                    }
                }
                case "Sound.load" -> {
                    Files.copy(TestLib.fixture("audio/stereo16.wav"), file);
                    try (Sound s = Sound.load(name, new AudioSpec(22050, 0x8010, 2, 0, 1024, 4096))) {
                        assertTrue(s.length() > 0);
                    }
                }
                case "MpegPlayer.open" -> {
                    Files.copy(TestLib.fixture("mpeg/video.mpg"), file);
                    try (MpegPlayer p = MpegPlayer.open(name, false)) {
                        assertTrue(p.info().hasVideo());
                    }
                }
                default -> {
                    try (SDLSurface s = Video.createRGBSurface(0, 4, 3, 32, Masks.R, Masks.G, Masks.B, 0)) {
                        if (operation.endsWith("PNG")) {
                            s.savePNG(name);
                        } else {
                            s.saveBMP(name);
                        }
                    }
                    assertTrue(Files.isRegularFile(file), operation + " wrote " + name);
                    try (var files = Files.list(tmp)) {
                        assertEquals(1, files.count(), "one file, under the name Java gave");
                    }
                    try (SDLSurface back = SDLImage.load(name)) {
                        assertEquals(4, back.width());
                    }
                }
            }
            Files.delete(file);
        }
    }

    /**
     * A file's name comes back in a failure's message as Java wrote it, also where C built the reason
     * from the name: a missing file for each opener, and a file that is no movie for the players.
     */
    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"SDLSurface.fromBitmap", "SDLImage.load", "TrueTypeFont.open", "Font.load",
        "Sound.load", "MpegPlayer.open", "MpegPlayer.open of a file that is no movie", "SDLSurface.savePNG"})
    void aFilesNameComesBackInTheFailureAsJavaWroteIt(String operation) throws Exception {
        String name = tmp.resolve("no such dir \uD83D\uDE00").resolve("gone\uD83C\uDFB5.x").toString();
        if (operation.endsWith("no movie")) {
            Path notMovie = tmp.resolve("still \uD83C\uDFB5.mpg");
            Files.copy(TestLib.fixture("video/sample.bmp"), notMovie);
            name = notMovie.toString();
        }
        String file = name;
        Exception e = org.junit.jupiter.api.Assertions.assertThrows(Exception.class, () -> {
            switch (operation) {
                case "SDLSurface.fromBitmap" -> SDLSurface.fromBitmap(file).close();
                case "SDLImage.load" -> SDLImage.load(file).close();
                case "TrueTypeFont.open" -> TrueTypeFont.open(file, 12).close();
                case "Font.load" -> Font.load(file).close();
                case "Sound.load" -> Sound.load(file, new AudioSpec(22050, 0x8010, 2, 0, 1024, 4096)).close();
                case "MpegPlayer.open", "MpegPlayer.open of a file that is no movie" ->
                    MpegPlayer.open(file, false).close();
                default -> {
                    try (SDLSurface s = Video.createRGBSurface(0, 4, 3, 32, Masks.R, Masks.G, Masks.B, 0)) {
                        s.savePNG(file);
                    }
                }
            }
        });
        assertTrue(e instanceof sdl.core.SDLException, e.toString());
        String reason = ((sdl.core.SDLException) e).getSdlError();
        assertTrue(e.getMessage().contains(file), e.getMessage());
        assertTrue(!reason.contains("\uFFFD"), "SDL's reason decodes as UTF-8: " + reason);
        String last = Path.of(file).getFileName().toString();
        String stem = last.substring(0, 4);
        if (reason.contains(stem)) {
            assertTrue(reason.contains(last), "the reason names the file as Java wrote it: " + reason);
        }
    }
}
