package examples;

import sdl.core.Main;
import sdl.event.EventBuffer;
import sdl.event.SDLEvent;
import sdl.mpeg.MpegPlayer;
import sdl.mpeg.SDLMpegInfo;
import sdl.video.SDLSurface;
import sdl.video.Video;

/**
 * Plays an MPEG-1 file, with its sound, in a window of the movie's size until it ends or the
 * window is closed.
 *
 * <p>usage: Movie FILE.mpg
 */
public final class Movie {
    private Movie() {}

    public static void main(String[] args) throws InterruptedException {
        if (args.length != 1) {
            System.err.println("usage: Movie FILE.mpg");
            System.exit(2);
        }
        Main.init(Main.SDL_INIT_VIDEO | Main.SDL_INIT_AUDIO | Main.SDL_INIT_TIMER);
        try (MpegPlayer player = MpegPlayer.open(args[0], true)) {
            SDLMpegInfo info = player.info();
            int w = Math.max(info.m_Width, 16);
            int h = Math.max(info.m_Height, 16);
            SDLSurface screen = Video.setVideoMode(w, h, 32, SDLSurface.SDL_SWSURFACE);
            player.setDisplay(screen.handle());
            player.play();
            long started = Main.ticks();
            try (EventBuffer events = EventBuffer.pollNew()) {
                boolean open = true;
                while (open && player.isPlaying()) {
                    while (events.poll()) {
                        open &= events.type() != SDLEvent.SDL_QUIT;
                    }
                    Main.delay(20);
                }
            }
            player.stop();
            System.out.println("Movie: played " + w + "x" + h + " for " + (Main.ticks() - started) + " ms");
        } finally {
            Main.quit();
        }
    }
}
