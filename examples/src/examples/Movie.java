package examples;

import sdl.core.Main;
import sdl.core.SDLException;
import sdl.event.EventQueue;
import sdl.event.SDLEvent;
import sdl.event.SDLKey;
import sdl.mpeg.MpegPlayer;
import sdl.mpeg.SDLMpeg;
import sdl.video.SDLSurface;
import sdl.video.Video;

/**
 * Plays an MPEG-1 file with picture and sound in a window sized to the movie.
 *
 * <p>usage: Movie FILE [--loop] [--seconds N]. Keys: space pauses and resumes, R rewinds, Escape (or
 * closing the window) quits. The program ends with the movie, or with --loop when the user quits;
 * --seconds stops it after N seconds in any case.
 */
public final class Movie {
    private Movie() {}

    public static void main(String[] args) throws InterruptedException {
        boolean loop = false;
        long seconds = Long.MAX_VALUE / 2_000_000_000L;
        String file = null;
        for (int i = 0; i < args.length; i++) {
            if (args[i].equals("--loop")) {
                loop = true;
            } else if (args[i].equals("--seconds") && i + 1 < args.length) {
                seconds = Long.parseLong(args[++i]);
            } else if (file == null && !args[i].startsWith("--")) {
                file = args[i];
            } else {
                file = null;
                break;
            }
        }
        if (file == null) {
            System.err.println("usage: Movie FILE [--loop] [--seconds N]");
            System.exit(2);
        }
        long end = System.nanoTime() + seconds * 1_000_000_000L;
        try {
            Main.init(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO);
        } catch (SDLException e) {
            System.err.println("Movie: SDL could not start: " + e.getMessage());
            System.exit(1);
        }
        try (MpegPlayer movie = MpegPlayer.open(file, true)) {
            // A small movie is shown at twice its size: the picture fills the display.
            int zoom = movie.info().m_Width > 0 && movie.info().m_Width < 320 ? 2 : 1;
            int width = Math.max(movie.info().m_Width * zoom, 160);
            int height = Math.max(movie.info().m_Height * zoom, 120);
            SDLSurface screen = Video.setVideoMode(width, height, 32, SDLSurface.SDL_SWSURFACE);
            movie.setDisplay(screen);
            movie.setLoop(loop);
            movie.play();
            System.err.println("Movie: playing " + file + " (" + movie.info().m_Width + "x"
                    + movie.info().m_Height + ", " + (movie.info().hasAudio() ? movie.info().m_AudioString : "no sound")
                    + ")");
            boolean quit = false;
            boolean paused = false;
            try (EventQueue events = new EventQueue()) {
                while (!quit && (paused || movie.isPlaying())) {
                    quit = System.nanoTime() > end;
                    int n = events.drain();
                    for (int i = 0; i < n; i++) {
                        if (events.type(i) == SDLEvent.SDL_QUIT) {
                            quit = true;
                        } else if (events.type(i) == SDLEvent.SDL_KEYDOWN) {
                            int key = events.key(i);
                            if (key == SDLKey.SDLK_ESCAPE) {
                                quit = true;
                            } else if (key == SDLKey.SDLK_SPACE) {
                                movie.pause();
                                paused = !paused;
                            } else if (key == SDLKey.SDLK_r) {
                                movie.rewind();
                                movie.play();
                                paused = false;
                            }
                        }
                    }
                    Thread.sleep(20);
                }
            }
            System.err.println("Movie: " + (quit ? "stopped" : "finished") + " at frame "
                    + movie.currentInfo().m_CurrentFrame + ", status " + movie.status()
                    + (movie.status() == SDLMpeg.SMPEG_ERROR ? " (error)" : ""));
        } finally {
            Main.quit();
        }
    }
}
