package sdl.event;

/**
 * The user resized the window ({@code SDL_VIDEORESIZE}, type 16), which SDL sends for windows opened
 * with {@code SDL_RESIZABLE}. The program sets a new video mode of that size to follow it.
 */
public final class SDLResizeEvent extends SDLEvent {
    private final int width;
    private final int height;

    SDLResizeEvent(int[] r, int o) {
        super(r[o]);
        width = r[o + 1];
        height = r[o + 2];
    }

    /**
     * A resize event to push.
     *
     * @param width the new width
     * @param height the new height
     * @return the event
     */
    public static SDLResizeEvent of(int width, int height) {
        int[] r = typeRecord(SDL_VIDEORESIZE);
        r[1] = width;
        r[2] = height;
        return new SDLResizeEvent(r, 0);
    }

    /** @return the window's new width in pixels */
    public int getWidth() {
        return width;
    }

    /** @return the window's new height in pixels */
    public int getHeight() {
        return height;
    }

    @Override
    protected void encode(int[] r, int o) {
        super.encode(r, o);
        r[o + 1] = width;
        r[o + 2] = height;
    }

    @Override
    public String toString() {
        return super.toString() + " " + width + "x" + height;
    }
}
