package sdl.mpeg;

import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;

import java.time.Duration;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import sdl.core.Main;
import zuvi.testing.TestLib;
import zuvi.testing.WithSdl;

/** Seeking a movie that has no display to draw on moves it without drawing (SMPEG drew, and crashed). */
@WithSdl(Main.SDL_INIT_VIDEO)
class MovieSeekTest {
    static final Duration DEADLINE = Duration.ofSeconds(60);

    static String movie(String name) {
        return TestLib.fixture("mpeg/" + name).toAbsolutePath().toString();
    }

    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"video.mpg", "av.mpg", "green.m1v"})
    void aPlayerWithNoDisplaySeeksWithoutDrawing(String name) {
        assertTimeoutPreemptively(DEADLINE, () -> {
            try (MpegPlayer player = MpegPlayer.open(movie(name), false)) {
                player.seek(0);
                player.seek(1024);
                player.pause();
                player.seek(0);
                player.stop();
                player.seek(2048);
            }
        });
    }
}
