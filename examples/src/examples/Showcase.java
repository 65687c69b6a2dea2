package examples;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import sdl.audio.SDLAudio;
import sdl.audio.SDLAudioSpec;
import sdl.audio.Sound;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.event.EventBuffer;
import sdl.event.SDLEvent;
import sdl.event.SDLKey;
import sdl.event.SDLKeyboard;
import sdl.event.SDLKeyboardEvent;
import sdl.event.SDLMouse;
import sdl.event.SDLMouseButtonEvent;
import sdl.ext.sdlimage.SDLImage;
import sdl.ext.sfont.SFont;
import sdl.mpeg.MpegPlayer;
import sdl.video.SDLSurface;
import sdl.video.Video;
import sdl.window.SDLWindow;

/**
 * Zuvi's showcase: a 640 x 480 window with a background image, bouncing colour-keyed sprites,
 * bitmap-font text with the frame rate, keyboard and mouse control, a sound mixed through the audio
 * callback, the line input, and an MPEG movie when one is given.
 *
 * <p>Keys: arrows move the yellow face, Space (or a click) plays a sound and a click also adds a
 * sprite where it was, + and - add and remove sprites, Return types a line, M starts or pauses the
 * movie, Escape quits.
 *
 * <p>usage: Showcase [--assets DIR] [--movie FILE.mpg] [--frames N] [--seconds S]
 * [--screenshot FILE.bmp|FILE.png]
 *
 * <p>The showcase's own messages go to standard error; standard output carries the library's
 * trace lines.
 */
public final class Showcase extends SDLAudio {
    static final int WIDTH = 640;
    static final int HEIGHT = 480;
    static final int SPRITE = 32;
    static final int MOVIE_W = 160;
    static final int MOVIE_H = 120;

    /** Exit status when SDL's video could not start (the caller may try again). */
    static final int NO_VIDEO = 3;

    // ---- sound, mixed on SDL's audio thread ----------------------------------
    private volatile Sound blip;
    private volatile int blipPosition = Integer.MAX_VALUE;

    @Override
    public void audioCallBack(int stream, int len) {
        Sound s = blip;
        int pos = blipPosition;
        if (s == null || pos >= s.length()) {
            return;
        }
        s.mixInto(stream, pos, len, SDL_MIX_MAXVOLUME);
        blipPosition = pos + len;
    }

    private int blipsPlayed;

    void playBlip() {
        if (blip == null) {
            return;
        }
        // The callback reads the position under the audio lock; restarting takes it too.
        SDLAudio.withLock(() -> blipPosition = 0);
        blipsPlayed++;
    }

    // ---- scene -----------------------------------------------------------------
    static final class Sprite {
        int x;
        int y;
        int dx;
        int dy;

        Sprite(int x, int y, int dx, int dy) {
            this.x = x;
            this.y = y;
            this.dx = dx;
            this.dy = dy;
        }

        void step() {
            x += dx;
            y += dy;
            if (x < 0 || x > WIDTH - SPRITE) {
                dx = -dx;
                x = Math.max(0, Math.min(WIDTH - SPRITE, x));
            }
            if (y < 40 || y > HEIGHT - SPRITE - 30) {
                dy = -dy;
                y = Math.max(40, Math.min(HEIGHT - SPRITE - 30, y));
            }
        }
    }

    private final List<Sprite> sprites = new ArrayList<>();
    private int playerX = WIDTH / 2 - SPRITE / 2;
    private int playerY = HEIGHT - SPRITE - 40;
    private String typed = "";
    private String status = "";

    Sprite randomSprite(int x, int y) {
        int dx = 1 + Main.Rand() % 4;
        int dy = 1 + Main.Rand() % 3;
        return new Sprite(x, y, Main.Rand() % 2 == 0 ? dx : -dx, Main.Rand() % 2 == 0 ? dy : -dy);
    }

    // ---- options -----------------------------------------------------------------
    Path assets = Paths.get("assets");
    String movie;
    long frames = -1;
    double seconds = -1;
    String screenshot;

