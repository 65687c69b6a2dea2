package zuvi.bench;

/** Reference natives of the video face's benchmarks: the same work in C inside this process. */
final class VideoRef {
    static {
        System.load(System.getProperty("zuvi.bench.videoref"));
    }

    private VideoRef() {}

    /** Makes the 32 x 32 sprite: 0 opaque, 1 colour key, 2 colour key and RLE. */
    static native void makeSprite(int keyed);

    /** frames times count SDL_BlitSurface calls onto the display; the sum of SDL's results. */
    static native int blitFrames(int count, int frames);

    /** frames times one SDL_UpdateRects of count 32 x 32 rectangles. */
    static native void updateFrames(int count, int frames);

    /** memcpy of bytes between two native buffers that both hold data, n times. */
    static native void memcpyFilled(int bytes, int n);
}
