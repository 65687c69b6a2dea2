package sdl.event;

/** The screen must be redrawn ({@code SDL_VIDEOEXPOSE}, type 17). */
public final class SDLExposeEvent extends SDLEvent {
    SDLExposeEvent(int[] r, int o) {
        super(r[o]);
    }

    /** @return an expose event to push */
    public static SDLExposeEvent of() {
        return new SDLExposeEvent(typeRecord(SDL_VIDEOEXPOSE), 0);
    }
}