    void parse(String[] args) {
        for (int i = 0; i < args.length; i++) {
            String a = args[i];
            if (i + 1 >= args.length) {
                throw new IllegalArgumentException("option " + a + " needs a value");
            }
            String v = args[++i];
            switch (a) {
                case "--assets":
                    assets = Paths.get(v);
                    break;
                case "--movie":
                    movie = v;
                    break;
                case "--frames":
                    frames = Long.parseLong(v);
                    break;
                case "--seconds":
                    seconds = Double.parseDouble(v);
                    break;
                case "--screenshot":
                    screenshot = v;
                    break;
                default:
                    throw new IllegalArgumentException("unknown option " + a);
            }
        }
        if (!Files.isDirectory(assets.resolve("fonts"))) {
            throw new IllegalArgumentException("no fonts under " + assets.toAbsolutePath() + " (give --assets DIR)");
        }
    }

    String asset(String name) {
        Path p = assets.resolve(name);
        if (!Files.isRegularFile(p)) {
            throw new IllegalArgumentException("missing asset " + p.toAbsolutePath());
        }
        return p.toString();
    }

    /** Loads an image (any format SDL_image reads) in the display's format, for fast blits. */
    static SDLSurface loadImage(String file) {
        try (SDLSurface raw = SDLImage.load(file)) {
            return raw.toDisplayFormat();
        }
    }

