package examples;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import sdl.audio.AudioDevice;
import sdl.audio.SDLAudio;
import sdl.audio.SDLAudioSpec;
import sdl.audio.Sound;
import sdl.core.Clock;
import sdl.core.Main;
import sdl.core.SDLException;
import sdl.event.EventQueue;
import sdl.event.SDLEvent;
import sdl.event.SDLKey;
import sdl.event.SDLKeyboard;
import sdl.event.SDLMouse;
import sdl.ext.sdlimage.SDLImage;
import sdl.ext.sfont.Font;
import sdl.ext.sfont.LineEditor;
import sdl.mpeg.MpegPlayer;
import sdl.video.SDLSurface;
import sdl.video.Video;
import sdl.window.SDLWindow;

/**
 * Zuvi's showcase: a 640 x 480 window with a background image, bouncing colour-keyed sprites,
 * bitmap-font text with the frame rate, keyboard and mouse control, a sound played on the audio
 * device's mixer channels, a name typed into a line editor while the game goes on, and an MPEG
 * movie when one is given. It uses only the library's objects: no handles, no natives.
 *
 * <p>Keys: arrows move the yellow face, Space (or a click) plays a sound and a click also adds a
 * sprite where it was, + and - add and remove sprites, Return types a name (Return again keeps it,
 * Escape drops it), M starts or pauses the movie, Escape quits.
 *
 * <p>usage: Showcase [--assets DIR] [--movie FILE.mpg] [--frames N] [--seconds S]
 * [--screenshot FILE.bmp|FILE.png]
 *
 * <p>The showcase's own messages go to standard error; standard output carries only the library's
 * load banner.
 */
public final class Showcase {
    static final int WIDTH = 640;
    static final int HEIGHT = 480;
    static final int SPRITE = 32;
    static final int MOVIE_W = 160;
    static final int MOVIE_H = 120;
    static final int FPS_CAP = 60;

    /** Exit status when SDL's video could not start (the caller may try again). */
    static final int NO_VIDEO = 3;

    // ---- sound, mixed by the device on SDL's audio thread -------------------------
    private AudioDevice audio;
    private Sound blip;
    private int blipsPlayed;

