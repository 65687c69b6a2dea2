package sdl.ext.sfont;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import sdl.core.Main;
import sdl.video.SDLSurface;
import sdl.video.Video;
import sdl.window.SDLWindow;
import zuvi.testing.NativeOutput;
import zuvi.testing.TestLib;

/** The line input in a real window on a private Xvfb, typed into with xdotool. */
class SFontInputX11Test {
    private static final String CAPTION = "zuvi-sfont-input";
    private static int screen;
    private static int font;

    @BeforeAll
    static void openWindow() throws Exception {
        assertEquals(0, Main.SDLInit(Main.SDL_INIT_VIDEO));
        screen = NativeOutput.call(() -> Video.SDLSetVideoMode(320, 80, 0, SDLSurface.SDL_SWSURFACE)).value;
        SDLWindow.SDLWMSetCaption(CAPTION, CAPTION);
        font = SDLSurface.loadFromBitmap(TestLib.source().resolve("assets/fonts/sans24.bmp").toString());
        SFont.initFont(font);
        String window = run("xdotool", "search", "--sync", "--name", CAPTION).trim().split("\n")[0];
        // Bare Xvfb has no window manager: keys go to the window under the pointer.
        run("xdotool", "mousemove", "--window", window, "160", "40");
    }

    @AfterAll
    static void quit() {
        SDLSurface.freeSurface(font);
        Main.SDLQuit();
    }

    private static String run(String... cmd) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(cmd).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes());
        if (!p.waitFor(60, TimeUnit.SECONDS) || p.exitValue() != 0) {
            fail(String.join(" ", cmd) + ": " + out);
        }
        return out;
    }

    private static BufferedImage screenshot() throws Exception {
        Process p = new ProcessBuilder("sh", "-c", "xwd -root -display \"$DISPLAY\" | convert xwd:- png:-").start();
        byte[] png = p.getInputStream().readAllBytes();
        p.waitFor(60, TimeUnit.SECONDS);
        return ImageIO.read(new ByteArrayInputStream(png));
    }

    @Test
    void realTypingEditsTheLineUntilReturn() throws Exception {
        SFont input = new SFont();
        CompletableFuture<String> line = CompletableFuture.supplyAsync(
                () -> NativeOutput.call(() -> input.readLine(screen, 10, 20, 300, "ok ")).value);
        run("xdotool", "type", "--delay", "30", "hello");
        run("xdotool", "key", "--delay", "30", "BackSpace", "Escape", "Tab", "Left", "p");
        assertFalse(line.isDone(), "the input ends only on Return");
        // The line is on screen before Return.
        long end = System.nanoTime() + 20_000_000_000L;
        int lit;
        do {
            lit = 0;
            BufferedImage shot = screenshot();
            for (int y = 20; y < 48; y++) {
                for (int x = 10; x < 10 + SFont.TextWidth("ok hellp"); x++) {
                    lit += (shot.getRGB(x, y) & 0xffffff) != 0 ? 1 : 0;
                }
            }
        } while (lit < 50 && System.nanoTime() < end);
        assertTrue(lit >= 50, "typed text shown");
        run("xdotool", "key", "Return");
        assertEquals("ok hellp", line.get(30, TimeUnit.SECONDS));
    }
}
