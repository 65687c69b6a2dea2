package sdl.core;

/** The natives sdl.core needs of its own, so that it depends on no other package of the face. */
final class CoreCalls {
    static {
        NativeLoader.load();
    }

    private CoreCalls() {}

    /** @return SDL's video driver's name ({@code SDL_VideoDriverName}), or null without video */
    static native String videoDriverName();
}
