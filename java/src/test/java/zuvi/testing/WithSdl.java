package zuvi.testing;

import java.lang.annotation.ElementType;
import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;
import java.lang.annotation.Target;
import org.junit.jupiter.api.extension.AfterEachCallback;
import org.junit.jupiter.api.extension.BeforeEachCallback;
import org.junit.jupiter.api.extension.ExtendWith;
import org.junit.jupiter.api.extension.ExtensionContext;
import sdl.core.Main;

/**
 * Starts SDL with the given subsystems before each test of the annotated class and stops it after
 * (SDLQuit), so that no test sees what another left running. {@code @WithSdl(Main.SDL_INIT_VIDEO)}.
 */
@Retention(RetentionPolicy.RUNTIME)
@Target(ElementType.TYPE)
@ExtendWith(WithSdl.Extension.class)
public @interface WithSdl {
    /** SDL_INIT_* flags; video by default. */
    int value() default Main.SDL_INIT_VIDEO;

    /** The extension behind the annotation. */
    final class Extension implements BeforeEachCallback, AfterEachCallback {
        @Override
        public void beforeEach(ExtensionContext context) {
            int flags = context.getRequiredTestClass().getAnnotation(WithSdl.class).value();
            if (Main.SDLInit(flags) != 0) {
                throw new IllegalStateException("SDL did not start (" + flags + "): " + Main.SDLGetError());
            }
        }

        @Override
        public void afterEach(ExtensionContext context) {
            Main.SDLQuit();
        }
    }
}
