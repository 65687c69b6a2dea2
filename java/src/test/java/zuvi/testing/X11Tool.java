package zuvi.testing;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;

/** Looks at the private X server of an *X11Test from outside the program: xprop, xdotool, xwd. */
public final class X11Tool {
    private X11Tool() {}

    /** Runs a command (through sh for pipes) and returns its standard output as UTF-8. */
    public static String run(String... cmd) {
        return new String(runBytes(cmd), StandardCharsets.UTF_8);
    }

    public static byte[] runBytes(String... cmd) {
        try {
            Process p = new ProcessBuilder(cmd).redirectError(ProcessBuilder.Redirect.DISCARD).start();
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            try (InputStream in = p.getInputStream()) {
                in.transferTo(out);
            }
            if (!p.waitFor(60, TimeUnit.SECONDS)) {
                p.destroyForcibly();
                throw new IllegalStateException("timed out: " + String.join(" ", cmd));
            }
            return out.toByteArray();
        } catch (IOException | InterruptedException e) {
            throw new IllegalStateException(e);
        }
    }

    /** The id of the first window whose name matches the regular expression, polled up to 20 s. */
    public static String windowNamed(String regex) {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(20);
        while (true) {
            String ids = run("xdotool", "search", "--name", regex).trim();
            if (!ids.isEmpty()) {
                return ids.split("\\s+")[0];
            }
            if (System.nanoTime() > deadline) {
                throw new IllegalStateException("no window named " + regex);
            }
            sleep(100);
        }
    }

    /** xprop's lines for the properties of a window. */
    public static String xprop(String window, String... props) {
        String[] cmd = new String[3 + props.length];
        cmd[0] = "xprop";
        cmd[1] = "-id";
        cmd[2] = window;
        System.arraycopy(props, 0, cmd, 3, props.length);
        return run(cmd);
    }

    /** The pointer's position on the screen, {x, y}. */
    public static int[] pointer() {
        String s = run("xdotool", "getmouselocation", "--shell");
        int x = Integer.MIN_VALUE;
        int y = Integer.MIN_VALUE;
        for (String line : s.split("\n")) {
            if (line.startsWith("X=")) {
                x = Integer.parseInt(line.substring(2).trim());
            } else if (line.startsWith("Y=")) {
                y = Integer.parseInt(line.substring(2).trim());
            }
        }
        return new int[] {x, y};
    }

    /** A window's position on the screen, {x, y}. */
    public static int[] position(String window) {
        String s = run("xdotool", "getwindowgeometry", "--shell", window);
        int x = 0;
        int y = 0;
        for (String line : s.split("\n")) {
            if (line.startsWith("X=")) {
                x = Integer.parseInt(line.substring(2).trim());
            } else if (line.startsWith("Y=")) {
                y = Integer.parseInt(line.substring(2).trim());
            }
        }
        return new int[] {x, y};
    }

    /** A screenshot of the whole display. */
    public static BufferedImage screenshot() {
        byte[] png = runBytes("sh", "-c", "xwd -root -display \"$DISPLAY\" | convert xwd:- png:-");
        try {
            BufferedImage img = ImageIO.read(new ByteArrayInputStream(png));
            if (img == null) {
                throw new IllegalStateException("no screenshot (" + png.length + " bytes)");
            }
            return img;
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
    }

    /**
     * SDLInit(SDL_INIT_VIDEO) on the test's X server. A loaded machine can make the server slow to
     * take a client (SDL then reports "Couldn't open X11 display"), so this tries for up to 20 s.
     */
    public static void startVideo() {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(20);
        while (sdl.core.Main.SDLInit(sdl.core.Main.SDL_INIT_VIDEO) != 0) {
            if (System.nanoTime() > deadline) {
                throw new IllegalStateException("SDL video did not start on " + System.getenv("DISPLAY"));
            }
            sleep(200);
        }
    }

    public static void sleep(long ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