    int run() throws InterruptedException {
        if (Main.SDLInit(Main.SDL_INIT_VIDEO | Main.SDL_INIT_TIMER) != 0) {
            System.err.println("Showcase: SDL could not start its video: " + Main.SDLGetError());
            return NO_VIDEO;
        }
        List<AutoCloseable> owned = new ArrayList<>();
        MpegPlayer player = null;
        int desired = 0;
        int obtained = 0;
        boolean audioOpen = false;
        try {
            SDLSurface screen = Video.setVideoMode(WIDTH, HEIGHT, 32, SDLSurface.SDL_SWSURFACE);
            SDLWindow.SDLWMSetCaption("Zuvi showcase", "Zuvi");
            SDLSurface background = loadImage(asset("images/background.png"));
            owned.add(background);
            SDLSurface sprite = loadImage(asset("images/sprite.bmp"));
            owned.add(sprite);
            sprite.setColorKey(SDLSurface.SDL_SRCCOLORKEY | SDLSurface.SDL_RLEACCEL, sprite.mapRGB(255, 0, 255));
            SDLSurface hero = loadImage(asset("images/player.bmp"));
            owned.add(hero);
            hero.setColorKey(SDLSurface.SDL_SRCCOLORKEY | SDLSurface.SDL_RLEACCEL, hero.mapRGB(255, 0, 255));
            SDLSurface titleFont = SDLSurface.fromBitmap(asset("fonts/sans24.bmp"));
            owned.add(titleFont);
            SDLSurface smallFont = SDLSurface.fromBitmap(asset("fonts/mono14.bmp"));
            owned.add(smallFont);
            SDLSurface accentFont = SDLSurface.fromBitmap(asset("fonts/serif18.bmp"));
            owned.add(accentFont);
            int panel = screen.mapRGB(12, 12, 24);
            int crosshair = screen.mapRGB(255, 255, 255);
            int movieFrame = screen.mapRGB(90, 90, 120);

            // Sound: a short blip, converted once to the device's format. A movie with sound
            // needs SDL's one audio device for itself.
            if (movie == null) {
                if (Main.SDLInitSubSystem(Main.SDL_INIT_AUDIO) == 0) {
                    desired = new SDLAudioSpec(22050, SDLAudioSpec.AUDIO_S16SYS, 1, 512).saveSDLAudioSpec(0);
                    obtained = SDLOpenDevice(desired);
                }
                if (obtained != 0 && obtained != -1) {
                    audioOpen = true;
                    blip = Sound.load(asset("sounds/blip.wav"), obtained);
                    SDLAudio.pause(false);
                } else {
                    obtained = 0;
                    status = "no sound: " + Main.SDLGetError();
                }
            }

            // Movie: SMPEG draws into a surface of its own, which is blitted into a corner.
            SDLSurface movieSurface = null;
            if (movie != null) {
                movieSurface = Video.createRGBSurface(SDLSurface.SDL_SWSURFACE, MOVIE_W, MOVIE_H, 32,
                        0x00ff0000, 0x0000ff00, 0x000000ff, 0);
                owned.add(movieSurface);
                player = MpegPlayer.open(movie, true);
                player.setDisplay(movieSurface.handle());
                player.scale(MOVIE_W, MOVIE_H);
                player.play();
            }

            Main.SRand(2026);
            for (int i = 0; i < 12; i++) {
                sprites.add(randomSprite(40 + (i * 47) % (WIDTH - 80), 60 + (i * 31) % 300));
            }

            // Unicode on from the start: keys typed quickly after Return may already sit in the
            // queue, translated while the frame loop read events, before the line input begins.
            SDLKeyboard.setUnicode(true);
            SFont input = new SFont();
            long start = Main.ticks();
            long fpsStart = start;
            int fpsFrames = 0;
            String fps = "-- fps";
            long frame = 0;
            boolean running = true;
            try (EventBuffer events = EventBuffer.pollNew()) {
                while (running) {
                    // Input: events first (reading them also updates the key and mouse state).
                    while (events.poll()) {
                        SDLEvent e = events.event();
                        if (e.getType() == SDLEvent.SDL_QUIT) {
                            running = false;
                        } else if (e instanceof SDLKeyboardEvent && ((SDLKeyboardEvent) e).isPressed()) {
                            int key = ((SDLKeyboardEvent) e).getKey();
                            if (key == SDLKey.SDLK_ESCAPE) {
                                running = false;
                            } else if (key == SDLKey.SDLK_SPACE) {
                                playBlip();
                            } else if (key == SDLKey.SDLK_PLUS || key == SDLKey.SDLK_EQUALS
                                    || key == SDLKey.SDLK_KP_PLUS) {
                                sprites.add(randomSprite(WIDTH / 2, HEIGHT / 2));
                            } else if ((key == SDLKey.SDLK_MINUS || key == SDLKey.SDLK_KP_MINUS)
                                    && !sprites.isEmpty()) {
                                sprites.remove(sprites.size() - 1);
                            } else if (key == SDLKey.SDLK_m && player != null) {
                                if (player.isPlaying()) {
                                    player.pause();
                                } else {
                                    player.play();
                                }
                            } else if (key == SDLKey.SDLK_RETURN) {
                                // The line input blocks, reading events itself, until Return.
                                screen.fill(0, HEIGHT - 30, WIDTH, 30, panel);
                                SFont.initFont(accentFont.handle());
                                SFont.putString(screen.handle(), 8, HEIGHT - 26, "Name:");
                                typed = input.readLine(screen.handle(), 90, HEIGHT - 26, WIDTH - 100, typed);
                                System.err.println("Showcase: name " + typed);
                            }
                        } else if (e instanceof SDLMouseButtonEvent
                                && e.getType() == SDLEvent.SDL_MOUSEBUTTONDOWN) {
                            SDLMouseButtonEvent b = (SDLMouseButtonEvent) e;
                            sprites.add(randomSprite(Math.min(WIDTH - SPRITE, b.getX()),
                                    Math.max(40, Math.min(HEIGHT - SPRITE - 30, b.getY()))));
                            playBlip();
                        }
                    }
                    if (SDLKeyboard.isKeyDown(SDLKey.SDLK_LEFT)) {
                        playerX = Math.max(0, playerX - 4);
                    }
                    if (SDLKeyboard.isKeyDown(SDLKey.SDLK_RIGHT)) {
                        playerX = Math.min(WIDTH - SPRITE, playerX + 4);
                    }
                    if (SDLKeyboard.isKeyDown(SDLKey.SDLK_UP)) {
                        playerY = Math.max(40, playerY - 4);
                    }
                    if (SDLKeyboard.isKeyDown(SDLKey.SDLK_DOWN)) {
                        playerY = Math.min(HEIGHT - SPRITE - 30, playerY + 4);
                    }

                    // Draw: background, sprites, movie, text, pointer; then flip.
                    background.blit(screen, 0, 0);
                    for (Sprite s : sprites) {
                        s.step();
                        sprite.blit(screen, s.x, s.y);
                    }
                    hero.blit(screen, playerX, playerY);
                    if (player != null) {
                        int mx = WIDTH - MOVIE_W - 12;
                        int my = 44;
                        screen.fill(mx - 2, my - 2, MOVIE_W + 4, MOVIE_H + 4, movieFrame);
                        // SMPEG's thread writes the movie surface: copy it under the display lock.
                        MpegPlayer.DisplayLock lock = player.lockDisplay();
                        try {
                            movieSurface.blit(screen, mx, my);
                        } finally {
                            lock.close();
                        }
                    }
                    int s = screen.handle();
                    screen.fill(0, 0, WIDTH, 36, panel);
                    SFont.initFont(titleFont.handle());
                    SFont.xCenteredString(s, 4, "Zuvi showcase");
                    SFont.initFont(smallFont.handle());
                    SFont.putString(s, 8, 10, fps);
                    String count = sprites.size() + " sprites";
                    SFont.putString(s, WIDTH - 8 - SFont.TextWidth(count), 10, count);
                    screen.fill(0, HEIGHT - 30, WIDTH, 30, panel);
                    SFont.putString(s, 8, HEIGHT - 22,
                            "arrows move  space/click sound  +/- sprites  return: name  esc quit");
                    SFont.initFont(accentFont.handle());
                    String line = !typed.isEmpty() ? "Hello, " + typed + "!" : status;
                    if (!line.isEmpty()) {
                        SFont.xCenteredString(s, 44, line);
                    }
                    SDLMouse.State m = SDLMouse.state();
                    screen.fill(m.getX() - 6, m.getY(), 13, 1, crosshair);
                    screen.fill(m.getX(), m.getY() - 6, 1, 13, crosshair);
                    screen.flip();

                    frame++;
                    fpsFrames++;
                    long now = Main.ticks();
                    if (now - fpsStart >= 1000) {
                        fps = String.format("%.1f fps", fpsFrames * 1000.0 / (now - fpsStart));
                        fpsStart = now;
                        fpsFrames = 0;
                    } else if (frame == 10) {
                        fps = String.format("%.1f fps", frame * 1000.0 / Math.max(1, now - start));
                    }
                    if (frames >= 0 && frame >= frames || seconds >= 0 && now - start >= seconds * 1000) {
                        running = false;
                    }
                    Main.delay(10);
                }
            }
            if (screenshot != null) {
                if (screenshot.endsWith(".png")) {
                    screen.savePNG(screenshot);
                } else {
                    screen.saveBMP(screenshot);
                }
                System.err.println("Showcase: saved " + screenshot);
            }
            System.err.println("Showcase: " + frame + " frames, " + sprites.size() + " sprites, last " + fps
                    + (blipsPlayed > 0 ? ", " + blipsPlayed + " sounds" : ""));
            return 0;
        } finally {
            if (audioOpen) {
                SDLAudio.SDLCloseAudio(); // before the sound's buffer goes
            }
            if (blip != null) {
                blip.close();
            }
            if (player != null) {
                player.stop();
                player.close();
            }
            SDLAudioSpec.freeSDLAudioSpec(obtained);
            SDLAudioSpec.freeSDLAudioSpec(desired);
            for (AutoCloseable c : owned) {
                try {
                    c.close();
                } catch (Exception e) {
                    System.err.println("Showcase: " + e);
                }
            }
            Main.SDLQuit();
        }
    }

    public static void main(String[] args) throws InterruptedException {
        Showcase app = new Showcase();
        try {
            app.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("Showcase: " + e.getMessage());
            System.err.println("usage: Showcase [--assets DIR] [--movie FILE.mpg] [--frames N] [--seconds S]"
                    + " [--screenshot FILE.bmp|FILE.png]");
            System.exit(2);
        }
        int status;
        try {
            status = app.run();
        } catch (SDLException e) {
            System.err.println("Showcase: " + e.getMessage());
            status = 1;
        }
        System.exit(status);
    }
}
