/**
 * Zuvi: SDL 1.2, SDL_image 1.2 and SMPEG 0.4 for Java, through JNI.
 *
 * <p>The module loads a native library, so on JDK 22 and later a program grants it native access:
 * {@code java --enable-native-access=zuvi} on the module path ({@code ALL-UNNAMED} on the class
 * path).
 */
module zuvi {
    // sun.misc.Signal: Ctrl+C and SIGTERM become SDL's quit event (sdl.event.QuitSignals).
    requires jdk.unsupported;

    exports sdl.audio;
    exports sdl.cdrom;
    exports sdl.core;
    exports sdl.event;
    exports sdl.ext.gfx;
    exports sdl.ext.png;
    exports sdl.ext.sdlimage;
    exports sdl.ext.sfont;
    exports sdl.ext.ttf;
    exports sdl.joystick;
    exports sdl.mpeg;
    exports sdl.video;
    exports sdl.window;

    // The joystick events' classes for sdl.event, without a package cycle (sdl.event.EventDecoder).
    uses sdl.event.EventDecoder;
    provides sdl.event.EventDecoder with sdl.joystick.JoystickEventDecoder;
}