    void playBlip() {
        if (audio == null) {
            return;
        }
        try {
            audio.play(blip, SDLAudio.SDL_MIX_MAXVOLUME, 0);
            blipsPlayed++;
        } catch (SDLException e) {
            status = e.getMessage(); // every channel busy: this click stays silent
        }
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

    private final Random random = new Random(2026);

    Sprite randomSprite(int x, int y) {
        int dx = 1 + random.nextInt(4);
        int dy = 1 + random.nextInt(3);
        return new Sprite(x, y, random.nextBoolean() ? dx : -dx, random.nextBoolean() ? dy : -dy);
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

    int run() {
        try {
            Main.init(Main.SDL_INIT_VIDEO | Main.SDL_INIT_TIMER);
        } catch (SDLException e) {
            System.err.println("Showcase: SDL could not start its video: " + e.getMessage());
            return NO_VIDEO;
        }
        List<AutoCloseable> owned = new ArrayList<>();
        MpegPlayer player = null;
        try {
            SDLSurface screen = Video.setVideoMode(WIDTH, HEIGHT, 32, SDLSurface.SDL_SWSURFACE);
            SDLWindow.setCaption("Zuvi showcase", "Zuvi");
            SDLSurface background = loadImage(asset("images/background.png"));
            owned.add(background);
            SDLSurface sprite = loadImage(asset("images/sprite.bmp"));
            owned.add(sprite);
            sprite.setColorKey(SDLSurface.SDL_SRCCOLORKEY | SDLSurface.SDL_RLEACCEL, sprite.mapRGB(255, 0, 255));
            SDLSurface hero = loadImage(asset("images/player.bmp"));
            owned.add(hero);
            hero.setColorKey(SDLSurface.SDL_SRCCOLORKEY | SDLSurface.SDL_RLEACCEL, hero.mapRGB(255, 0, 255));
            Font titleFont = Font.load(asset("fonts/sans24.bmp"));
            owned.add(titleFont);
            Font smallFont = Font.load(asset("fonts/mono14.bmp"));
            owned.add(smallFont);
            Font accentFont = Font.load(asset("fonts/serif18.bmp"));
            owned.add(accentFont);
            int panel = screen.mapRGB(12, 12, 24);
            int crosshair = screen.mapRGB(255, 255, 255);
            int movieFrame = screen.mapRGB(90, 90, 120);

            // Sound: a short blip, converted once to the device's format. A movie with sound
            // needs SDL's one audio device for itself.
            if (movie == null) {
                try {
                    audio = AudioDevice.open(22050, SDLAudioSpec.AUDIO_S16SYS, 1, 512, 8);
                    blip = audio.load(asset("sounds/blip.wav"));
                } catch (SDLException e) {
                    status = "no sound: " + e.getMessage();
                    if (audio != null) {
                        audio.close();
                        audio = null;
                    }
                }
            }

            // Movie: SMPEG draws into a surface of its own, which is blitted into a corner.
            SDLSurface movieSurface = null;
            if (movie != null) {
                movieSurface = Video.createRGBSurface(SDLSurface.SDL_SWSURFACE, MOVIE_W, MOVIE_H, 32,
                        0x00ff0000, 0x0000ff00, 0x000000ff, 0);
                owned.add(movieSurface);
                player = MpegPlayer.open(movie, true);
                player.setDisplay(movieSurface);
                player.scale(MOVIE_W, MOVIE_H);
                player.play();
            }

            for (int i = 0; i < 12; i++) {
                sprites.add(randomSprite(40 + (i * 47) % (WIDTH - 80), 60 + (i * 31) % 300));
            }

            // Unicode on from the start: keys typed quickly after Return may already sit in the
            // queue, translated while the frame loop read events, before the name prompt opens.
            SDLKeyboard.setUnicode(true);
            LineEditor name = null; // the name prompt, while it is open
            Clock clock = new Clock();
            String fps = "-- fps";
            long frame = 0;
            boolean running = true;
            try (EventQueue events = new EventQueue()) {
                while (running) {
                    // Input: events first (reading them also updates the key and mouse state).
                    int n = events.drain();
                    for (int i = 0; i < n; i++) {
                        int type = events.type(i);
                        if (type == SDLEvent.SDL_QUIT) {
                            running = false;
                        } else if (type == SDLEvent.SDL_KEYDOWN && name != null) {
                            // The prompt takes the keys; the game goes on around it.
                            name.key(events.unicode(i), events.key(i));
                            if (!name.isEditing()) {
                                if (name.isDone()) {
                                    typed = name.text();
                                    System.err.println("Showcase: name " + typed);
                                }
                                name = null;
                            }
                        } else if (type == SDLEvent.SDL_KEYDOWN) {
                            int key = events.key(i);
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
                                name = new LineEditor(accentFont, 90, HEIGHT - 26, WIDTH - 100, typed);
                            }
                        } else if (type == SDLEvent.SDL_MOUSEBUTTONDOWN) {
                            sprites.add(randomSprite(Math.min(WIDTH - SPRITE, events.x(i)),
                                    Math.max(40, Math.min(HEIGHT - SPRITE - 30, events.y(i)))));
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
                        screen.fillPixel(mx - 2, my - 2, MOVIE_W + 4, MOVIE_H + 4, movieFrame);
                        // SMPEG's thread writes the movie surface: copy it under the display lock.
                        MpegPlayer.DisplayLock lock = player.lockDisplay();
                        try {
                            movieSurface.blit(screen, mx, my);
                        } finally {
                            lock.close();
                        }
                    }
                    screen.fillPixel(0, 0, WIDTH, 36, panel);
                    titleFont.drawCentred(screen, "Zuvi showcase", 4);
                    smallFont.draw(screen, fps, 8, 10);
                    String count = sprites.size() + " sprites";
                    smallFont.draw(screen, count, WIDTH - 8 - smallFont.width(count), 10);
                    screen.fillPixel(0, HEIGHT - 30, WIDTH, 30, panel);
                    if (name != null) {
                        accentFont.draw(screen, "Name:", 8, HEIGHT - 26);
                        name.draw(screen);
                    } else {
                        smallFont.draw(screen, "arrows move  space/click sound  +/- sprites  return: name  esc quit", 8, HEIGHT - 22);
                    }
                    String line = !typed.isEmpty() ? "Hello, " + typed + "!" : status;
                    if (!line.isEmpty()) {
                        accentFont.drawCentred(screen, line, 44);
                    }
                    SDLMouse.State m = SDLMouse.state();
                    screen.fillPixel(m.getX() - 6, m.getY(), 13, 1, crosshair);
                    screen.fillPixel(m.getX(), m.getY() - 6, 1, 13, crosshair);
                    screen.flip();

                    // At most 60 frames a second; the rate shown changes every tenth frame.
                    clock.tick(FPS_CAP);
                    frame++;
                    if (frame % 10 == 0) {
                        fps = String.format("%.1f fps", clock.fps());
                    }
                    if (frames >= 0 && frame >= frames || seconds >= 0 && clock.sinceStart() >= seconds * 1000) {
                        running = false;
                    }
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
            if (audio != null) {
                audio.close(); // before the sound's samples go
            }
            if (blip != null) {
                blip.close();
            }
            if (player != null) {
                player.stop();
                player.close();
            }
            for (AutoCloseable c : owned) {
                try {
                    c.close();
                } catch (Exception e) {
                    System.err.println("Showcase: " + e);
                }
            }
            Main.quit();
        }
    }

    public static void main(String[] args) {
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
